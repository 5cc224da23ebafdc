#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// Texts. A width counts GBK bytes, and no character is ever split.

QString TrimLeftSpaces(const QString& text);
/// Empty when the text has no such character.
QString SubStrBefore(const QString& text, QChar separator);
QString SubStrAfter(const QString& text, QChar separator);
/// The n-th field, counted from 1; empty when there is none.
QString GetDelimitedField(const QString& text, QChar separator, int n);
/// Filled up to the width, or cut to it.
QString PadLeft(const QString& text, char fill, int width);
QString PadRight(const QString& text, char fill, int width);
/// As many fills in front of the unchanged text as its trimmed form falls short of the width.
QString PadLeftStr(const QString& text, const QString& fill, int width);
QString RepeatStr(int count, const QString& text);
double StrToFloatDef(const QString& text, double fallback);
/// The character 0 for an empty text.
char FirstChar(QStringView text);
/// The value as text, up to its first character 0.
QString VarToStrZ(const QVariant& value);
bool IsDigit(char character);

// Dates are YYYYMMDD and times HHMMSS.

int GetCurrDate();
int GetCurrTime();
int DateToInt(QDate date);
/// An invalid date when the number is none.
QDate TryIntToDate(int number);
/// Raises when the number is no date.
QDate IntToDate(int number);

/// An amount in Chinese capital numerals, such as "壹仟零壹元整"; "**" when it is too large for them.
QString MoneyToChinese(double amount);

/// Completes an account number that was typed short. `kind` is the input way and `subKind` the exchange.
QString NormalizeAccountInput(int width, const QString& input, const QString& subKind, char kind);

/// Widens a 15-digit resident identity number; any other length is left as it is.
QString IDNo15To18(const QString& idNo);

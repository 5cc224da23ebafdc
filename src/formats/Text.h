#pragma once

#include <QString>

#include <optional>

/// Without blanks and control characters at either end. Unlike QString::trimmed it removes the character 0,
/// which the counter sends for "no code", and keeps the full-width blank, which is part of a name.
QString Trim(QStringView text);

bool IsBlank(QStringView text);

/// A one-character code as text; the character 0 too gives a text of length 1.
QString CharText(char code);

/// The text as a decimal integer, with leading blanks and a sign allowed.
std::optional<int> TryStrToInt(QStringView text);
int StrToIntDef(QStringView text, int fallback);
/// Raises when the text is no integer.
int StrToInt(QStringView text);

/// The text as a tool tip that shows exactly that text: Qt would take a name with '<' for markup.
QString PlainHint(const QString& text);

/// A value as the report module reads a literal: in single quotes, with every quote inside doubled.
QString QuotedLiteral(const QString& value);

/// The part of a "code|name" item before its '|'; the whole item when it has none.
QString ItemCode(const QString& item);

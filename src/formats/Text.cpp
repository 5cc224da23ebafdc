/*
 * Small text helpers without shared state: Trim and IsBlank use one blank test, and the integer
 * readers all go through TryStrToInt, differing in how they answer a failure.
 */
#include "formats/Text.h"

#include "formats/Errors.h"

#include <algorithm>

namespace {

bool IsBlankCharacter(QChar character)
{
    return character.unicode() <= ' ';
}

} // namespace

QString Trim(QStringView text)
{
    while (!text.isEmpty() && IsBlankCharacter(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && IsBlankCharacter(text.back()))
        text.chop(1);
    return text.toString();
}

bool IsBlank(QStringView text)
{
    // Empty text counts as blank too, so IsSafeFileName refuses an empty name.
    return std::all_of(text.begin(), text.end(), IsBlankCharacter);
}

QString CharText(char code)
{
    return {1, QLatin1Char(code)};
}

std::optional<int> TryStrToInt(QStringView text)
{
    bool isNumber = false;
    // toInt gives 0 on failure, overflow included; only the flag tells that from a real "0".
    const int value = text.toInt(&isNumber);
    return isNumber ? std::optional(value) : std::nullopt;
}

int StrToIntDef(QStringView text, int fallback)
{
    return TryStrToInt(text).value_or(fallback);
}

int StrToInt(QStringView text)
{
    if (const auto value = TryStrToInt(text))
        return *value;
    throw Error(QString("“%1”不是有效的整数").arg(text));
}

QString PlainHint(const QString& text)
{
    // Empty text gets no markup, so the hint stays empty.
    return text.isEmpty() ? text : "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

QString QuotedLiteral(const QString& value)
{
    // For example, it's becomes 'it''s'.
    return "'" + QString(value).replace("'", "''") + "'";
}

QString ItemCode(const QString& item)
{
    return item.section('|', 0, 0);
}

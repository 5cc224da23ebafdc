#include "tools/Tools.h"

#include "formats/Errors.h"
#include "formats/Gbk.h"
#include "formats/Text.h"

#include <QTime>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

QString Fill(const QString& text, char fill, int width)
{
    return RepeatStr(width - GbkLength(text), CharText(fill));
}

constexpr QStringView kNumerals = u"零壹贰叁肆伍陆柒捌玖";
constexpr QStringView kUnits = u"万仟佰拾亿仟佰拾万仟佰拾元角分";

/// Whether a zero at this position of the fifteen digits still needs its unit.
bool KeepsUnit(const QString& digits, qsizetype position)
{
    constexpr qsizetype kHundredMillions = 4;
    constexpr qsizetype kTenThousands = 8;
    constexpr qsizetype kYuan = 12;
    if (position == kTenThousands)
        return digits.mid(kHundredMillions + 1, 3) != "000";
    return position == kHundredMillions || position == kYuan;
}

} // namespace

QString TrimLeftSpaces(const QString& text)
{
    const auto first = std::find_if(text.begin(), text.end(), [](QChar c) { return c != ' '; });
    return text.mid(first - text.begin());
}

QString SubStrBefore(const QString& text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? QString() : text.left(at);
}

QString SubStrAfter(const QString& text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? QString() : text.mid(at + 1);
}

QString GetDelimitedField(const QString& text, QChar separator, int n)
{
    return n < 1 ? QString() : text.section(separator, n - 1, n - 1);
}

// A cut that would split a character leaves it out and fills its place, so that columns stay aligned.
QString PadLeft(const QString& text, char fill, int width)
{
    const QString kept = GbkLeft(text, width);
    return Fill(kept, fill, width) + kept;
}

QString PadRight(const QString& text, char fill, int width)
{
    const QString kept = GbkLeft(text, width);
    return kept + Fill(kept, fill, width);
}

QString PadLeftStr(const QString& text, const QString& fill, int width)
{
    return RepeatStr(width - GbkLength(Trim(text)), fill) + text;
}

QString RepeatStr(int count, const QString& text)
{
    return text.repeated(std::max(count, 0));
}

double StrToFloatDef(const QString& text, double fallback)
{
    bool isNumber = false;
    const double value = text.toDouble(&isNumber);
    return isNumber && std::isfinite(value) ? value : fallback;
}

char FirstChar(QStringView text)
{
    // Codes are nearly always ASCII, which GBK leaves as it is.
    if (!text.isEmpty() && text.front().unicode() < 0x80)
        return static_cast<char>(text.front().unicode());
    const QByteArray first = ToGbk(text.left(1));
    return first.isEmpty() ? '\0' : first.at(0);
}

QString VarToStrZ(const QVariant& value)
{
    const QString text = value.toString();
    return text.left(text.indexOf(QChar::Null));
}

bool IsDigit(char character)
{
    return character >= '0' && character <= '9';
}

int GetCurrDate()
{
    return DateToInt(QDate::currentDate());
}

int GetCurrTime()
{
    const QTime now = QTime::currentTime();
    return now.hour() * 10000 + now.minute() * 100 + now.second();
}

int DateToInt(QDate date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

QDate TryIntToDate(int number)
{
    const int year = number / 10000;
    return year >= 1 && year <= 9999 ? QDate(year, number % 10000 / 100, number % 100) : QDate();
}

QDate IntToDate(int number)
{
    const QDate date = TryIntToDate(number);
    if (!date.isValid())
        throw Error(QString("%1不是有效的日期").arg(number));
    return date;
}

QString MoneyToChinese(double amount)
{
    const double size = std::abs(amount);
    if (size < 0.01)
        return "零";
    if (!(size < 1e13))
        return "**";
    const QString cents = QString::number(std::llround(size * 100));
    if (cents.size() > kUnits.size())
        return "**";

    QString text = amount < 0 ? "负" : "";
    const QString digits = cents.rightJustified(kUnits.size());
    for (qsizetype position = digits.size() - cents.size(); position < digits.size(); ++position) {
        if (digits[position] != '0') {
            if (position > 0 && digits[position - 1] == '0')
                text += kNumerals[0];
            text.append(kNumerals[digits[position].digitValue()]).append(kUnits[position]);
        } else if (KeepsUnit(digits, position)) {
            text += kUnits[position];
        }
    }
    return size - std::floor(size) < 1e-8 ? text + "整" : text;
}

QString NormalizeAccountInput(int width, const QString& input, const QString& subKind, char kind)
{
    struct HolderAccountForm {
        const char* exchange;
        const char* prefix;
        int digits;
    };
    static constexpr HolderAccountForm kForms[] = {{"1", "A", 9}, {"2", "", 10}, {"D", "C", 9}, {"H", "", 8}};
    constexpr int kLongestShortInput = 7;

    if (GbkLength(input) > kLongestShortInput)
        return input;
    if (kind == '2' && width > kLongestShortInput)
        return PadLeftStr(Trim(input), "0", width);
    for (const HolderAccountForm& form : kForms) {
        if (kind == '5' && subKind == form.exchange)
            return form.prefix + PadLeftStr(input, "0", form.digits);
    }
    return input;
}

QString IDNo15To18(const QString& idNo)
{
    const QByteArray bytes = ToGbk(idNo);
    if (bytes.size() != 15)
        return idNo;
    if (!std::all_of(bytes.begin(), bytes.end(), IsDigit))
        return {};

    // The check character of GB 11643.
    static constexpr std::array kWeights{7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    const QString widened = idNo.left(6) + "19" + idNo.mid(6);
    int sum = 0;
    for (qsizetype i = 0; i < widened.size(); ++i)
        sum += widened[i].digitValue() * kWeights[i];
    return widened + "10X98765432"[sum % 11];
}

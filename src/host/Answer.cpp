#include "host/Answer.h"

#include "formats/Errors.h"
#include "formats/Gbk.h"
#include "formats/Text.h"
#include "host/Tools.h"
#include "platform/Boxes.h"

#include <cmath>

namespace {

bool IsAbsent(const Row& row, const char* name, const ReadRule& rule)
{
    return rule.optional && !row.Has(name);
}

} // namespace

int FieldPositions::Of(const char* name) const
{
    for (const auto& [known, position] : known_) {
        if (known == name)
            return position;
    }
    return -1;
}

void FieldPositions::Learn(const char* name, int position)
{
    for (auto& [known, knownPosition] : known_) {
        if (known == name) {
            knownPosition = position;
            return;
        }
    }
    known_.emplace_back(name, position);
}

bool Row::Has(const char* name) const
{
    for (int i = 0; reader_ && i < reader_->GetFieldCount(); ++i) {
        if (reader_->Field(i).GetName() == QLatin1String(name))
            return true;
    }
    return false;
}

QVariant Row::Value(const char* name) const
{
    if (!reader_ || reader_->Eof())
        throw Error(QString("应答中没有记录，无法读取%1").arg(name));
    return FieldNamed(name).GetValue();
}

const TBiz2Field& Row::FieldNamed(const char* name) const
{
    if (positions_) {
        // The name is checked at its position, since a further request may have replaced the answer.
        const int known = positions_->Of(name);
        if (known >= 0 && known < reader_->GetFieldCount()) {
            const TBiz2Field& field = reader_->Field(known);
            if (field.GetName() == QLatin1String(name))
                return field;
        }
    }
    const TBiz2Field& field = reader_->Field(QString::fromLatin1(name));
    if (positions_)
        positions_->Learn(name, PositionOf(field));
    return field;
}

int Row::PositionOf(const TBiz2Field& field) const
{
    for (int i = 0; i < reader_->GetFieldCount(); ++i) {
        if (&reader_->Field(i) == &field)
            return i;
    }
    return -1;
}

QString Row::Text(const char* name) const
{
    return VarToStrZ(Value(name));
}

char Row::Char(const char* name) const
{
    return FirstChar(Text(name));
}

int Row::Int(const char* name) const
{
    const QString text = Text(name);
    if (IsBlank(text))
        return 0;
    if (const std::optional<int> value = TryStrToInt(text))
        return *value;
    Refuse(name, text, "整数");
}

double Row::Real(const char* name) const
{
    const QString text = Text(name);
    const double value = IsBlank(text) ? 0 : StrToFloatDef(text, NAN);
    if (std::isnan(value))
        Refuse(name, text, "数值");
    return value;
}

void Row::Refuse(const char* name, const QString& text, const char* kind) const
{
    const QString message = QString("功能%1的应答字段%2的值“%3”不是有效的%4")
                                .arg(functionNo_)
                                .arg(QLatin1String(name), text, QString::fromUtf8(kind));
    MsgBox(message, "警告!", box::kIconWarning);
    throw AnswerFault(message);
}

int Row::IntOr(const char* name, int fallback) const
{
    return StrToIntDef(Text(name), fallback);
}

AnswerRows::Iterator AnswerRows::begin() const
{
    if (reader_)
        reader_->First();
    return {reader_, std::make_shared<FieldPositions>(), functionNo_};
}

Row AnswerRows::First() const
{
    if (reader_)
        reader_->First();
    return Row(reader_, {}, functionNo_);
}

void ReadValue(const Row& row, const char* name, const ReadRule& rule, QString& member)
{
    member = IsAbsent(row, name, rule) ? QString() : row.Text(name);
    if (rule.trimmed)
        member = Trim(member);
    if (rule.width > 0)
        member = GbkLeft(member, rule.width);
}

void ReadValue(const Row& row, const char* name, const ReadRule& rule, char& member)
{
    member = IsAbsent(row, name, rule) ? '\0' : row.Char(name);
}

void ReadValue(const Row& row, const char* name, const ReadRule& rule, int& member)
{
    if (IsAbsent(row, name, rule))
        member = rule.fallback;
    else
        member = rule.lenient ? row.IntOr(name, rule.fallback) : row.Int(name);
}

void ReadValue(const Row& row, const char* name, const ReadRule& rule, double& member)
{
    if (IsAbsent(row, name, rule))
        member = rule.fallback;
    else
        member = rule.lenient ? StrToFloatDef(row.Text(name), rule.fallback) : row.Real(name);
}

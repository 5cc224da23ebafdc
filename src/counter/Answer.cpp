#include "counter/Answer.h"

#include "formats/Errors.h"
#include "formats/Gbk.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "tools/Tools.h"

#include <cmath>

namespace {

bool IsAbsent(const Row& row, const char* name, const ReadRule& rule)
{
    return rule.optional && !row.Has(name);
}

// Most values need neither trimming nor cutting, and keep their own text.

void TrimKept(QString& text)
{
    const QStringView view = text;
    if (!view.isEmpty() && (IsBlank(view.first(1)) || IsBlank(view.last(1))))
        text = Trim(text);
}

void CutKept(QString& text, int width)
{
    // No character takes more than two bytes.
    if (text.size() * 2 > width)
        text = GbkLeft(text, width);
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

std::span<FieldSpot> FieldPositions::OfList(const void* list, std::size_t count)
{
    for (ListPositions& known : lists_) {
        if (known.list == list && known.spots.size() == count)
            return known.spots;
    }
    return lists_.emplace_back(ListPositions{list, std::vector<FieldSpot>(count)}).spots;
}

bool Row::Has(const char* name) const
{
    return IndexOf(name) >= 0;
}

int Row::IndexOf(const char* name) const
{
    for (int i = 0; reader_ && i < reader_->GetFieldCount(); ++i) {
        if (reader_->Field(i).GetName() == QLatin1String(name))
            return i;
    }
    return -1;
}

void Row::RequireRecord(const char* name) const
{
    if (!reader_ || reader_->Eof())
        Refuse(QString("功能%1的应答中没有记录，无法读取%2").arg(functionNo_).arg(QLatin1String(name)));
}

QVariant Row::Value(const char* name) const
{
    RequireRecord(name);
    return FieldNamed(name).GetValue();
}

QVariant Row::ValueAt(const char* name, FieldSpot& spot) const
{
    RequireRecord(name);
    // As in FieldNamed, the name is checked at its position.
    if (spot.position >= 0 && spot.position < reader_->GetFieldCount()) {
        const TBiz2Field& field = reader_->Field(spot.position);
        const QString found = field.GetName();
        if (found.constData() == spot.name.constData())
            return field.GetValue();
        if (found == QLatin1String(name)) {
            spot.name = found;
            return field.GetValue();
        }
    }
    const int position = RequirePosition(name);
    const TBiz2Field& field = reader_->Field(position);
    spot = {position, field.GetName()};
    return field.GetValue();
}

std::span<FieldSpot> Row::SpotsOf(const void* list, std::size_t count, std::vector<FieldSpot>& own) const
{
    if (positions_)
        return positions_->OfList(list, count);
    own.resize(count);
    return own;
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
    const int position = RequirePosition(name);
    if (positions_)
        positions_->Learn(name, position);
    return reader_->Field(position);
}

// The reader would raise an error of its own for a missing field, which the operator could not place.
int Row::RequirePosition(const char* name) const
{
    const int position = IndexOf(name);
    if (position < 0)
        Refuse(QString("功能%1的应答中没有字段%2").arg(functionNo_).arg(QLatin1String(name)));
    return position;
}

QString Row::TextOf(const QVariant& value)
{
    // Most values are texts already, and hold no character 0.
    if (value.typeId() == QMetaType::QString) {
        const QString& text = *static_cast<const QString*>(value.constData());
        const qsizetype end = text.indexOf(QChar::Null);
        return end < 0 ? text : text.left(end);
    }
    return VarToStrZ(value);
}

char Row::CharOf(const QVariant& value)
{
    // The first character stands before any character 0.
    if (value.typeId() == QMetaType::QString)
        return FirstChar(*static_cast<const QString*>(value.constData()));
    return FirstChar(value.toString());
}

int Row::IntOf(const char* name, const QVariant& value) const
{
    // An integer field of the answer needs no parsing.
    if (value.typeId() == QMetaType::Int)
        return value.toInt();
    const QString text = TextOf(value);
    if (IsBlank(text))
        return 0;
    if (const std::optional<int> number = TryStrToInt(text))
        return *number;
    Refuse(name, text, "整数");
}

double Row::RealOf(const char* name, const QVariant& value) const
{
    const QString text = TextOf(value);
    const double number = IsBlank(text) ? 0 : StrToFloatDef(text, NAN);
    if (std::isnan(number))
        Refuse(name, text, "数值");
    return number;
}

int Row::IntOrOf(const QVariant& value, int fallback)
{
    if (value.typeId() == QMetaType::Int)
        return value.toInt();
    return StrToIntDef(TextOf(value), fallback);
}

void Row::ShowRefusal(const char* name, const QString& text, const char* kind) const
{
    MsgBox(RefusalText(name, text, kind), "警告!", box::kIconWarning);
}

void Row::Refuse(const char* name, const QString& text, const char* kind) const
{
    Refuse(RefusalText(name, text, kind));
}

void Row::Refuse(const QString& message)
{
    MsgBox(message, "警告!", box::kIconWarning);
    throw AnswerFault(message);
}

QString Row::RefusalText(const char* name, const QString& text, const char* kind) const
{
    return QString("功能%1的应答字段%2的值“%3”不是有效的%4")
        .arg(functionNo_)
        .arg(QLatin1String(name), text, QString::fromUtf8(kind));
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

void ReadValue(const Row& row, const char* name, FieldSpot& spot, const ReadRule& rule, QString& member)
{
    member = IsAbsent(row, name, rule) ? QString() : Row::TextOf(row.ValueAt(name, spot));
    if (rule.trimmed)
        TrimKept(member);
    if (rule.width > 0)
        CutKept(member, rule.width);
}

void ReadValue(const Row& row, const char* name, FieldSpot& spot, const ReadRule& rule, char& member)
{
    member = IsAbsent(row, name, rule) ? '\0' : Row::CharOf(row.ValueAt(name, spot));
}

void ReadValue(const Row& row, const char* name, FieldSpot& spot, const ReadRule& rule, int& member)
{
    if (IsAbsent(row, name, rule)) {
        member = rule.fallback;
        return;
    }
    const QVariant value = row.ValueAt(name, spot);
    member = rule.lenient ? Row::IntOrOf(value, rule.fallback) : row.IntOf(name, value);
}

void ReadValue(const Row& row, const char* name, FieldSpot& spot, const ReadRule& rule, double& member)
{
    if (IsAbsent(row, name, rule)) {
        member = rule.fallback;
        return;
    }
    const QVariant value = row.ValueAt(name, spot);
    member = rule.lenient ? StrToFloatDef(Row::TextOf(value), rule.fallback) : row.RealOf(name, value);
}

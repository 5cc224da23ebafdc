#pragma once

#include "contract/Channel.h"
#include "formats/Errors.h"

#include <QString>

#include <iterator>
#include <memory>
#include <span>
#include <utility>
#include <variant>
#include <vector>

/// Where a field stood when it was read last, and the name found there.
struct FieldSpot {
    int position = -1; ///< -1 before the field was found
    /// The answer's own text of the name: while the answer gives this very text at the position, the name
    /// is the same without comparing it.
    QString name;
};

/// Where the fields of one answer stand, learnt as they are read: a walk through the rows then looks each
/// name up once, and not again on every row.
class FieldPositions {
public:
    /// -1 for a name not read yet.
    int Of(const char* name) const;
    void Learn(const char* name, int position);
    /// Where the fields of a record's list stand, in the list's order.
    std::span<FieldSpot> OfList(const void* list, std::size_t count);

private:
    struct ListPositions {
        const void* list;
        std::vector<FieldSpot> spots;
    };

    std::vector<std::pair<const char*, int>> known_;
    std::vector<ListPositions> lists_;
};

/// A value of the counter's answer that is not of its field's kind, or a field or a row that the answer
/// lacks. The module's own box has named the function and the field; the running operation ends as for a
/// counter error, and the caller that reads a list or a record keeps nothing of that answer.
class AnswerFault : public SilentAbort {
public:
    using SilentAbort::SilentAbort;
};

/// The row on which an answer reader stands. Reading a field that the answer lacks is an AnswerFault, and so
/// is reading when there is no row.
class Row {
public:
    /// `functionNo` is the answered function, which a refused value names.
    explicit Row(const TBiz2Unpacker* reader, std::shared_ptr<FieldPositions> positions = {},
                 int functionNo = 0)
        : reader_(reader), positions_(std::move(positions)), functionNo_(functionNo)
    {}

    bool Has(const char* name) const;
    QVariant Value(const char* name) const;
    /// Up to its first character 0.
    QString Text(const char* name) const { return TextOf(Value(name)); }
    /// The character 0 for an empty value.
    char Char(const char* name) const { return CharOf(Value(name)); }
    /// 0 for a blank value; any other that is no integer of 32 bits is an AnswerFault.
    int Int(const char* name) const { return IntOf(name, Value(name)); }
    /// 0 for a blank value; any other that is no number is an AnswerFault.
    double Real(const char* name) const { return RealOf(name, Value(name)); }
    int IntOr(const char* name, int fallback) const { return IntOrOf(Value(name), fallback); }

    /// As Value, for a reader that keeps where the field stood on the rows before: the name is checked at
    /// that position, which is learnt afresh when the name stands elsewhere.
    QVariant ValueAt(const char* name, FieldSpot& spot) const;
    /// Where a record's listed fields stand: the answer's own when the row belongs to a walk through it, else
    /// `own`, which is made for this row alone.
    std::span<FieldSpot> SpotsOf(const void* list, std::size_t count, std::vector<FieldSpot>& own) const;

    // How a field's value is read; the name is the field's, for a value that is refused.
    static QString TextOf(const QVariant& value);
    static char CharOf(const QVariant& value);
    int IntOf(const char* name, const QVariant& value) const;
    double RealOf(const char* name, const QVariant& value) const;
    static int IntOrOf(const QVariant& value, int fallback);
    /// The box for a value of the field, or a part of it, that is not of the kind named, such as "整数".
    void ShowRefusal(const char* name, const QString& text, const char* kind) const;

private:
    /// -1 for a field that the answer lacks.
    int IndexOf(const char* name) const;
    int RequirePosition(const char* name) const;
    void RequireRecord(const char* name) const;
    const TBiz2Field& FieldNamed(const char* name) const;
    /// ShowRefusal, then an AnswerFault.
    [[noreturn]] void Refuse(const char* name, const QString& text, const char* kind) const;
    /// The box, then an AnswerFault.
    [[noreturn]] static void Refuse(const QString& message);
    QString RefusalText(const char* name, const QString& text, const char* kind) const;

    const TBiz2Unpacker* reader_;
    std::shared_ptr<FieldPositions> positions_;
    int functionNo_;
};

/// The rows of a form's last answer. They are gone with the form's next request, so read them at once.
class AnswerRows {
public:
    struct Iterator {
        TBiz2Unpacker* reader;
        std::shared_ptr<FieldPositions> positions;
        int functionNo;

        Row operator*() const { return Row(reader, positions, functionNo); }
        void operator++() { reader->Next(); }
        bool operator==(std::default_sentinel_t) const { return !reader || reader->Eof(); }
    };

    /// Null stands for no answer at all. `functionNo` is the answered function.
    explicit AnswerRows(TBiz2Unpacker* reader, int functionNo = 0) : reader_(reader), functionNo_(functionNo)
    {}

    int Count() const { return reader_ ? reader_->GetRecordCount() : 0; }
    bool IsEmpty() const { return Count() == 0; }
    Row First() const;

    Iterator begin() const;
    static std::default_sentinel_t end() { return {}; }

private:
    TBiz2Unpacker* reader_;
    int functionNo_;
};

/// How an answer's value becomes a member, beyond what the member's type says.
struct ReadRule {
    int width = 0;         ///< cut a text to so many GBK bytes
    bool trimmed = false;  ///< trim a text
    bool optional = false; ///< a missing field gives an empty member
    bool lenient = false;  ///< a value that is no number gives `fallback`
    int fallback = 0;
};

// One member from the field `name`, which stood at `spot` on the rows before.
void ReadValue(const Row& row, const char* name, FieldSpot& spot, const ReadRule& rule, QString& member);
void ReadValue(const Row& row, const char* name, FieldSpot& spot, const ReadRule& rule, char& member);
void ReadValue(const Row& row, const char* name, FieldSpot& spot, const ReadRule& rule, int& member);
void ReadValue(const Row& row, const char* name, FieldSpot& spot, const ReadRule& rule, double& member);

/// One member of a record and the answer field that fills it. A record states its fields once, in a list:
///     constexpr RecordField<TStock> kStockFields[] = {
///         RECORD_FIELD(TStock, stock_code),
///         RECORD_FIELD(TStock, stock_name, .trimmed = true),
///     };
template <class Record>
struct RecordField {
    const char* name;
    std::variant<QString Record::*, char Record::*, int Record::*, double Record::*> member;
    ReadRule rule;
};

// clang-format off
#define RECORD_FIELD(Record, field, ...) {#field, &Record::field, {__VA_ARGS__}}
// clang-format on

/// Fills the listed members and leaves the others. When a field cannot be read the record stays as it was.
/// The rows of one answer are read by the fields' positions, which are looked up by name on the first row.
template <class Record>
void ReadInto(Record& record, const Row& row,
              std::type_identity_t<std::span<const RecordField<Record>>> fields)
{
    std::vector<FieldSpot> own;
    const std::span<FieldSpot> spots = row.SpotsOf(fields.data(), fields.size(), own);
    Record read = record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const RecordField<Record>& field = fields[i];
        std::visit([&](auto member) { ReadValue(row, field.name, spots[i], field.rule, read.*member); },
                   field.member);
    }
    record = std::move(read);
}

template <class Record, std::size_t Count>
Record ReadRecord(const Row& row, const RecordField<Record> (&fields)[Count])
{
    Record record;
    ReadInto(record, row, fields);
    return record;
}

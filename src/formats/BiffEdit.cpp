#include "formats/Biff.h"

#include "formats/BiffRecords.h"

#include <limits>

// Editing the cells of a worksheet in an existing workbook stream.

namespace biff {

using namespace records;

namespace {

/// The text of a text cell as the workbook holds it: characters, or in 5.0/95 bytes of its code page.
std::optional<QByteArray> LabelText(const Globals& globals, const QString& text, QString& error)
{
    const char* const tooLong = "文字超过255个字符，单元格无法容纳";
    if (text.size() > kMaxLabel) {
        Refuse(error, tooLong);
        return std::nullopt;
    }
    if (!globals.biff5)
        return Out().String(text).Bytes();
    const std::optional<QByteArray> bytes = globals.codePage.Encode(text);
    if (!bytes) {
        Refuse(error, "工作簿的代码页无法表示该文字");
        return std::nullopt;
    }
    if (bytes->size() > kMaxLabel) {
        Refuse(error, tooLong);
        return std::nullopt;
    }
    return Out().U16(quint16(bytes->size())).Raw(*bytes).Bytes();
}

QByteArray LabelRecord(int row, int column, quint16 format, QByteArrayView text)
{
    QByteArray record;
    Put(record, kLabel, Out().U16(quint16(row)).U16(quint16(column)).U16(format).Raw(text).Bytes());
    return record;
}

/// What is left of a MULRK or MULBLANK when one of its cells is taken out, as records of the same kind.
QByteArray SplitRun(quint16 id, int row, int first, QByteArrayView entries, int entrySize, int from, int to)
{
    const int count = to - from;
    if (count <= 0)
        return {};
    Out data;
    data.U16(quint16(row))
        .U16(quint16(first + from))
        .Raw(entries.sliced(from * entrySize, count * entrySize));
    QByteArray record;
    if (count == 1) {
        Put(record, id == kMulRk ? kRk : kBlank, data.Bytes());
    } else {
        data.U16(quint16(first + to - 1));
        Put(record, id, data.Bytes());
    }
    return record;
}

/// Records that belong to the cell before them.
bool IsPartOfCell(quint16 id)
{
    return id == kString || id == kContinue || id == kShrFmla || id == kArray || id == kTable;
}

/// Rewrites one worksheet with a text cell in one column of some rows.
class CellEditor {
public:
    /// `texts` by row, as LabelText gives them.
    CellEditor(const Globals& globals, int column, const std::map<int, QByteArray>& texts)
        : globals_(globals), column_(column)
    {
        for (const auto& [row, text] : texts)
            targets_[row].text = text;
        next_ = targets_.begin();
    }

    /// The sheet's records from its BOF through its EOF, edited; `end` is where they ended in the stream.
    bool Edit(QByteArrayView stream, quint32 offset, QByteArray& edited, qsizetype& end, QString& error)
    {
        Records records(stream, offset);
        Record record;
        if (!records.Next(record) || !BeginsWorksheet(record))
            return Refuse(error, kCorrupt);
        edited += stream.sliced(record.offset, record.End() - record.offset);
        for (int depth = 1; depth > 0;) {
            if (!records.Next(record))
                return Refuse(error, kCorrupt);
            const QByteArrayView whole = stream.sliced(record.offset, record.End() - record.offset);
            depth += record.id == kBof ? 1 : record.id == kEof ? -1 : 0;
            if (depth != 1 || record.id == kEof || record.id == kBof) {
                if (depth == 0)
                    InsertRest(edited, cellTableEnd_ < 0 ? edited.size() : cellTableEnd_);
                edited += whole;
            } else if (!EditRecord(record, whole, edited, error)) {
                return false;
            }
        }
        end = record.End();
        PatchBounds(edited);
        return true;
    }

    /// Where the record of each row's cell begins in the edited records.
    std::map<int, qsizetype> Written() const
    {
        std::map<int, qsizetype> written;
        for (const auto& [row, target] : targets_)
            if (target.at >= 0)
                written[row] = target.at;
        return written;
    }

    /// The rows whose cell cannot become a text, with the reason.
    const std::map<int, QString>& Refused() const { return refused_; }

private:
    struct Target {
        QByteArray text;
        qsizetype at = -1;        ///< where its record begins, once written
        qsizetype rowRecord = -1; ///< where the ROW record of its row begins
        QByteArray replaced;      ///< the formula that it replaced, while what follows may still forbid it
    };

    /// A record of the sheet itself, not of a chart or sheet embedded in it.
    bool EditRecord(const Record& record, QByteArrayView whole, QByteArray& edited, QString& error)
    {
        if ((dropString_ && record.id == kString) || (dropContinue_ && record.id == kContinue))
            return true;
        dropString_ = dropContinue_ = false;
        // A cell's text that goes on, and a formula's text, range or table stay right behind their cell.
        partOfCell_ = partOfCell_ && IsPartOfCell(record.id);
        if (formula_ != targets_.end()) {
            if (record.id == kShrFmla || record.id == kArray || record.id == kTable)
                KeepFormula(edited);
            formula_->second.replaced.clear();
            formula_ = targets_.end();
        }

        if (record.id == kIndex || record.id == kDbCell)
            return true; // their offsets would be wrong; Excel does without them
        if (!IsCellRecord(record.id)) {
            Note(record, edited.size());
            edited += whole;
            if (record.id == kRow || record.id == kDimensions || partOfCell_)
                cellTableEnd_ = edited.size();
            return true;
        }
        if (record.data.size() < 6 || !EditCell(record, whole, edited))
            return Refuse(error, kCorrupt);
        cellTableEnd_ = edited.size();
        partOfCell_ = true;
        return true;
    }

    /// A cell that anchors a shared or array formula cannot become a text without breaking the cells that
    /// share it: the formula goes back in its place, and the text it was to be is refused.
    void KeepFormula(QByteArray& edited)
    {
        Target& target = formula_->second;
        edited.truncate(target.at);
        edited += target.replaced;
        target.at = -1;
        refused_[formula_->first] = QStringLiteral("单元格属于共享公式或数组公式，无法改写");
    }

    /// Keeps where the sheet's range and the rows go, at `at`, and the format of the column.
    void Note(const Record& record, qsizetype at)
    {
        switch (record.id) {
        case kDimensions:
            // Too short a record holds no range, and what follows it is not to be written over.
            if (record.data.size() >= DimensionsSize())
                dimensions_ = at;
            break;
        case kRow:
            if (record.data.size() >= 6) {
                const auto target = targets_.find(qFromLittleEndian<quint16>(record.data.data()));
                if (target != targets_.end())
                    target->second.rowRecord = at;
            }
            break;
        case kColInfo: {
            Reader reader(record.data);
            const int first = reader.U16();
            const int last = reader.U16();
            reader.U16();
            const quint16 format = reader.U16();
            if (reader.Ok() && first <= column_ && column_ <= last)
                format_ = format;
            break;
        }
        default:
            break;
        }
    }

    bool EditCell(const Record& record, QByteArrayView whole, QByteArray& edited)
    {
        Reader reader(record.data);
        const int row = reader.U16();
        const int first = reader.U16();
        const quint16 format = reader.U16();
        InsertBefore(edited, row, first);
        const auto target = targets_.find(row);
        if (record.id == kMulRk || record.id == kMulBlank) {
            const int entrySize = record.id == kMulRk ? 6 : 2;
            const int count = int((record.data.size() - 6) / entrySize);
            if (count < 1 || (record.data.size() - 6) % entrySize != 0)
                return false;
            if (target == targets_.end() || column_ < first || column_ >= first + count) {
                edited += whole;
                return true;
            }
            const QByteArrayView entries = record.data.sliced(4, count * entrySize);
            const int at = column_ - first;
            edited += SplitRun(record.id, row, first, entries, entrySize, 0, at);
            const quint16 own = qFromLittleEndian<quint16>(entries.data() + at * entrySize);
            Replace(edited, *target, own);
            edited += SplitRun(record.id, row, first, entries, entrySize, at + 1, count);
            return true;
        }
        if (target == targets_.end() || first != column_) {
            edited += whole;
            return true;
        }
        const bool wasWritten = target->second.at >= 0;
        Replace(edited, *target, format);
        // What belonged to the record goes with it.
        dropString_ = record.id == kFormula;
        dropContinue_ = true;
        if (record.id == kFormula && !wasWritten) {
            formula_ = target;
            formula_->second.replaced = whole.toByteArray();
        }
        return true;
    }

    /// Writes the cell in its place, once; a second record of the same cell is dropped.
    void Replace(QByteArray& edited, std::pair<const int, Target>& target, quint16 format)
    {
        if (target.second.at >= 0 || refused_.contains(target.first))
            return;
        target.second.at = edited.size();
        edited += LabelRecord(target.first, column_, format, target.second.text);
    }

    /// An absent cell goes before the first cell that follows it.
    void InsertBefore(QByteArray& edited, int row, int column)
    {
        for (; next_ != targets_.end() && (next_->first < row || (next_->first == row && column_ < column));
             ++next_)
            if (next_->second.at < 0 && !refused_.contains(next_->first)) {
                next_->second.at = edited.size();
                edited += LabelRecord(next_->first, column_, format_, next_->second.text);
            }
    }

    /// The cells that no cell follows go at the end of the cell table, all at once.
    void InsertRest(QByteArray& edited, qsizetype at)
    {
        QByteArray labels;
        for (auto& [row, target] : targets_)
            if (target.at < 0 && !refused_.contains(row)) {
                target.at = at + labels.size();
                labels += LabelRecord(row, column_, format_, target.text);
            }
        if (labels.isEmpty())
            return;
        edited.insert(at, labels);
        const auto shift = [&](qsizetype& offset) {
            if (offset >= at)
                offset += labels.size();
        };
        shift(dimensions_);
        for (auto& [row, target] : targets_)
            shift(target.rowRecord);
    }

    /// The first and end row, of 4 bytes each in 97-2003 and 2 in 5.0/95, then the first and end column.
    qsizetype DimensionsSize() const { return 2 * (globals_.biff5 ? 2 : 4) + 4; }

    /// The sheet's used range and each row's columns take in the cells.
    void PatchBounds(QByteArray& edited) const
    {
        const int rowSize = globals_.biff5 ? 2 : 4;
        for (const auto& [row, target] : targets_) {
            if (target.at < 0)
                continue;
            if (dimensions_ >= 0 && edited.size() >= dimensions_ + 4 + 4 * rowSize) {
                char* data = edited.data() + dimensions_ + 4;
                Widen(data, rowSize, row);
                Widen(data + 2 * rowSize, 2, column_);
            }
            if (target.rowRecord >= 0)
                Widen(edited.data() + target.rowRecord + 4 + 2, 2, column_);
        }
    }

    /// Widens a range of a first and an end field, each of `size` bytes, so that it takes in the value.
    static void Widen(char* range, int size, quint32 value)
    {
        const auto read = [size](const char* at) -> quint32 {
            return size == 4 ? qFromLittleEndian<quint32>(at) : qFromLittleEndian<quint16>(at);
        };
        const auto write = [size](char* at, quint32 number) {
            if (size == 4)
                qToLittleEndian<quint32>(number, at);
            else
                qToLittleEndian<quint16>(quint16(number), at);
        };
        const quint32 first = read(range);
        const quint32 end = read(range + size);
        const bool empty = end <= first;
        write(range, empty ? value : std::min(first, value));
        write(range + size, empty ? value + 1 : std::max(end, value + 1));
    }

    const Globals& globals_;
    const int column_;
    std::map<int, Target> targets_;
    std::map<int, Target>::iterator next_; ///< the first target that no cell has passed yet
    std::map<int, Target>::iterator formula_ = targets_.end(); ///< a target that replaced a formula just now
    std::map<int, QString> refused_;
    quint16 format_ = kDefaultCellFormat;
    qsizetype dimensions_ = -1;
    qsizetype cellTableEnd_ = -1; ///< where an absent cell goes when no later cell follows it
    bool dropString_ = false;
    bool dropContinue_ = false;
    bool partOfCell_ = false; ///< the last record was a cell or belongs to one
};

/// Moves the stream positions that an INDEX record of another sheet holds.
void ShiftIndexes(QByteArray& stream, qsizetype offset, bool biff5, qsizetype after, qsizetype delta)
{
    Records records(stream, offset);
    Record record;
    if (!records.Next(record) || record.id != kBof)
        return;
    for (int depth = 1; depth > 0 && records.Next(record);) {
        depth += record.id == kBof ? 1 : record.id == kEof ? -1 : 0;
        if (depth != 1 || record.id != kIndex)
            continue;
        // The positions of DEFCOLWIDTH and of each DBCELL, after the row range.
        const qsizetype first = biff5 ? 8 : 12;
        for (qsizetype at = first; at + 4 <= record.data.size(); at += 4) {
            const qsizetype position = record.offset + 4 + at;
            const quint32 value = qFromLittleEndian<quint32>(stream.constData() + position);
            if (value > after)
                PatchU32(stream, position, quint32(value + delta));
        }
    }
}

bool InRange(const Globals& globals, int row, int column)
{
    return row >= 0 && row < (globals.biff5 ? 16384 : kRows) && column >= 0 && column < kColumns;
}

/// The worksheets' entries, numbered as Read gives the sheets.
QList<SheetEntry> Worksheets(const Globals& globals)
{
    QList<SheetEntry> worksheets;
    for (const SheetEntry& entry : std::as_const(globals.sheets))
        if (entry.type == kWorksheet)
            worksheets += entry;
    return worksheets;
}

/// Puts text cells into one column of a worksheet and moves what follows it. Gives where each cell's record
/// begins in the stream; a row whose cell cannot be written goes into `refused`.
std::optional<std::map<int, qsizetype>> EditSheet(QByteArray& stream, const Globals& globals, int sheet,
                                                  int column, const std::map<int, QByteArray>& texts,
                                                  std::map<int, QString>& refused, QString& error)
{
    const QList<SheetEntry> worksheets = Worksheets(globals);
    if (sheet < 0 || sheet >= worksheets.size()) {
        Refuse(error, "工作簿中没有该工作表");
        return std::nullopt;
    }
    const quint32 start = worksheets[sheet].offset;

    QByteArray edited;
    qsizetype end = 0;
    CellEditor editor(globals, column, texts);
    if (!editor.Edit(stream, start, edited, end, error))
        return std::nullopt;
    // Another sheet that begins among the edited sheet's records would move with them unnoticed.
    for (const SheetEntry& entry : std::as_const(globals.sheets))
        if (entry.offset > start && entry.offset < end) {
            Refuse(error, kCorrupt);
            return std::nullopt;
        }
    const qsizetype delta = edited.size() - (end - start);
    if (qint64(stream.size()) + delta > std::numeric_limits<quint32>::max()) {
        Refuse(error, "工作簿过大");
        return std::nullopt;
    }

    QByteArray result = stream.first(start) + edited + stream.sliced(end);
    for (const SheetEntry& entry : std::as_const(globals.sheets)) {
        if (entry.offset <= start)
            continue;
        if (entry.recordOffset + 8 <= qsizetype(start))
            PatchU32(result, entry.recordOffset + 4, quint32(entry.offset + delta));
    }
    for (const SheetEntry& entry : std::as_const(globals.sheets))
        if (entry.offset != start)
            ShiftIndexes(result, entry.offset > start ? entry.offset + delta : entry.offset, globals.biff5,
                         start, delta);
    stream = std::move(result);
    refused = editor.Refused();
    std::map<int, qsizetype> written = editor.Written();
    for (auto& [row, at] : written)
        at += start;
    return written;
}

} // namespace

bool SetCell(QByteArray& stream, int sheet, int row, int column, const QString& text, QString& error)
{
    // A workbook that reading refuses stays refused: marked, it would pass for a sound one.
    Globals globals;
    if (!Read(stream, error) || !ReadGlobals(stream, globals, error))
        return false;
    if (!InRange(globals, row, column))
        return Refuse(error, "单元格超出工作表范围");
    const std::optional<QByteArray> label = LabelText(globals, text, error);
    if (!label)
        return false;
    QByteArray edited = stream;
    std::map<int, QString> refused;
    if (!EditSheet(edited, globals, sheet, column, {{row, *label}}, refused, error))
        return false;
    if (!refused.empty()) {
        error = refused.begin()->second;
        return false;
    }
    stream = std::move(edited);
    return true;
}

std::optional<std::map<int, MarkPlace>> PrepareMarks(QByteArray& stream, int sheet, int column,
                                                     const QList<int>& rows, const QString& mark,
                                                     std::map<int, QString>& refused, QString& error)
{
    Globals globals;
    const std::optional<Workbook> workbook = Read(stream, error);
    if (!workbook || !ReadGlobals(stream, globals, error))
        return std::nullopt;
    if (sheet < 0 || sheet >= workbook->sheets.size()) {
        Refuse(error, "工作簿中没有该工作表");
        return std::nullopt;
    }
    const std::optional<QByteArray> marked = LabelText(globals, mark, error);
    if (!marked)
        return std::nullopt;

    // Each cell keeps its text, with room after it for the mark; a reader reads a text by its length.
    std::map<int, QByteArray> texts;
    for (int row : rows) {
        QString reason;
        const std::optional<QByteArray> text =
            LabelText(globals, workbook->sheets[sheet].Text(row, column), reason);
        if (!InRange(globals, row, column))
            refused[row] = QStringLiteral("单元格超出工作表范围");
        else if (!text)
            refused[row] = reason;
        else
            texts[row] = *text + QByteArray(std::max<qsizetype>(0, marked->size() - text->size()), '\0');
    }
    QByteArray edited = stream;
    std::map<int, QString> notWritten;
    const std::optional<std::map<int, qsizetype>> written =
        EditSheet(edited, globals, sheet, column, texts, notWritten, error);
    if (!written)
        return std::nullopt;
    refused.merge(notWritten);

    std::map<int, MarkPlace> places;
    for (const auto& [row, at] : *written) {
        const qsizetype size = 4 + 6 + texts[row].size();
        QByteArray record = edited.mid(at, size);
        record.replace(4 + 6, marked->size(), *marked);
        places[row] = {.offset = at, .marked = record, .unmarked = edited.mid(at, size)};
    }
    stream = std::move(edited);
    return places;
}

} // namespace biff

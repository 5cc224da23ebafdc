/*
 * Reads the worksheets of a BIFF workbook stream into rows of cell texts. Read first loads the
 * globals, which hold the sheet list and the shared strings, then runs one SheetReader per
 * worksheet from the offset its entry gives. The reader walks the records, decodes each cell
 * record to text and puts it at its row and column. A formula's text result comes in a later
 * record, so the cell's position is remembered in between. On request, the stream ranges that hold
 * each row's cells are collected as well.
 */
#include "formats/Biff.h"

#include "formats/BiffRecords.h"

#include <cmath>
#include <iterator>

// Reading the sheets of a workbook stream.

namespace biff {

using namespace records;

namespace {

/// The digits of a whole number, written here: QString::number goes through the locale's machinery, which
/// costs more than reading the cell.
QString WholeNumberText(qint64 value)
{
    // Filled from the end backwards. The longest qint64 takes 19 digits and a sign, so 24 places
    // are enough.
    char16_t digits[24];
    char16_t* const end = std::end(digits);
    char16_t* at = end;
    // Negated as unsigned, because the smallest qint64 has no positive counterpart and negating it
    // would overflow.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    // The body runs at least once, so 0 gives "0" and not an empty text.
    do {
        *--at = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--at = u'-';
    return QString(reinterpret_cast<const QChar*>(at), end - at);
}

/// A whole number as digits as far as a double holds every whole number exactly; others as Excel's 15 digits.
QString NumberText(double value)
{
    constexpr double kExactWholeNumbers = 9007199254740992.0; // 2^53
    // The bound also keeps the conversion to qint64 within its range. Infinity and NaN go to the
    // general format below.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) <= kExactWholeNumbers)
        return WholeNumberText(qint64(value));
    // Fifteen digits hide the rounding of binary fractions: the sum of 0.1 and 0.2 reads "0.3".
    return QString::number(value, 'g', 15);
}

double RkValue(quint32 rk)
{
    // Bit 1 selects a signed 30-bit whole number, and shifting the signed value keeps its sign.
    // Otherwise the upper 30 bits are the top of a double whose other bits are zero: 0x3FF00000 is
    // 1. Bit 0 asks for a division by 100, so 0xC0E7, which is 12345 shifted left by two with both
    // bits set, gives 123.45.
    const double value = rk & 0x02 ? double(qint32(rk) >> 2) : std::bit_cast<double>(quint64(rk & ~3u) << 32);
    return rk & 0x01 ? value / 100 : value;
}

QString BoolErrText(quint8 value, bool isError)
{
    if (!isError)
        return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    switch (value) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    // Takes #N/A's own code, 0x2A, and every unknown one.
    default:
        return QStringLiteral("#N/A");
    }
}

/// The cells of one worksheet. Only the sheet's own level counts: a chart inside it has its own BOF and EOF.
class SheetReader {
public:
    /// With `places`, notes where each row's cells lie.
    SheetReader(const Globals& globals, WorkbookSheet& sheet, QHash<int, StreamRanges>* places)
        : globals_(globals), sheet_(sheet), places_(places)
    {}

    bool Read(QByteArrayView stream, quint32 offset)
    {
        Records records(stream, offset);
        Record record;
        // The offset has to lead to the BOF of a worksheet; anything else means that the sheet
        // cannot be read.
        if (!records.Next(record) || !BeginsWorksheet(record))
            return false;
        stream_ = stream;
        // Starts at 1 for the BOF just read. An embedded chart raises it to 2 and its EOF brings
        // it back; the sheet's own EOF makes it 0 and ends the loop. A stream that ends earlier is
        // a failure.
        for (int depth = 1; depth > 0;) {
            if (!records.Next(record))
                return false;
            if (record.id == kBof)
                ++depth;
            else if (record.id == kEof)
                --depth;
            else if (depth == 1 && !ReadCell(records, record))
                return false;
        }
        return true;
    }

private:
    bool ReadCell(Records& records, const Record& record)
    {
        // A cell record begins with its row, which is read here directly so that the place is
        // noted before the record is decoded. The size check keeps that read inside the record.
        if (places_ && IsCellRecord(record.id) && record.data.size() >= 2)
            Place(qFromLittleEndian<quint16>(record.data.data()), record.offset, record.End());
        Reader reader(record.data);
        switch (record.id) {
        case kLabel:
        case kRString: {
            const auto [row, column] = Position(reader);
            // The reader is checked after the text is stored. A cell from a truncated record does
            // no harm, because the false result makes the whole workbook be given up.
            return Put(row, column, LabelString(reader)) && reader.Ok();
        }
        case kLabelSst: {
            const auto [row, column] = Position(reader);
            const quint32 index = reader.U32();
            // The text lies in the shared table and not in the cell record, so its range is added
            // to every row that uses it.
            if (places_ && index < quint32(globals_.stringPlaces.size()))
                Place(row, globals_.stringPlaces[index].first, globals_.stringPlaces[index].second);
            return reader.Ok() && index < quint32(globals_.strings.size()) &&
                   Put(row, column, globals_.strings[index]);
        }
        case kNumber: {
            const auto [row, column] = Position(reader);
            return Put(row, column, NumberText(reader.F64())) && reader.Ok();
        }
        case kRk: {
            const auto [row, column] = Position(reader);
            return Put(row, column, NumberText(RkValue(reader.U32()))) && reader.Ok();
        }
        case kMulRk: {
            const int row = reader.U16();
            const int first = reader.U16();
            // Six bytes go to the row and the first and last column, then each cell takes two for
            // its format and four for its number. A record of 18 bytes thus holds 2 cells.
            const qsizetype count = (record.data.size() - 6) / 6;
            for (int i = 0; i < count && reader.Ok(); ++i) {
                reader.U16();
                if (!Put(row, first + i, NumberText(RkValue(reader.U32()))))
                    return false;
            }
            return reader.Ok();
        }
        case kBoolErr: {
            const auto [row, column] = Position(reader);
            // Read in a statement of its own, since the order in which function arguments are
            // evaluated is not fixed and the value byte comes before the error flag.
            const quint8 value = reader.U8();
            return Put(row, column, BoolErrText(value, reader.U8())) && reader.Ok();
        }
        case kFormula:
            return ReadFormula(reader);
        case kString:
            // Text that no formula waits for is passed over. Other records between the formula and
            // its text leave pending_ alone.
            if (pending_) {
                const QList<QByteArrayView> parts = WithContinues(records, record);
                // The range runs from the STRING record to the end of its last continuation,
                // counted from the start of the stream.
                if (places_)
                    Place(pending_->first, record.offset, parts.last().end() - stream_.begin());
                Reader string(parts);
                const QString text = CellString(string, globals_);
                if (!string.Ok() || !Put(pending_->first, pending_->second, text))
                    return false;
                pending_.reset();
            }
            return true;
        default:
            return true;
        }
    }

    bool ReadFormula(Reader& reader)
    {
        const auto [row, column] = Position(reader);
        const QByteArrayView result = reader.Bytes(8);
        if (!reader.Ok())
            return false;
        // A new formula ends the wait for the previous one's text, whose cell then stays empty.
        pending_.reset();
        const auto* bytes = reinterpret_cast<const uchar*>(result.data());
        // Two bytes of 0xFF at the top mark a result that is no number. As a double they would be
        // a NaN, so no ordinary number is mistaken for the mark.
        if (bytes[6] != 0xFF || bytes[7] != 0xFF)
            return Put(row, column, NumberText(std::bit_cast<double>(qFromLittleEndian<quint64>(bytes))));
        switch (bytes[0]) {
        case 0: // the text follows in a STRING record
            pending_ = {row, column};
            return Put(row, column, {});
        case 1:
        case 2:
            // Byte 2 holds the truth value for type 1 and the error code for type 2.
            return Put(row, column, BoolErrText(bytes[2], bytes[0] == 2));
        default:
            return Put(row, column, {});
        }
    }

    /// Some writers let a 5.0/95 text that is longer than its record go on in a CONTINUE record, which other
    /// readers leave aside: the text is what its record holds.
    QString LabelString(Reader& reader) const
    {
        if (!globals_.biff5)
            return CellString(reader, globals_);
        const int count = reader.U16();
        // A count beyond the record's end is cut to the bytes that are there, so such a text is
        // shortened and not refused.
        return globals_.codePage.Decode(reader.Bytes(int(std::min<qsizetype>(count, reader.Remaining()))));
    }

    /// Adds a range to the row's, joined to the last one where it follows on.
    void Place(int row, qsizetype begin, qsizetype end)
    {
        StreamRanges& ranges = (*places_)[row];
        // Ranges 100 to 114 and 114 to 128 become one from 100 to 128.
        if (!ranges.isEmpty() && ranges.last().second == begin)
            ranges.last().second = end;
        else
            ranges += {begin, end};
    }

    static std::pair<int, int> Position(Reader& reader)
    {
        const int row = reader.U16();
        const int column = reader.U16();
        reader.U16(); // format
        return {row, column};
    }

    bool Put(int row, int column, QString text)
    {
        if (column >= kColumns)
            return false;
        // Rows that the records skip are created empty. The vector only grows, so cells may come
        // in any order, and a second value for a cell replaces the first.
        if (row >= sheet_.rows.size()) {
            sheet_.rows.resize(row + 1);
            // Rows tend to be as wide as the one before: room for that many cells at once.
            sheet_.rows[row].reserve(width_);
        }
        QStringList& cells = sheet_.rows[row];
        if (column >= cells.size())
            cells.resize(column + 1);
        width_ = std::max(width_, cells.size());
        cells[column] = std::move(text);
        return true;
    }

    const Globals& globals_;
    WorkbookSheet& sheet_;
    QHash<int, StreamRanges>* places_;
    QByteArrayView stream_;
    std::optional<std::pair<int, int>> pending_;
    qsizetype width_ = 0; ///< of the widest row so far
};

} // namespace

std::optional<Workbook> Read(QByteArrayView stream, QString& error, CellPlaces* places)
{
    Globals globals;
    // Must be set before the globals are read, because that is when the places of the shared
    // strings are collected.
    globals.keepPlaces = places != nullptr;
    if (!ReadGlobals(stream, globals, error))
        return std::nullopt;
    Workbook workbook;
    if (places)
        places->clear();
    for (const SheetEntry& entry : std::as_const(globals.sheets)) {
        // Skipped before anything is added, so the entries of places and of workbook.sheets keep
        // the same index.
        if (entry.type != kWorksheet)
            continue;
        WorkbookSheet sheet{.name = entry.name};
        // Taken anew for each sheet and used only until the next one is added, since growing the
        // container may move its elements.
        QHash<int, StreamRanges>* rows = places ? &places->emplace_back() : nullptr;
        // One unreadable sheet refuses the whole workbook; the sheets already read are dropped.
        if (!SheetReader(globals, sheet, rows).Read(stream, entry.offset)) {
            Refuse(error, kCorrupt);
            return std::nullopt;
        }
        workbook.sheets += std::move(sheet);
    }
    return workbook;
}

} // namespace biff

#include "formats/Biff.h"

#include "formats/Gbk.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <bit>
#include <cmath>
#include <limits>

namespace biff {
namespace {

// Record numbers.
constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kFilePass = 0x002F;
constexpr quint16 kCodePage = 0x0042;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kLabel = 0x0204;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kRString = 0x00D6;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kMulRk = 0x00BD;
constexpr quint16 kBlank = 0x0201;
constexpr quint16 kMulBlank = 0x00BE;
constexpr quint16 kBoolErr = 0x0205;
constexpr quint16 kFormula = 0x0006;
constexpr quint16 kFormula4 = 0x0406; // the id of the 4.0 format, which some writers still use
constexpr quint16 kString = 0x0207;
constexpr quint16 kArray = 0x0221;
constexpr quint16 kShrFmla = 0x04BC;
constexpr quint16 kTable = 0x0236;
constexpr quint16 kIndex = 0x020B;
constexpr quint16 kDbCell = 0x00D7;
constexpr quint16 kDimensions = 0x0200;
constexpr quint16 kRow = 0x0208;
constexpr quint16 kColInfo = 0x007D;
constexpr quint16 kDefColWidth = 0x0055;
constexpr quint16 kWindow1 = 0x003D;
constexpr quint16 kWindow2 = 0x023E;
constexpr quint16 kFont = 0x0031;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kStyle = 0x0293;

constexpr quint16 kVersion8 = 0x0600;
constexpr quint16 kVersion5 = 0x0500;
constexpr quint16 kGlobals = 0x0005; // BOF types
constexpr quint16 kSheetStream = 0x0010;
constexpr quint8 kWorksheet = 0; // sheet type in BOUNDSHEET
constexpr int kColumns = 256;
constexpr int kRows = 65536;
constexpr int kMaxRecord = 8224; // data bytes of one record, as Excel writes them
constexpr quint16 kDefaultCellFormat = 15;
constexpr int kGbkCodePage = 936;
constexpr int kUtf16CodePage = 1200;
constexpr int kMacRomanCodePage = 0x8000; // Excel's own numbers for these two
constexpr int kWesternCodePage = 0x8001;
constexpr int kMaxLabel = 255; // characters, or bytes in 5.0/95

// What the operator may read in a note when a file is refused.
const char* const kCorrupt = "工作簿已损坏或不完整";
const char* const kForeign = "不是Excel 97-2003或5.0/95格式的工作簿";
const char* const kEncrypted = "工作簿已加密，无法读取";

bool Refuse(QString& error, const char* reason)
{
    error = QString::fromUtf8(reason);
    return false;
}

struct Record {
    quint16 id = 0;
    qsizetype offset = 0; ///< of its header in the stream
    QByteArrayView data;

    qsizetype End() const { return offset + 4 + data.size(); }
};

/// Walks the records of a stream. A record whose length runs past the stream ends the walk as cut short.
class Records {
public:
    Records(QByteArrayView stream, qsizetype offset) : stream_(stream), offset_(offset) {}

    bool Next(Record& record)
    {
        if (offset_ < 0 || offset_ + 4 > stream_.size())
            return false;
        const auto* head = reinterpret_cast<const uchar*>(stream_.data() + offset_);
        const quint16 length = qFromLittleEndian<quint16>(head + 2);
        if (offset_ + 4 + length > stream_.size())
            return false;
        const quint16 id = qFromLittleEndian<quint16>(head);
        record = {id == kFormula4 ? kFormula : id, offset_, stream_.sliced(offset_ + 4, length)};
        offset_ += 4 + length;
        return true;
    }

    quint16 PeekId() const
    {
        if (offset_ < 0 || offset_ + 4 > stream_.size())
            return 0;
        return qFromLittleEndian<quint16>(stream_.data() + offset_);
    }

private:
    QByteArrayView stream_;
    qsizetype offset_;
};

/// Checked little-endian reads over a record and the CONTINUE records after it. A read past the end gives 0
/// and leaves the reader failed.
class Reader {
public:
    explicit Reader(QByteArrayView data) : parts_{data} {}
    explicit Reader(QList<QByteArrayView> parts) : parts_(std::move(parts)) {}

    bool Ok() const { return ok_; }

    quint8 U8()
    {
        if (!Available())
            return Fail();
        return quint8(parts_[part_][position_++]);
    }
    quint16 U16()
    {
        const quint16 low = U8();
        return quint16(low | U8() << 8);
    }
    quint32 U32()
    {
        const quint32 low = U16();
        return low | quint32(U16()) << 16;
    }
    double F64()
    {
        const quint64 low = U32();
        return std::bit_cast<double>(low | quint64(U32()) << 32);
    }

    void Skip(qint64 count)
    {
        while (count > 0 && Available()) {
            const qint64 step = std::min<qint64>(count, parts_[part_].size() - position_);
            position_ += step;
            count -= step;
        }
        if (count > 0)
            Fail();
    }

    /// Characters of a 97-2003 string. Where they run on in a CONTINUE record, that record begins with a new
    /// option byte, which may change their width.
    QString Chars(int count, bool wide)
    {
        QString text;
        text.reserve(count); // at most 65535
        while (count > 0 && ok_) {
            if (position_ >= parts_[part_].size()) {
                if (part_ + 1 >= parts_.size()) {
                    Fail();
                    return {};
                }
                ++part_;
                position_ = 0;
                wide = U8() & 1;
            }
            const QByteArrayView rest = parts_[part_].sliced(position_);
            const int here = int(std::min<qsizetype>(count, wide ? rest.size() / 2 : rest.size()));
            if (wide) {
                for (int i = 0; i < here; ++i)
                    text += QChar(quint8(rest[2 * i]) | quint8(rest[2 * i + 1]) << 8);
            } else {
                text += QLatin1String(rest.data(), here);
            }
            // A lone byte left at the end of a record cannot begin a character.
            position_ = here == 0 ? parts_[part_].size() : position_ + (wide ? 2 * here : here);
            count -= here;
        }
        return text;
    }

    QByteArrayView Bytes(int count)
    {
        if (!Available() || parts_[part_].size() - position_ < count) {
            Fail();
            return {};
        }
        const QByteArrayView bytes = parts_[part_].sliced(position_, count);
        position_ += count;
        return bytes;
    }

    qsizetype Remaining() const
    {
        qsizetype remaining = parts_.value(part_).size() - position_;
        for (qsizetype i = part_ + 1; i < parts_.size(); ++i)
            remaining += parts_[i].size();
        return remaining;
    }

private:
    bool Available()
    {
        while (ok_ && part_ < parts_.size() && position_ >= parts_[part_].size() &&
               part_ + 1 < parts_.size()) {
            ++part_;
            position_ = 0;
        }
        return ok_ && part_ < parts_.size() && position_ < parts_[part_].size();
    }

    quint8 Fail()
    {
        ok_ = false;
        return 0;
    }

    QList<QByteArrayView> parts_;
    qsizetype part_ = 0;
    qsizetype position_ = 0;
    bool ok_ = true;
};

struct SheetEntry {
    QString name;
    quint32 offset = 0; ///< of the sheet's BOF in the stream
    quint8 type = kWorksheet;
    qsizetype recordOffset = 0; ///< of its BOUNDSHEET record
};

/// The code page of the texts of a 5.0/95 workbook: the one its CODEPAGE record names where Qt converts it,
/// else the station's.
class CodePage {
public:
    explicit CodePage(int number = kGbkCodePage)
    {
        if (number == kGbkCodePage)
            return;
        const QByteArray name = ConverterName(number);
        if (QStringDecoder(name.constData()).isValid())
            name_ = name;
        else
            unknown_ = true;
    }

    QString Decode(QByteArrayView bytes) const
    {
        if (name_.isEmpty())
            return FromGbk(bytes);
        return QStringDecoder(name_.constData(), QStringConverter::Flag::Stateless).decode(bytes);
    }

    /// None when the code page cannot carry the text. Of a code page that Qt does not know, only ASCII is
    /// certain.
    std::optional<QByteArray> Encode(const QString& text) const
    {
        if (name_.isEmpty()) {
            if (unknown_ ? !IsAscii(text) : !FitsGbk(text))
                return std::nullopt;
            return ToGbk(text);
        }
        QStringEncoder encoder(name_.constData(), QStringConverter::Flag::Stateless);
        QByteArray bytes = encoder.encode(text);
        if (encoder.hasError() || Decode(bytes) != text)
            return std::nullopt;
        return bytes;
    }

private:
    static QByteArray ConverterName(int number)
    {
        // Some writers give 5.0/95 texts in UTF-16, with their length in bytes.
        if (number == kUtf16CodePage)
            return "UTF-16LE";
        if (number == kMacRomanCodePage)
            return "macintosh";
        if (number == kWesternCodePage)
            return "windows-1252";
        return "cp" + QByteArray::number(number);
    }

    static bool IsAscii(const QString& text)
    {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    }

    QByteArray name_; ///< empty for the station's code page
    bool unknown_ = false;
};

struct Globals {
    bool biff5 = false;
    CodePage codePage;
    QList<SheetEntry> sheets;
    QStringList strings;
};

/// A 97-2003 string: its length (of one or two bytes), option byte, run and extension counts, characters,
/// then the runs and the extension, which are skipped.
QString UnicodeString(Reader& reader, bool shortLength = false)
{
    const int count = shortLength ? reader.U8() : reader.U16();
    const quint8 options = reader.U8();
    const int runs = options & 0x08 ? reader.U16() : 0;
    const quint32 extension = options & 0x04 ? reader.U32() : 0;
    QString text = reader.Chars(count, options & 0x01);
    reader.Skip(qint64(runs) * 4 + extension);
    return text;
}

/// A string of a cell or sheet name in either format.
QString CellString(Reader& reader, const Globals& globals, bool shortLength = false)
{
    if (!globals.biff5)
        return UnicodeString(reader, shortLength);
    const int count = shortLength ? reader.U8() : reader.U16();
    return globals.codePage.Decode(reader.Bytes(count));
}

QList<QByteArrayView> WithContinues(Records& records, const Record& first)
{
    QList<QByteArrayView> parts{first.data};
    Record next;
    while (records.PeekId() == kContinue && records.Next(next))
        parts += next.data;
    return parts;
}

/// A whole number as digits as far as a double holds every whole number exactly; others as Excel's 15 digits.
QString NumberText(double value)
{
    constexpr double kExactWholeNumbers = 9007199254740992.0; // 2^53
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) <= kExactWholeNumbers)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

double RkValue(quint32 rk)
{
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
    default:
        return QStringLiteral("#N/A");
    }
}

bool ReadStrings(const QList<QByteArrayView>& parts, QStringList& strings)
{
    Reader reader(parts);
    reader.U32();
    const quint32 unique = reader.U32();
    // Every string takes three bytes at least, which bounds what a damaged count can ask for.
    if (!reader.Ok() || unique > reader.Remaining() / 3 + 1)
        return false;
    strings.reserve(unique);
    for (quint32 i = 0; i < unique && reader.Ok(); ++i)
        strings += UnicodeString(reader);
    return reader.Ok();
}

bool ReadGlobals(QByteArrayView stream, Globals& globals, QString& error)
{
    Records records(stream, 0);
    Record record;
    if (!records.Next(record) || record.id != kBof || record.data.size() < 4)
        return Refuse(error, kForeign);
    Reader bof(record.data);
    const quint16 version = bof.U16();
    if ((version != kVersion8 && version != kVersion5) || bof.U16() != kGlobals)
        return Refuse(error, kForeign);
    globals.biff5 = version == kVersion5;

    while (records.Next(record)) {
        Reader reader(record.data);
        switch (record.id) {
        case kEof:
            return true;
        case kFilePass:
            return Refuse(error, kEncrypted);
        case kCodePage:
            globals.codePage = CodePage(reader.U16());
            break;
        case kBoundSheet: {
            SheetEntry sheet{.offset = reader.U32(), .recordOffset = record.offset};
            reader.U8();
            sheet.type = reader.U8();
            sheet.name = CellString(reader, globals, true);
            if (!reader.Ok())
                return Refuse(error, kCorrupt);
            globals.sheets += sheet;
            break;
        }
        case kSst:
            if (!ReadStrings(WithContinues(records, record), globals.strings))
                return Refuse(error, kCorrupt);
            break;
        default:
            break;
        }
    }
    return Refuse(error, kCorrupt);
}

/// The cells of one worksheet. Only the sheet's own level counts: a chart inside it has its own BOF and EOF.
class SheetReader {
public:
    SheetReader(const Globals& globals, WorkbookSheet& sheet) : globals_(globals), sheet_(sheet) {}

    bool Read(QByteArrayView stream, quint32 offset)
    {
        Records records(stream, offset);
        Record record;
        if (!records.Next(record) || record.id != kBof)
            return false;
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
        Reader reader(record.data);
        switch (record.id) {
        case kLabel:
        case kRString: {
            const auto [row, column] = Position(reader);
            return Put(row, column, CellString(reader, globals_)) && reader.Ok();
        }
        case kLabelSst: {
            const auto [row, column] = Position(reader);
            const quint32 index = reader.U32();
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
            const quint8 value = reader.U8();
            return Put(row, column, BoolErrText(value, reader.U8())) && reader.Ok();
        }
        case kFormula:
            return ReadFormula(reader);
        case kString:
            if (pending_) {
                Reader string(WithContinues(records, record));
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
        pending_.reset();
        const auto* bytes = reinterpret_cast<const uchar*>(result.data());
        if (bytes[6] != 0xFF || bytes[7] != 0xFF)
            return Put(row, column, NumberText(std::bit_cast<double>(qFromLittleEndian<quint64>(bytes))));
        switch (bytes[0]) {
        case 0: // the text follows in a STRING record
            pending_ = {row, column};
            return Put(row, column, {});
        case 1:
        case 2:
            return Put(row, column, BoolErrText(bytes[2], bytes[0] == 2));
        default:
            return Put(row, column, {});
        }
    }

    static std::pair<int, int> Position(Reader& reader)
    {
        const int row = reader.U16();
        const int column = reader.U16();
        reader.U16(); // format
        return {row, column};
    }

    bool Put(int row, int column, const QString& text)
    {
        if (column >= kColumns)
            return false;
        if (row >= sheet_.rows.size())
            sheet_.rows.resize(row + 1);
        QStringList& cells = sheet_.rows[row];
        if (column >= cells.size())
            cells.resize(column + 1);
        cells[column] = text;
        return true;
    }

    const Globals& globals_;
    WorkbookSheet& sheet_;
    std::optional<std::pair<int, int>> pending_;
};

// ----- Writing records -----

/// Little-endian values for a new record.
class Out {
public:
    Out& U8(quint8 value)
    {
        bytes_.append(char(value));
        return *this;
    }
    Out& U16(quint16 value) { return U8(value & 0xFF).U8(value >> 8); }
    Out& U32(quint32 value) { return U16(value & 0xFFFF).U16(value >> 16); }
    Out& Raw(QByteArrayView bytes)
    {
        bytes_.append(bytes);
        return *this;
    }

    /// A 97-2003 string, one byte to a character when every character allows it.
    Out& String(const QString& text, bool shortLength = false)
    {
        if (shortLength)
            U8(quint8(text.size()));
        else
            U16(quint16(text.size()));
        const bool wide = !IsNarrow(text);
        return U8(wide).Chars(text, wide);
    }

    Out& Chars(QStringView text, bool wide)
    {
        for (QChar c : text) {
            if (wide)
                U16(c.unicode());
            else
                U8(quint8(c.unicode()));
        }
        return *this;
    }

    static bool IsNarrow(const QString& text)
    {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    }

    const QByteArray& Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

void Put(QByteArray& stream, quint16 id, QByteArrayView data)
{
    Out head;
    head.U16(id).U16(quint16(data.size()));
    stream += head.Bytes();
    stream += data;
}

void PatchU32(QByteArray& stream, qsizetype at, quint32 value)
{
    qToLittleEndian(value, stream.data() + at);
}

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

bool IsCell(quint16 id)
{
    switch (id) {
    case kLabel:
    case kLabelSst:
    case kRString:
    case kNumber:
    case kRk:
    case kBlank:
    case kBoolErr:
    case kFormula:
    case kMulRk:
    case kMulBlank:
        return true;
    default:
        return false;
    }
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
        if (!records.Next(record) || record.id != kBof)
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
        if (dropString_ && (record.id == kString || record.id == kContinue))
            return true;
        dropString_ = false;
        if (formula_ != targets_.end()) {
            if (record.id == kShrFmla || record.id == kArray || record.id == kTable)
                KeepFormula(edited);
            formula_->second.replaced.clear();
            formula_ = targets_.end();
        }

        if (record.id == kIndex || record.id == kDbCell)
            return true; // their offsets would be wrong; Excel does without them
        if (!IsCell(record.id)) {
            Note(record, edited.size());
            edited += whole;
            if (record.id == kRow || record.id == kDimensions)
                cellTableEnd_ = edited.size();
            return true;
        }
        if (record.data.size() < 6 || !EditCell(record, whole, edited))
            return Refuse(error, kCorrupt);
        cellTableEnd_ = edited.size();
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
        if (record.id == kFormula && !wasWritten) {
            dropString_ = true;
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

// ----- A new workbook -----

constexpr quint16 kStyleFormat = 0xFFF5;  // locked, a style, no parent
constexpr quint16 kTextFormatNumber = 49; // the built-in "@"
constexpr quint16 kTextCellFormat = 16;   // the first cell format after the sixteen styles

QByteArray FormatRecord(quint16 options, quint16 number, quint8 used)
{
    Out xf;
    xf.U16(0).U16(number).U16(options).U8(0x20).U8(0).U8(0).U8(used).U32(0).U32(0).U16(0x20C0);
    return xf.Bytes();
}

/// The shared strings in records of at most kMaxRecord bytes. A string that does not fit goes on in a
/// CONTINUE record, which repeats its option byte; its header is never split.
void PutStrings(QByteArray& stream, const QStringList& strings)
{
    Out header;
    header.U32(quint32(strings.size())).U32(quint32(strings.size()));
    QByteArray data = header.Bytes();
    quint16 id = kSst;
    const auto flush = [&] {
        Put(stream, id, data);
        data.clear();
        id = kContinue;
    };
    for (const QString& text : strings) {
        const bool wide = !Out::IsNarrow(text);
        const int width = wide ? 2 : 1;
        if (data.size() + 3 + width > kMaxRecord)
            flush();
        Out head;
        head.U16(quint16(text.size())).U8(wide);
        data += head.Bytes();
        for (qsizetype done = 0; done < text.size();) {
            if (data.size() + width > kMaxRecord) {
                flush();
                data += char(wide);
            }
            const qsizetype here =
                std::min<qsizetype>(text.size() - done, (kMaxRecord - data.size()) / width);
            data += Out().Chars(QStringView(text).sliced(done, here), wide).Bytes();
            done += here;
        }
    }
    flush();
}

/// The BOF of Excel 97 itself: its build and year, and the oldest version that reads the file.
void PutBof(QByteArray& stream, quint16 type)
{
    Put(stream, kBof,
        Out().U16(kVersion8).U16(type).U16(0x0DBB).U16(0x07CC).U32(0x000100C1).U32(0x0406).Bytes());
}

QByteArray GlobalsRecords(const QStringList& strings, const QString& sheetName, qsizetype& sheetOffsetAt)
{
    QByteArray stream;
    PutBof(stream, kGlobals);
    Put(stream, kCodePage, Out().U16(1200).Bytes()); // UTF-16
    Put(stream, kWindow1,
        Out().U16(0).U16(0).U16(0x4000).U16(0x2000).U16(0x38).U16(0).U16(0).U16(1).U16(600).Bytes());
    for (int i = 0; i < 5; ++i) { // Excel leaves out the fifth font's number, so four come before it
        Out font;
        font.U16(240).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0).U8(2).U8(134).U8(0).String(
            QStringLiteral("宋体"), true);
        Put(stream, kFont, font.Bytes());
    }
    for (int i = 0; i < 16; ++i)
        Put(stream, kXf, FormatRecord(kStyleFormat, 0, i == 0 ? 0 : 0xF4));
    Put(stream, kXf, FormatRecord(0x0001, kTextFormatNumber, 0x04)); // locked, of the style Normal, text
    Put(stream, kStyle, Out().U16(0x8000).U8(0).U8(0xFF).Bytes());   // the style "Normal"
    sheetOffsetAt = stream.size() + 4;
    Put(stream, kBoundSheet, Out().U32(0).U8(0).U8(kWorksheet).String(sheetName.left(31), true).Bytes());
    PutStrings(stream, strings);
    Put(stream, kEof, {});
    return stream;
}

} // namespace

std::optional<Workbook> Read(QByteArrayView stream, QString& error)
{
    Globals globals;
    if (!ReadGlobals(stream, globals, error))
        return std::nullopt;
    Workbook workbook;
    for (const SheetEntry& entry : std::as_const(globals.sheets)) {
        if (entry.type != kWorksheet)
            continue;
        WorkbookSheet sheet{.name = entry.name};
        if (!SheetReader(globals, sheet).Read(stream, entry.offset)) {
            Refuse(error, kCorrupt);
            return std::nullopt;
        }
        workbook.sheets += std::move(sheet);
    }
    return workbook;
}

namespace {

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
    Globals globals;
    if (!ReadGlobals(stream, globals, error))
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

std::optional<QByteArray> Write(const WorkbookSheet& sheet, const QList<int>& widths, QString& error)
{
    const char* const tooLarge = "超出工作表的行数或列数";
    if (sheet.rows.size() > kRows || widths.size() > kColumns) {
        Refuse(error, tooLarge);
        return std::nullopt;
    }
    QStringList strings;
    QHash<QString, quint32> numbers;
    for (const QStringList& cells : sheet.rows) {
        if (cells.size() > kColumns) {
            Refuse(error, tooLarge);
            return std::nullopt;
        }
        for (const QString& text : cells)
            if (!text.isEmpty() && !numbers.contains(text)) {
                numbers.insert(text, quint32(strings.size()));
                strings += text.left(32767);
            }
    }

    qsizetype sheetOffsetAt = 0;
    QByteArray stream = GlobalsRecords(strings, sheet.name, sheetOffsetAt);
    PatchU32(stream, sheetOffsetAt, quint32(stream.size()));

    PutBof(stream, kSheetStream);
    Put(stream, kDefColWidth, Out().U16(8).Bytes());
    for (qsizetype column = 0; column < widths.size(); ++column)
        if (widths[column] > 0)
            Put(stream, kColInfo,
                Out()
                    .U16(quint16(column))
                    .U16(quint16(column))
                    .U16(quint16(std::min(widths[column], 255) * 256))
                    .U16(kTextCellFormat)
                    .U16(0)
                    .U16(0)
                    .Bytes());
    qsizetype columns = 0;
    for (const QStringList& cells : sheet.rows)
        columns = std::max(columns, cells.size());
    Put(stream, kDimensions,
        Out().U32(0).U32(quint32(sheet.rows.size())).U16(0).U16(quint16(columns)).U16(0).Bytes());
    for (qsizetype row = 0; row < sheet.rows.size(); ++row)
        for (qsizetype column = 0; column < sheet.rows[row].size(); ++column) {
            const QString& text = sheet.rows[row][column];
            Out cell;
            cell.U16(quint16(row)).U16(quint16(column)).U16(kTextCellFormat);
            if (text.isEmpty())
                Put(stream, kBlank, cell.Bytes());
            else
                Put(stream, kLabelSst, cell.U32(numbers.value(text)).Bytes());
        }
    Put(stream, kWindow2,
        Out().U16(0x06B6).U16(0).U16(0).U16(64).U16(0).U16(0).U16(0).U32(0).Bytes()); // grid, headers,
                                                                                      // selected
    Put(stream, kEof, {});
    return stream;
}

} // namespace biff

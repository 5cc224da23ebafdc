#pragma once

#include "formats/Gbk.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <optional>

// The records of a workbook stream as the reader, the editor and the writer of workbooks share them.

namespace biff::records {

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

inline bool Refuse(QString& error, const char* reason)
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
/// and leaves the reader failed. The reads within one record are the common case, inline and without a copy.
class Reader {
public:
    explicit Reader(QByteArrayView data) : here_(data) {}
    explicit Reader(QList<QByteArrayView> parts) : following_(std::move(parts))
    {
        if (!following_.isEmpty())
            here_ = following_[next_++];
    }

    bool Ok() const { return ok_; }

    /// Where the next byte stands in the stream that the parts were taken from.
    qsizetype Position(QByteArrayView stream) const { return here_.data() + position_ - stream.data(); }

    quint8 U8()
    {
        if (position_ < here_.size() || Available()) [[likely]]
            return quint8(here_[position_++]);
        return Fail();
    }
    quint16 U16() { return Fixed<quint16>(); }
    quint32 U32() { return Fixed<quint32>(); }
    double F64() { return std::bit_cast<double>(Fixed<quint64>()); }

    void Skip(qint64 count)
    {
        while (count > 0 && Available()) {
            const qint64 step = std::min<qint64>(count, here_.size() - position_);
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
        // Most strings lie within their record.
        if (count > 0 && here_.size() - position_ >= qsizetype(count) * (wide ? 2 : 1)) {
            const char* const at = here_.data() + position_;
            position_ += qsizetype(count) * (wide ? 2 : 1);
            if (!wide)
                return QString::fromLatin1(at, count);
            QString text(count, Qt::Uninitialized);
            qFromLittleEndian<quint16>(at, count, text.data());
            return text;
        }
        QString text;
        text.reserve(count); // at most 65535
        while (count > 0 && ok_) {
            if (position_ >= here_.size()) {
                if (next_ >= following_.size()) {
                    Fail();
                    return {};
                }
                here_ = following_[next_++];
                position_ = 0;
                wide = U8() & 1;
            }
            const QByteArrayView rest = here_.sliced(position_);
            const int here = int(std::min<qsizetype>(count, wide ? rest.size() / 2 : rest.size()));
            if (wide) {
                const qsizetype at = text.size();
                text.resize(at + here);
                qFromLittleEndian<quint16>(rest.data(), here, text.data() + at);
            } else {
                text += QLatin1StringView(rest.data(), here);
            }
            // A lone byte left at the end of a record cannot begin a character.
            position_ = here == 0 ? here_.size() : position_ + (wide ? 2 * here : here);
            count -= here;
        }
        return text;
    }

    /// Bytes that may go on in the CONTINUE records that follow, as 5.0/95 texts of other writers do.
    QByteArray Gather(qsizetype count)
    {
        QByteArray bytes;
        while (count > 0 && Available()) {
            const qsizetype here = std::min(count, here_.size() - position_);
            bytes += here_.sliced(position_, here);
            position_ += here;
            count -= here;
        }
        if (count > 0)
            Fail();
        return bytes;
    }

    QByteArrayView Bytes(int count)
    {
        if (count == 0 && ok_)
            return {};
        if (!Available() || here_.size() - position_ < count) {
            Fail();
            return {};
        }
        const QByteArrayView bytes = here_.sliced(position_, count);
        position_ += count;
        return bytes;
    }

    qsizetype Remaining() const
    {
        qsizetype remaining = here_.size() - position_;
        for (qsizetype i = next_; i < following_.size(); ++i)
            remaining += following_[i].size();
        return remaining;
    }

private:
    template <class T>
    T Fixed()
    {
        if (position_ + qsizetype(sizeof(T)) <= here_.size()) [[likely]] {
            const T value = qFromLittleEndian<T>(here_.data() + position_);
            position_ += sizeof(T);
            return value;
        }
        // Across the end of a record, byte by byte.
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value |= T(U8()) << (8 * i);
        return value;
    }

    bool Available()
    {
        while (ok_ && position_ >= here_.size() && next_ < following_.size()) {
            here_ = following_[next_++];
            position_ = 0;
        }
        return ok_ && position_ < here_.size();
    }

    /// Nothing more can be read once a read failed.
    quint8 Fail()
    {
        ok_ = false;
        here_ = {};
        position_ = 0;
        next_ = following_.size();
        return 0;
    }

    QByteArrayView here_; ///< the record being read
    qsizetype position_ = 0;
    QList<QByteArrayView> following_; ///< the records of all parts, of which here_ is the one before next_
    qsizetype next_ = 0;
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
    /// Where each shared string lies in the stream, kept only when asked for.
    bool keepPlaces = false;
    QList<std::pair<qsizetype, qsizetype>> stringPlaces;
};

/// Whether a record holds cells of a row: one cell, or a run of them.
inline bool IsCellRecord(quint16 id)
{
    switch (id) {
    case kLabel:
    case kLabelSst:
    case kRString:
    case kNumber:
    case kRk:
    case kMulRk:
    case kBlank:
    case kMulBlank:
    case kBoolErr:
    case kFormula:
        return true;
    default:
        return false;
    }
}

/// Whether a BOF record begins a worksheet, as a sheet entry must name one: the globals' own BOF or a
/// chart's read as a worksheet would be marked into what is not one.
inline bool BeginsWorksheet(const Record& record)
{
    return record.id == kBof && record.data.size() >= 4 &&
           qFromLittleEndian<quint16>(record.data.data() + 2) == kSheetStream;
}

/// A 97-2003 string: its length (of one or two bytes), option byte, run and extension counts, characters,
/// then the runs and the extension, which are skipped.
QString UnicodeString(Reader& reader, bool shortLength = false);
/// A string of a cell or sheet name in either format.
QString CellString(Reader& reader, const Globals& globals, bool shortLength = false);
/// The data of a record and of the CONTINUE records that follow it.
QList<QByteArrayView> WithContinues(Records& records, const Record& first);
/// The workbook globals up to their EOF: format, code page, sheets and shared strings.
bool ReadGlobals(QByteArrayView stream, Globals& globals, QString& error);

// Writing records.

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

void Put(QByteArray& stream, quint16 id, QByteArrayView data);
void PatchU32(QByteArray& stream, qsizetype at, quint32 value);

} // namespace biff::records

/*
 * Turns packets and channel messages into big-endian bytes and back. Writer appends values to a
 * byte array, and Reader takes them off in the same order, so each Encode and its Decode must list
 * the same values in the same sequence. A read that fails spoils the Reader for good, which lets
 * the decoders read on and ask IsGood() at the end. A channel message carries its body as plain
 * bytes and closes with a checksum over all that precedes it. Pack and Unpack convert between
 * variants and the text or raw bytes of a cell.
 */
#include "standin/counter/Packet.h"

#include "formats/Gbk.h"
#include "formats/Text.h"

#include <QtEndian>

#include <numeric>
#include <type_traits>

namespace standin {
namespace {

constexpr quint32 kPacketMark = 0x42495A32;
constexpr qsizetype kChecksumSize = sizeof(quint32);
constexpr quint32 kNullLength = 0xFFFFFFFF;

// FNV-1a in 32 bits: xor the byte in, then multiply, with unsigned wrap-around. The cast to quint8
// matters where char is signed, since a byte from 0x80 up would otherwise be sign-extended and
// change the upper bits of the sum.
quint32 Checksum(QByteArrayView bytes)
{
    return std::accumulate(bytes.begin(), bytes.end(), quint32{2166136261}, [](quint32 sum, char byte) {
        return (sum ^ static_cast<quint8>(byte)) * 16777619;
    });
}

/// Writes what QDataStream would write, big-endian, without its per-value cost: answers carry thousands of
/// cells.
class Writer {
public:
    explicit Writer(QByteArray& bytes) : bytes_(bytes) {}

    Writer& operator<<(quint32 value)
    {
        // The old size is where the value goes, so it is taken before the array grows. The value 2
        // appends 00 00 00 02.
        const qsizetype at = bytes_.size();
        bytes_.resize(at + qsizetype{sizeof value});
        qToBigEndian(value, bytes_.data() + at);
        return *this;
    }
    Writer& operator<<(qint32 value) { return *this << static_cast<quint32>(value); }
    Writer& operator<<(qint8 value)
    {
        bytes_.append(static_cast<char>(value));
        return *this;
    }
    Writer& operator<<(bool value) { return *this << static_cast<qint8>(value ? 1 : 0); }
    /// A null array is written as the length 0xFFFFFFFF, an empty one as 0.
    Writer& operator<<(const QByteArray& value)
    {
        *this << (value.isNull() ? kNullLength : static_cast<quint32>(value.size()));
        bytes_.append(value);
        return *this;
    }

private:
    QByteArray& bytes_;
};

/// Reads what `Writer` wrote. A read past the end leaves zeros and makes the reader bad for good.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}

    bool IsGood() const { return good_; }

    // Gives a zero, false or null value once the reader is bad, so a result means something only
    // while IsGood() holds. A bool is one byte, and any value but 0 counts as true.
    template <class Value>
    Value Read()
    {
        if constexpr (std::is_same_v<Value, bool>) {
            return Read<qint8>() != 0;
        } else if constexpr (std::is_same_v<Value, QByteArray>) {
            const auto length = Read<quint32>();
            if (length == kNullLength)
                return {};
            const QByteArrayView bytes = Take(length);
            return good_ ? bytes.toByteArray() : QByteArray();
        } else {
            const QByteArrayView bytes = Take(sizeof(Value));
            return good_ ? qFromBigEndian<Value>(bytes.data()) : Value{};
        }
    }

private:
    QByteArrayView Take(quint64 size)
    {
        // Compared with what remains, in unsigned 64 bits, so that a huge length cannot overflow a
        // sum with at_. With 10 bytes and at_ at 6, a request for 5 exceeds the remaining 4: the
        // reader turns bad and at_ stays at 6.
        if (!good_ || size > quint64(bytes_.size() - at_)) {
            good_ = false;
            return {};
        }
        const QByteArrayView taken = bytes_.sliced(at_, static_cast<qsizetype>(size));
        at_ += static_cast<qsizetype>(size);
        return taken;
    }

    // A view, not a copy: the bytes must outlive the reader.
    QByteArrayView bytes_;
    qsizetype at_ = 0;
    bool good_ = true;
};

} // namespace

QString PacketField::TypeText() const
{
    return type == Integer ? CharText(type) : CharText(type) + QString::number(size);
}

PacketField::Cell PacketField::Pack(const QVariant& value) const
{
    // No value stays distinct from an empty string: it becomes a cell without content, which
    // Unpack turns back into an invalid variant.
    if (!value.isValid())
        return std::nullopt;
    if (type == Raw)
        return value.toByteArray().left(size);
    // Here size counts decimals: with size 2, 3.14159 becomes "3.14".
    if (type == Float)
        return QByteArray::number(value.toDouble(), 'f', size);
    const QString text = value.toString();
    // Blank text counts as 0, so it never reaches StrToInt.
    if (type == Integer)
        return QByteArray::number(IsBlank(text) ? 0 : StrToInt(text));
    return ToGbk(GbkLeft(text, size));
}

QVariant PacketField::Unpack(const Cell& cell) const
{
    if (!cell)
        return {};
    switch (type) {
    case Integer:
        return cell->toInt();
    case Float:
        return cell->toDouble();
    case Raw:
        return *cell;
    // Takes strings, and also any type letter other than I, F and R, since Decode stores the type
    // byte as it comes.
    default:
        return FromGbk(*cell);
    }
}

QByteArray Packet::Encode() const
{
    QByteArray bytes;
    Writer out(bytes);
    out << kPacketMark << static_cast<qint32>(returnCode) << static_cast<qint32>(fields.size())
        << static_cast<qint32>(rows.size());
    for (const PacketField& field : fields)
        out << ToGbk(field.name) << static_cast<qint8>(field.type) << static_cast<qint32>(field.size);
    // The number of cells in a row is not written. Decode takes it from the number of fields, so
    // every row must hold exactly one cell per field. A cell "AB" goes out as 01, 00 00 00 02, 41
    // 42; a cell without a value is the single byte 00.
    for (const auto& row : rows) {
        for (const PacketField::Cell& cell : row) {
            out << cell.has_value();
            if (cell)
                out << *cell;
        }
    }
    return bytes;
}

std::optional<Packet> Packet::Decode(const QByteArray& bytes)
{
    Reader in(bytes);
    if (in.Read<quint32>() != kPacketMark)
        return std::nullopt;

    Packet packet{.returnCode = in.Read<qint32>()};
    const auto fieldCount = in.Read<qint32>();
    const auto rowCount = in.Read<qint32>();
    // A field takes at least 9 bytes (name length 4, type 1, size 4) and a cell at least 1, so a
    // larger count cannot be genuine where there are fields. It is refused before the loops make
    // any entries.
    if (fieldCount > bytes.size() || rowCount > bytes.size())
        return std::nullopt;
    while (packet.fields.size() < fieldCount && in.IsGood()) {
        PacketField& field = packet.fields.emplace_back();
        field.name = FromGbk(in.Read<QByteArray>());
        field.type = static_cast<PacketField::Type>(in.Read<qint8>());
        field.size = in.Read<qint32>();
    }
    while (packet.rows.size() < rowCount && in.IsGood()) {
        // The new row starts with one empty cell per field, and a cell whose flag is false is left
        // that way.
        for (PacketField::Cell& cell : packet.rows.emplace_back(packet.fields.size())) {
            if (in.Read<bool>())
                cell = in.Read<QByteArray>();
        }
    }
    return in.IsGood() ? std::optional(std::move(packet)) : std::nullopt;
}

QByteArray ChannelMessage::Encode() const
{
    QByteArray bytes;
    Writer out(bytes);
    out << qint32{functionNo} << qint32{branchNo} << qint32{sysNode} << qint32{timeout} << qint32{returnCode}
        << ToGbk(destination) << body;
    // The sum is computed before the operator appends it, so it covers the content and not itself.
    out << Checksum(bytes);
    return bytes;
}

std::optional<ChannelMessage> ChannelMessage::Decode(QByteArrayView bytes)
{
    // The content must have at least one byte, and the size is checked before chopped(), which
    // needs four bytes to cut off.
    if (bytes.size() <= kChecksumSize)
        return std::nullopt;
    const QByteArrayView content = bytes.chopped(kChecksumSize);
    // content is a view into bytes, so its end is the first byte of the checksum that follows.
    if (qFromBigEndian<quint32>(content.end()) != Checksum(content))
        return std::nullopt;

    Reader in(content);
    ChannelMessage message;
    message.functionNo = in.Read<qint32>();
    message.branchNo = in.Read<qint32>();
    message.sysNode = in.Read<qint32>();
    message.timeout = in.Read<qint32>();
    message.returnCode = in.Read<qint32>();
    message.destination = FromGbk(in.Read<QByteArray>());
    message.body = in.Read<QByteArray>();
    return in.IsGood() ? std::optional(message) : std::nullopt;
}

} // namespace standin

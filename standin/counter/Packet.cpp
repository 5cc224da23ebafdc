#include "standin/counter/Packet.h"

#include "platform/Gbk.h"
#include "platform/Text.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <numeric>

namespace standin {
namespace {

constexpr quint32 kPacketMark = 0x42495A32;
constexpr qsizetype kChecksumSize = sizeof(quint32);

quint32 Checksum(QByteArrayView bytes)
{
    return std::accumulate(bytes.begin(), bytes.end(), quint32{2166136261}, [](quint32 sum, char byte) {
        return (sum ^ static_cast<quint8>(byte)) * 16777619;
    });
}

template <class Value>
Value Read(QDataStream& stream)
{
    Value value{};
    stream >> value;
    return value;
}

bool IsGood(const QDataStream& stream)
{
    return stream.status() == QDataStream::Ok;
}

} // namespace

QString PacketField::TypeText() const
{
    return type == Integer ? CharText(type) : CharText(type) + QString::number(size);
}

PacketField::Cell PacketField::Pack(const QVariant& value) const
{
    if (!value.isValid())
        return std::nullopt;
    if (type == Raw)
        return value.toByteArray().left(size);
    if (type == Float)
        return QByteArray::number(value.toDouble(), 'f', size);
    const QString text = value.toString();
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
    default:
        return FromGbk(*cell);
    }
}

QByteArray Packet::Encode() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kPacketMark << returnCode << static_cast<qint32>(fields.size())
        << static_cast<qint32>(rows.size());
    for (const PacketField& field : fields)
        out << ToGbk(field.name) << static_cast<qint8>(field.type) << field.size;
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
    QDataStream in(bytes);
    if (Read<quint32>(in) != kPacketMark)
        return std::nullopt;

    Packet packet{.returnCode = Read<qint32>(in)};
    const auto fieldCount = Read<qint32>(in);
    const auto rowCount = Read<qint32>(in);
    if (rowCount > bytes.size())
        return std::nullopt;
    while (packet.fields.size() < fieldCount && IsGood(in)) {
        packet.fields.append({FromGbk(Read<QByteArray>(in)), static_cast<PacketField::Type>(Read<qint8>(in)),
                              Read<qint32>(in)});
    }
    while (packet.rows.size() < rowCount && IsGood(in)) {
        for (PacketField::Cell& cell : packet.rows.emplace_back(packet.fields.size())) {
            if (Read<bool>(in))
                cell = Read<QByteArray>(in);
        }
    }
    return IsGood(in) ? std::optional(std::move(packet)) : std::nullopt;
}

QByteArray ChannelMessage::Encode() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << functionNo << branchNo << sysNode << timeout << returnCode << ToGbk(destination) << body;
    out << Checksum(bytes);
    return bytes;
}

std::optional<ChannelMessage> ChannelMessage::Decode(QByteArrayView bytes)
{
    if (bytes.size() <= kChecksumSize)
        return std::nullopt;
    const QByteArrayView content = bytes.chopped(kChecksumSize);
    if (qFromBigEndian<quint32>(content.end()) != Checksum(content))
        return std::nullopt;

    QDataStream in(QByteArray::fromRawData(content.data(), content.size()));
    ChannelMessage message;
    in >> message.functionNo >> message.branchNo >> message.sysNode >> message.timeout >> message.returnCode;
    message.destination = FromGbk(Read<QByteArray>(in));
    in >> message.body;
    return IsGood(in) ? std::optional(message) : std::nullopt;
}

} // namespace standin

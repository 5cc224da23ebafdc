#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The wire formats between the stand-in desktop and the stand-in counter.

namespace standin {

struct PacketField {
    enum Type : char { Integer = 'I', Float = 'F', String = 'S', Raw = 'R' };

    /// GBK text, or the bytes of a raw field; nothing for a field without a value.
    using Cell = std::optional<QByteArray>;

    QString name;
    Type type = String;
    int size = 0; ///< the width of a string or raw field, the scale of a float

    /// "I", "F2", "S18" or "R10250".
    QString TypeText() const;
    /// Cuts a string to the width. Raises when a number field is given something else.
    Cell Pack(const QVariant& value) const;
    QVariant Unpack(const Cell& cell) const;
};

/// A request, which has one row, or an answer.
struct Packet {
    static std::optional<Packet> Decode(const QByteArray& bytes);
    QByteArray Encode() const;

    int returnCode = 0;
    QList<PacketField> fields;
    QList<QList<PacketField::Cell>> rows;
};

/// A packet with its address. A checksum tells a message from garbage.
struct ChannelMessage {
    static std::optional<ChannelMessage> Decode(QByteArrayView bytes);
    QByteArray Encode() const;

    int functionNo = 0;
    int branchNo = 0;
    int sysNode = 0;
    int timeout = 0;
    int returnCode = 0;
    QString destination;
    QByteArray body;
};

} // namespace standin

/*
 * Checks how values are packed into typed fields, how packets and the messages around them survive
 * encoding, and how the answer reader gives the values back. Sample builds one row with every kind
 * of field, and the wire test and the reader test both start from it. Damaged or shortened bytes
 * must be refused as a whole, never read in part.
 */
#include "support/Testing.h"

#include "contract/Channel.h"
#include "formats/Errors.h"
#include "formats/Gbk.h"
#include "standin/counter/Packet.h"
#include "standin/desktop/ObjectPool.h"

using standin::ChannelMessage;
using standin::Packet;
using standin::PacketField;

namespace {

/// A one-row packet of every kind of field. 珅, 東, 億 and 誠 end in the bytes of '|' and '\'.
Packet Sample()
{
    // The client name fills its 12 bytes exactly: five characters of two bytes and two of one. The
    // photo needs its length given, because its first byte is zero and would end a plain string.
    const QList<std::pair<PacketField, QVariant>> fields = {
        {{"op_branch_no", PacketField::Integer}, 8},
        {{"amount", PacketField::Float, 2}, 1234.567},
        {{"client_name", PacketField::String, 12}, "王珅東億誠|\\"},
        {{"photo", PacketField::Raw, 10250}, QByteArray("\0\xFF|\\", 4)},
        {{"remark", PacketField::String, 20}, QVariant()},
    };
    Packet packet{.returnCode = 7};
    auto& row = packet.rows.emplace_back();
    for (const auto& [field, value] : fields) {
        packet.fields.append(field);
        row.append(field.Pack(value));
    }
    return packet;
}

TEST(Packet, StringsAreCutToTheirWidthInGbkBytesBetweenCharacters)
{
    // 王珅x takes 2 + 2 + 1 bytes. A width of 3 would split 珅, so only 王 is left, and a width of 1
    // leaves nothing of 王.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"王珅x", 3, "王"}, {"王珅x", 4, "王珅"}, {"王珅x", 5, "王珅x"},
        {"abc", 2, "ab"},   {"王", 1, ""},        {"", 4, ""},
    };
    for (const auto& [text, width, packed] : cases) {
        const PacketField::Cell cell = PacketField{"name", PacketField::String, width}.Pack(text);
        EXPECT_EQ(FromGbk(cell.value()), packed) << text << " in " << width;
    }
}

TEST(Packet, NumbersArePackedOrRefused)
{
    const PacketField integer{"n", PacketField::Integer};
    EXPECT_EQ(integer.Pack(" 42"), "42");
    // Empty text packs as 0, while a null value stays a null cell, as the last check shows.
    EXPECT_EQ(integer.Pack(""), "0");
    EXPECT_THROW(integer.Pack("4x"), Error);
    EXPECT_EQ((PacketField{"f", PacketField::Float, 2}.Pack(3.14159)), "3.14");
    EXPECT_EQ(integer.Pack(QVariant()), std::nullopt);
}

TEST(Packet, SurvivesTheWireWholeAndFailsWhenCutShort)
{
    const Packet sample = Sample();
    const ChannelMessage message{.functionNo = 143011,
                                 .branchNo = 8,
                                 .sysNode = 1,
                                 .timeout = 6000,
                                 .destination = "柜台",
                                 .body = sample.Encode()};
    const QByteArray bytes = message.Encode();

    const ChannelMessage received = ChannelMessage::Decode(bytes).value();
    EXPECT_EQ(received.destination, "柜台");
    EXPECT_EQ(received.timeout, 6000);
    const Packet decoded = Packet::Decode(received.body).value();
    EXPECT_EQ(decoded.returnCode, 7);
    ASSERT_EQ(decoded.fields.size(), 5);
    EXPECT_EQ(decoded.fields[3].TypeText(), "R10250");
    EXPECT_EQ(decoded.rows, sample.rows);
    EXPECT_EQ(decoded.fields[2].Unpack(decoded.rows[0][2]).toString(), "王珅東億誠|\\");

    // Each beginning of the message is tried, from no bytes up to one byte less than the whole.
    for (qsizetype length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(ChannelMessage::Decode(bytes.left(length))) << length;
    for (qsizetype length = 0; length < message.body.size(); ++length)
        EXPECT_FALSE(Packet::Decode(message.body.left(length))) << length;
    QByteArray flipped = bytes;
    // The length stays right and only one bit changes, so Decode has to notice more than missing
    // bytes.
    flipped[20] = static_cast<char>(flipped[20] ^ 1);
    EXPECT_FALSE(ChannelMessage::Decode(flipped));
}

TEST(Packet, TheAnswerReaderKeepsItsOwnCopyAndRefusesFieldsItLacks)
{
    standin::ObjectPool pool;
    auto* reader = dynamic_cast<TBiz2Unpacker*>(pool.GetObject(TBiz2Unpacker::kName));
    QByteArray bytes = Sample().Encode();
    ASSERT_TRUE(reader->Open(bytes.constData(), static_cast<int>(bytes.size())));
    // The caller's buffer is wiped after Open; the values below can only come from the reader's
    // own copy.
    bytes.fill('\0');

    EXPECT_EQ(reader->GetRecordCount(), 1);
    EXPECT_EQ(reader->Field("client_name").GetValue().toString(), "王珅東億誠|\\");
    EXPECT_EQ(reader->Field(0).GetValue(), 8);
    EXPECT_EQ(reader->Field("remark").GetValue(), QVariant());
    EXPECT_THROW(reader->Field("client_id"), Error);
    // The sample has five fields, so 4 is the last index.
    EXPECT_THROW(reader->Field(5), Error);
    reader->Next();
    EXPECT_TRUE(reader->Eof());
    // Past the last row a known field gives a null value, whereas an unknown one throws.
    EXPECT_EQ(reader->Field("op_branch_no").GetValue(), QVariant());

    EXPECT_FALSE(reader->Open("garbage", 7));
    // A failed Open also drops the packet that was open before.
    EXPECT_EQ(reader->GetRecordCount(), 0);
    EXPECT_THROW(reader->Field("op_branch_no"), Error);
    pool.ReturnObject(reader);
    // The pool counts an object as lent until it is returned.
    EXPECT_EQ(pool.LentCount(), 0);
}

} // namespace

/*
 * Sends encoded requests straight to a counter on a station in a temporary folder and checks the
 * decoded answers and what stays in its database. Serve registers one function that records a row
 * and one that records a row and then refuses. Ask packs the request and decodes the answer, and
 * Text picks a value out of it. Tests of a restart destroy one counter and build another on the
 * same station.
 */
#include "support/Testing.h"

#include "formats/Gbk.h"
#include "standin/counter/Counter.h"
#include "standin/desktop/Station.h"

#include <QTemporaryDir>

using namespace standin;
using testing::ElementsAre;

namespace {

constexpr int kRecord = 149001;
constexpr int kRecordThenRefuse = 149002;

class CentralCounter : public testing::Test {
protected:
    static void Serve(Counter& counter)
    {
        counter.Serve({{kRecord, "INSERT INTO operator_log (client_id) VALUES (:client_id)"}});
        // The row is already inserted when the refusal is thrown, so the counter has to undo it.
        counter.Serve(kRecordThenRefuse, [](Call& call) -> Table {
            call.Run("INSERT INTO operator_log (client_id) VALUES (:client_id)");
            throw Refusal{149099, "拒绝"};
        });
    }

    /// The answer to a request of these string fields.
    static Packet Ask(Counter& counter, int functionNo, const QList<std::pair<QString, QString>>& values)
    {
        Packet request;
        auto& row = request.rows.emplace_back();
        for (const auto& [name, value] : values) {
            request.fields.append({name, PacketField::String, 18});
            // Pack belongs to the field just added, so the field has to be appended first.
            row.append(request.fields.last().Pack(value));
        }
        const ChannelMessage answer = counter.Handle({.functionNo = functionNo, .body = request.Encode()});
        Packet packet = Packet::Decode(answer.body).value();
        // The return code travels both in the message and in the packet, and the two must agree.
        EXPECT_EQ(packet.returnCode, answer.returnCode);
        return packet;
    }

    static QString Text(const Packet& answer, const QString& name)
    {
        for (qsizetype i = 0; i < answer.fields.size(); ++i) {
            if (answer.fields[i].name == name)
                return answer.fields[i].Unpack(answer.rows.value(0).value(i)).toString();
        }
        // This marks a field that the answer lacks. A field without a row goes through Unpack as a
        // default cell instead.
        return "(none)";
    }

    const QTemporaryDir folder;
    // Members are initialised in their order, so the folder exists before the station is prepared
    // in it.
    const QString station = PrepareStation(folder.path());
};

TEST_F(CentralCounter, AnswersAnUnknownFunctionWithAClearError)
{
    Counter counter(station);
    Serve(counter);
    const Packet answer = Ask(counter, 999999, {{"client_id", "80001"}});
    EXPECT_EQ(answer.returnCode, 100002);
    EXPECT_EQ(Text(answer, "error_no"), "100002");
    EXPECT_EQ(Text(answer, "error_info"), "柜台不提供功能999999");
    EXPECT_EQ(Text(answer, "error_pathinfo"), "F999999()");

    // A body that is no packet gets its own error code, although the function is known.
    const ChannelMessage garbage = counter.Handle({.functionNo = kRecord, .body = "garbage"});
    EXPECT_EQ(garbage.returnCode, 100001);
}

TEST_F(CentralCounter, KeepsWhatItRecordedAcrossARestartButNothingOfARefusalOrAPreCheck)
{
    {
        Counter counter(station);
        Serve(counter);
        EXPECT_EQ(Ask(counter, kRecord, {{"client_id", "80001"}}).returnCode, 0);
        EXPECT_EQ(Ask(counter, kRecordThenRefuse, {{"client_id", "80002"}}).returnCode, 149099);
        // With this audit_action the request succeeds, yet its row must not be kept.
        EXPECT_EQ(Ask(counter, kRecord, {{"client_id", "80003"}, {"audit_action", "4"}}).returnCode, 0);
    }
    // The first counter is gone by the end of the block, so the row can only come from the
    // station's files.
    Counter restarted(station);
    EXPECT_THAT(restarted.Data().Column("SELECT client_id FROM operator_log"), ElementsAre("80001"));
}

TEST_F(CentralCounter, ItsBusinessDateIsTodayAfterARestart)
{
    {
        Counter yesterday(station);
        // The old date is stored in the database; the next counter has to replace it when it
        // starts.
        yesterday.Data().Run("UPDATE sys_args SET init_date = 20200101");
    }
    Counter counter(station);
    EXPECT_EQ(Text(Ask(counter, 110002, {}), "init_date"), QDate::currentDate().toString("yyyyMMdd"));
}

TEST_F(CentralCounter, StoresPasswordsSaltedAndHashed)
{
    Counter counter(station);
    const QStringList stored = counter.Data().Column("SELECT password FROM supervisors");
    ASSERT_FALSE(stored.isEmpty());
    for (const QString& password : stored) {
        EXPECT_FALSE(password.contains("888888"));
        // MatchesRegex tests the whole text: a salt, a dollar sign and 64 hex digits.
        EXPECT_THAT(password.toStdString(), testing::MatchesRegex("[0-9a-z]+\\$[0-9a-f]{64}"));
    }
    EXPECT_TRUE(MatchesPassword(stored[0], "888888"));
    EXPECT_FALSE(MatchesPassword(stored[0], "888889"));
}

} // namespace

/*
 * Sends requests through a traced connection and checks the JSON lines that the trace file gets:
 * one for each request that reaches the counter, with its fields and its result, but with
 * passwords masked and raw data left out.
 */
#include "support/Desk.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int kEcho = 143011;

class Trace : public FormTest {
protected:
    Trace()
    {
        desktop.CentralCounter().Serve({{kEcho, "SELECT :client_id AS client_id"}});
        // The member file is declared in this class, so it is already set when the constructor's
        // body runs.
        desktop.Connection().TraceTo(file);
    }

    QList<QByteArray> Lines() const { return ReadFile(file).split('\n'); }

    const QString file = StationFile("trace.jsonl");
};

TEST_F(Trace, WritesALineForEachRequestWithoutSecretsOrRawValues)
{
    Request request(form.Session(), kEcho, {});
    request.Int("op_branch_no", 8)
        .Float("amount", 2, 12.5)
        .Str("op_password", 15, demo::kOperatorPassword)
        .Str("client_id", 18, "王珅")
        .Raw("photo", 10250, "JPEG\xFF\xD8")
        .Str("remark", 20, kNoValue);
    EXPECT_EQ(request.Send({}), 0);
    // The injected fault answers in place of the counter, so this request leaves no line.
    counter.Fail(kEcho, Fault::CounterError);
    EXPECT_EQ(request.Send({}), CounterProbe::kInjectedError);
    // This function is not served here; the refusal still comes from the counter and is traced
    // with its code.
    EXPECT_EQ(Request(form.Session(), 143001).Str("auditop_password", 10, demo::kSupervisorPassword).Send({}),
              100002);

    const QList<QByteArray> lines = Lines();
    ASSERT_EQ(lines.size(), 3); // the second request never reached the counter
    // The amount shows its two decimals, 12.5 as 12.50. The photo has a value but is written as
    // null, just like the remark that has none.
    EXPECT_EQ(
        QString::fromUtf8(lines[0]),
        R"({"function":143011,"branch":8,"node":1,"timeout":6000,"destination":"","fields":[)"
        R"({"name":"op_branch_no","type":"I","value":"8"},{"name":"amount","type":"F2","value":"12.50"},)"
        R"({"name":"op_password","type":"S15","value":"***"},{"name":"client_id","type":"S18","value":"王珅"},)"
        R"({"name":"photo","type":"R10250","value":null},{"name":"remark","type":"S20","value":null}],)"
        R"("result":0})");

    const QJsonObject refused = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(refused["function"].toInt(), 143001);
    EXPECT_EQ(refused["result"].toInt(), 100002);
    EXPECT_EQ(refused["fields"].toArray()[0].toObject()["value"].toString(), "***");
    // The last line ends in a line break, so the split leaves an empty piece behind it.
    EXPECT_TRUE(lines[2].isEmpty());

    // The search covers the whole file, so a password would be found outside its own field too.
    const QByteArray all = ReadFile(file);
    EXPECT_FALSE(all.contains(demo::kOperatorPassword));
    EXPECT_FALSE(all.contains(demo::kSupervisorPassword));
    EXPECT_FALSE(all.contains("JPEG"));
}

} // namespace

#include "support/Desk.h"

#include "data/uLongInfo.h"

#include <QListWidget>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr const char* kTitle = "客户长效信息查询";

class LongInfo : public FormTest {
protected:
    /// The check's mode and its three lists of formality codes; null leaves a configuration out.
    void Configure(const char* mode, const char* required, const char* refusing, const char* shown)
    {
        counter.Sql("DELETE FROM sys_config WHERE config_no IN (5185, 5186, 1189, 1210)");
        const std::pair<int, const char*> values[] = {
            {5185, mode}, {5186, required}, {1189, refusing}, {1210, shown}};
        for (const auto& [configNo, value] : values) {
            if (value) {
                counter.Sql("INSERT INTO sys_config (config_no, branch_no, char_config, str_config) "
                            "VALUES (:no, 0, :value, :value)",
                            {{"no", configNo}, {"value", value}});
            }
        }
    }

    void Pending(const QString& codes)
    {
        counter.Sql("UPDATE clients SET account_data = :codes WHERE client_id = :id",
                    {{"codes", codes}, {"id", kClient.id}});
    }

    bool Check(TBusiForm* on = nullptr)
    {
        return CheckClientLongInfo((on ? *on : form).Session(), kClient.id);
    }

    /// The entries of the list, with a '!' in front of those in red.
    QStringList Entries() const
    {
        QStringList entries;
        const auto* list = clerk.Find<QListWidget>("lstAccountData");
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            entries.append((item->foreground().color() == Qt::red ? "!" : "") + item->text());
        }
        return entries;
    }

    static constexpr demo::Client kClient = demo::kWithFormalities;
};

TEST_F(LongInfo, ARefusingFormalityIsShownAndStopsTheBusiness)
{
    Configure("1", " ", "ab", "c");
    Pending("xbz");
    clerk.Expect(kTitle)
        .Then([&] {
            EXPECT_THAT(Entries(), ElementsAre("!b|风险测评已过期"));
            EXPECT_EQ(clerk.Text("hedclient_id"), kClient.id);
            EXPECT_EQ(clerk.Text("lblCustName"), kClient.name);
            EXPECT_EQ(clerk.Text("lblClientGender"), "女");
            EXPECT_EQ(clerk.Text("lblIdKind"), "身份证");
            EXPECT_EQ(clerk.Text("lblIDNo"), "990101196909270060");
            EXPECT_EQ(clerk.Text("lblIDEndDate"), "20400101");
            EXPECT_EQ(clerk.Text("lblUpdateDate"), "20250101");
            EXPECT_FALSE(clerk.Find("lblNeedUpdate")->isVisible());
            clerk.Screenshot("long-info");
        })
        .Key(Qt::Key_Escape);
    EXPECT_FALSE(Check());

    EXPECT_EQ(
        counter.Last(143302).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=143302, "
        "branch_no I=0, fund_account S18= , client_id S18=80006");
}

TEST_F(LongInfo, InTheFormalityMenusTheBusinessGoesOn)
{
    Configure("1", " ", "ab", "c");
    Pending("xbz");
    ProbeForm& formalities = Dock(142743);
    clerk.Expect(kTitle).Press("hbtCancel");
    EXPECT_TRUE(Check(&formalities));
}

TEST_F(LongInfo, OutsideModeOneTheRequiredCodesMustBePendingToo)
{
    Configure("0", "x", " ", "c");
    Pending("c");
    EXPECT_TRUE(Check());

    Configure("2", "c", " ", "c");
    Pending("c0");
    clerk.Expect(kTitle)
        .Then([&] { EXPECT_THAT(Entries(), ElementsAre("c|联系方式待完善", "!0|证件影像缺失")); })
        .Press("hbtCancel");
    EXPECT_TRUE(Check());
}

TEST_F(LongInfo, TheModeIsReadOnceAndTheListsEachTime)
{
    Configure("1", " ", " ", "c");
    Pending("c");
    clerk.Expect(kTitle).Press("hbtCancel");
    EXPECT_TRUE(Check());

    // Mode 0 would want the pending code x as well; mode 1 still holds.
    Configure("0", "x", " ", "c");
    clerk.Expect(kTitle).Press("hbtCancel");
    EXPECT_TRUE(Check());
    Configure("0", "x", " ", "d");
    EXPECT_TRUE(Check());

    int modeReads = 0;
    for (const SentRequest& request : counter.Requests(110006))
        modeReads += request.Value("config_no").toInt() == 5185;
    EXPECT_EQ(modeReads, 1);
}

TEST_F(LongInfo, NothingIsAskedWhereNothingCanStop)
{
    Configure(nullptr, nullptr, nullptr, nullptr);
    Pending("abc");
    EXPECT_TRUE(Check());
    EXPECT_THAT(counter.Requests(143302), IsEmpty());

    Configure("1", " ", "a", "c");
    EXPECT_TRUE(CheckClientLongInfo(form.Session(), "  "));
    ProbeForm& unchecked = Dock(110405);
    EXPECT_TRUE(Check(&unchecked));
    EXPECT_THAT(counter.Requests(143302), IsEmpty());

    // Information that cannot be read holds nobody up.
    Configure("0", "a", "a", "c");
    counter.Fail(143302, Fault::CounterError);
    EXPECT_TRUE(Check());
    EXPECT_EQ(counter.Requests(143302).size(), 1);
}

} // namespace

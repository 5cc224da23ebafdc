/*
 * Checks three helpers for business forms: the lookup of a branch's node version, the check for an
 * expiring risk rating, and the request for a client's confirmation. The first two go through a
 * form's session to the counter, where SQL changes and injected faults prepare each case. The
 * confirmation is tested twice, against a recording object that needs no desktop and against the
 * desktop's own screen. Dates are computed from the current day, so the expectations do not age.
 */
#include "support/Desk.h"

#include "data/AssetFunc.h"
#include "tools/Tools.h"

#include <QMainWindow>
#include <QStatusBar>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

int DaysFromToday(int days)
{
    return DateToInt(QDate::currentDate().addDays(days));
}

// Months are added before days, and the order matters at month ends: addMonths falls back to the
// last day of a shorter month. From 31 January of a common year, (1, 1) gives 28 February and then
// 1 March, one day beyond a limit of one month.
int MonthsFromToday(int months, int days = 0)
{
    return DateToInt(QDate::currentDate().addMonths(months).addDays(days));
}

TEST_F(FormTest, TheSystemNodeVersionOfABranch)
{
    // Starts with a text that no branch returns, so a call that leaves the output untouched is
    // noticed.
    QString version = "stale";
    GetSysnodeVersion(form.Session(), demo::kBranch, ' ', version);
    EXPECT_EQ(version, "30");
    EXPECT_EQ(counter.Last(144067).Dump(), "branch_no I=8, fund_account S18=, asset_prop S1= ");
    EXPECT_EQ(counter.Last(144067).timeout, 5000);

    GetSysnodeVersion(form.Session(), 12, '0', version);
    EXPECT_EQ(version, "40");

    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    counter.Fail(144067, Fault::CounterError);
    GetSysnodeVersion(form.Session(), 12, '0', version);
    // A failed lookup empties the output. The 40 from the previous call must not pass for the
    // answer to this one.
    EXPECT_EQ(version, "");
}

class RiskLevel : public FormTest {
protected:
    // The fixed arguments '1', '0' and 3 appear in the request as paper_type, organ_flag and
    // corp_risk_level. Passing another form runs the check in that form's session and menu.
    int Check(int endDate, TBusiForm* on = nullptr)
    {
        return CheckRiskLevelExpiry((on ? *on : form).Session(), '1', '0', 3, endDate,
                                    demo::kRatingExpires.id);
    }

    void SetAdvanceMonths(int months)
    {
        // Has no WHERE clause, so it applies to every rule, whichever one the check picks.
        counter.Sql("UPDATE risk_rating_rules SET advance_month = :months", {{"months", months}});
    }
};

TEST_F(RiskLevel, ToldWhenMissingExpiredOrExpiringSoon)
{
    struct Case {
        int endDate;
        int advanceMonths;
        int result;
        const char* line; // of the box; none when null
    };
    // The limits are inclusive: a rating ending today has expired, and one ending exactly one
    // month ahead is due with an advance of 1, while one day later it is not. 0 means never rated.
    // 20261345 has month 13, so it is no date and is passed over silently.
    const Case cases[] = {
        {0, 1, kRiskNotRated, "该客户未进行风险评级"},
        {DaysFromToday(0), 1, kRiskExpired, "该客户风险等级已到期"},
        {DaysFromToday(-40), 0, kRiskExpired, "该客户风险等级已到期"},
        {MonthsFromToday(1), 1, kRiskExpiresSoon, "该客户风险等级即将到期"},
        {MonthsFromToday(2, -1), 3, kRiskExpiresSoon, "该客户风险等级即将到期"},
        {MonthsFromToday(1, 1), 1, kRiskNothingToReport, nullptr},
        {DaysFromToday(1), 0, kRiskNothingToReport, nullptr}, // no advance: never about to expire
        {20261345, 1, kRiskNothingToReport, nullptr},         // no date
    };
    for (const Case& c : cases) {
        SetAdvanceMonths(c.advanceMonths);
        if (c.line)
            clerk.Expect(c.line).Dismiss();
        EXPECT_EQ(Check(c.endDate), c.result) << c.endDate;
        // Checked in every round, so a box that fails to appear is blamed on its own case.
        clerk.CheckAllCame();
    }
}

TEST_F(RiskLevel, TheBoxNamesLevelDateAndClient)
{
    const int endDate = DaysFromToday(3);
    clerk.Expect("该客户风险等级即将到期")
        .Then([&] {
            // The whole text is compared here, since Expect was given only one line of it. Level 3
            // appears by its name and the end date as a plain number.
            EXPECT_THAT(
                clerk.Seen().last(),
                HasText(QString("客户风险等级：稳健型\n客户风险等级到期日期 %1\n该客户风险等级即将到期\n"
                                "客户编号:80007")
                            .arg(endDate)));
        })
        .Dismiss();
    EXPECT_EQ(Check(endDate), kRiskExpiresSoon);
    EXPECT_EQ(
        counter.Last(148024).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=148024, "
        "paper_type S1=1, organ_flag S1=0, corp_risk_level I=3");
}

TEST_F(RiskLevel, SkippedInTheMenuWithoutClientChecksAndSilentWhenTheCounterCannotSay)
{
    // An end date of 0 would normally report a missing rating. In this menu the check returns
    // before it even asks the counter.
    ProbeForm& unchecked = Dock(110405);
    EXPECT_EQ(Check(0, &unchecked), kRiskNothingToReport);
    EXPECT_THAT(counter.Requests(148024), IsEmpty());

    counter.Sql("DELETE FROM risk_rating_rules");
    // Without a rule, even an end date of 0 is not reported: the rule is needed before the date is
    // judged. A counter error ends the same way, but shows its own box.
    EXPECT_EQ(Check(0), kRiskNothingToReport);

    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    counter.Fail(148024, Fault::CounterError);
    EXPECT_EQ(Check(0), kRiskNothingToReport);
}

/// Records what the module asks of it.
class RecordingConfirmation : public TConfirmationMessage {
public:
    bool Available() override
    {
        calls.append("Available");
        return available;
    }
    void Attach(QWidget* form) override { calls.append(form ? "Attach" : "Attach(null)"); }
    void Show(QWidget* /*form*/, const QString& clientId, int seconds) override
    {
        calls.append(QString("Show %1 %2").arg(clientId).arg(seconds));
    }
    void Prepare() override { calls.append("Prepare"); }

    // Set to false to act as a host whose confirmation cannot be used at the moment.
    bool available = true;
    QStringList calls;
};

/// The host's object alone, for a form that needs no station.
class Confirmation : public testing::Test {
protected:
    Confirmation() { TConfirmationMessage::Publish(&host); }
    // The destructor body runs before the members are destroyed, so the published pointer is
    // withdrawn while host still exists.
    ~Confirmation() override { TConfirmationMessage::Publish(nullptr); }

    RecordingConfirmation host;
    QWidget form;
};

TEST_F(Confirmation, TheHostsObjectHasTheClientConfirm)
{
    ShowConfirmationMessage(&form, demo::kIndividual.id, 60);
    // The order is part of the contract: availability first, then the form, then preparation, and
    // the display last. If the object is not available, nothing follows the first call.
    EXPECT_THAT(host.calls, ElementsAre("Available", "Attach", "Prepare", "Show 80001 60"));

    host.calls.clear();
    host.available = false;
    ShowConfirmationMessage(&form, demo::kIndividual.id, 60);
    EXPECT_THAT(host.calls, ElementsAre("Available"));
}

TEST_F(Confirmation, NoOtherNumberIsEverCalled)
{
    RecordingConfirmation stranger;
    // The number is the address of a live object of the right type. Even so it must not be called,
    // because that object was never published.
    const QByteArray strangerAddress = QByteArray::number(reinterpret_cast<quintptr>(&stranger));
    for (const QByteArray& value :
         {strangerAddress, QByteArray("0"), QByteArray("-1"), QByteArray("host"), QByteArray("")}) {
        qputenv(TConfirmationMessage::kVariable, value);
        ShowConfirmationMessage(&form, demo::kIndividual.id, 60);
    }
    qunsetenv(TConfirmationMessage::kVariable);
    ShowConfirmationMessage(&form, demo::kIndividual.id, 60);

    EXPECT_THAT(stranger.calls, IsEmpty());
    // host is not called either: the variable no longer holds what publishing put there, and
    // removing it altogether does not bring host back.
    EXPECT_THAT(host.calls, IsEmpty());
}

TEST_F(FormTest, TheDesktopsConfirmationScreenAsksTheClient)
{
    ShowConfirmationMessage(&form, demo::kIndividual.id, 60);
    // Without a confirmation screen the call does nothing visible and raises no error. After Keep,
    // the same call reaches the status bar.
    EXPECT_EQ(desktop.statusBar()->currentMessage(), "");

    desktop.HostServices().Keep<standin::ConfirmationScreen>();
    ShowConfirmationMessage(&form, demo::kIndividual.id, 60);
    EXPECT_EQ(desktop.statusBar()->currentMessage(), "请客户80001在确认屏上确认本次业务（60秒）");
}

} // namespace

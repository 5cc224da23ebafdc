#include "support/Desk.h"
#include "support/Session.h"

#include "counter/ClientContext.h"
#include "data/ClsFund.h"

#include <QListWidget>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// What the ID edit hands over as the bank number: no bank.
const QString kNoBank(QChar(0));

class Fund : public FormTest {
protected:
    bool Query(char way, const QString& exchange, const QString& content, bool showError = true)
    {
        return fund.QueryByInput(way, exchange, kNoBank, content, showError);
    }

    TFund fund{form.Session(), form.ClientContext()};
};

TEST_F(Fund, AFundAccountMakesItsClientTheFormsCurrentOne)
{
    ASSERT_TRUE(Query('1', "1", demo::kIndividual.account));

    EXPECT_THAT(counter.Functions(), ElementsAre(110006, 144029));
    EXPECT_EQ(counter.Last(110006).Value("config_no").toInt(), 1129);
    EXPECT_EQ(
        counter.Last(144029).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S10, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=144029, "
        "action_in I, input_content S1=1, check_type S1=0, bank_no S4=0, content_type S6=1, "
        "account_content S255=100001, branch_no I=8");

    const TRCommonInfo info = form.GetCommonInfo();
    EXPECT_EQ(info.FundAccount, demo::kIndividual.account);
    EXPECT_EQ(info.ClientId, demo::kIndividual.id);
    EXPECT_EQ(info.ClientBranchNo, demo::kBranch);
    EXPECT_EQ(info.ClientSysNode, 1);
    EXPECT_EQ(info.ClientAssetProp, '0');
    EXPECT_EQ(fund.FundAccount(), demo::kIndividual.account);
    EXPECT_EQ(fund.Info().client_id, demo::kIndividual.id);
    EXPECT_EQ(fund.SysnodeVersion(), "30");
}

TEST_F(Fund, TheInputWayDecidesWhatTheCounterSearches)
{
    struct Case {
        char way;
        const char* exchange;
        const char* typed;
        const char* inputContent;
        QVariant contentType; // invalid: no value
        const char* bankNo;
        const char* sent;
    };
    const Case cases[] = {
        {'5', "1", "1", "5", "1", "0", "A000000001"},  // completed as the exchange writes it
        {'5', "F3", "12345", "A", "F3", "0", "12345"}, // a futures exchange has a way of its own
        {'2', "2", "100001", "2", "2", "0", "100001"},
        {'4', "1", "6222000011112222", "4", QVariant(), "0102", "6222000011112222"},
        {'3', "1", "6100001", "3", "0", "0", "6100001"},
        {'7', "1", "990101198003150010", "7", "0", "0", "990101198003150010"},
    };
    for (const Case& c : cases) {
        fund.QueryByInput(c.way, c.exchange, "0102", c.typed, false);
        const SentRequest sent = counter.Last(144029);
        EXPECT_EQ(sent.Text("input_content"), c.inputContent) << c.typed;
        EXPECT_EQ(sent.Value("content_type"), c.contentType) << c.typed;
        EXPECT_EQ(sent.Text("bank_no"), c.bankNo) << c.typed;
        EXPECT_EQ(sent.Text("account_content"), c.sent) << c.typed;
    }
}

TEST_F(Fund, AFailedLookupLeavesTheFormWithoutAClient)
{
    ASSERT_TRUE(Query('1', "1", demo::kIndividual.account));
    clerk.Expect("账户不存在").Dismiss();
    EXPECT_FALSE(Query('1', "1", "999999"));

    const TRCommonInfo info = form.GetCommonInfo();
    EXPECT_EQ(info.FundAccount, "");
    EXPECT_EQ(info.ClientId, "");
    EXPECT_EQ(info.ClientBranchNo, 0);
    EXPECT_EQ(info.ClientAssetProp, '0');
    EXPECT_EQ(fund.FundAccount(), demo::kIndividual.account);

    counter.Answer(144029, {{"fund_account", "client_id"}, {}});
    EXPECT_FALSE(Query('1', "1", demo::kIndividual.account));
    EXPECT_EQ(form.GetCommonInfo().ClientId, "");
}

TEST_F(Fund, AnAnswerThatCannotBeReadLeavesNoClientCurrent)
{
    ASSERT_TRUE(Query('1', "1", demo::kIndividual.account));
    counter.Answer(144029, {{"fund_account", "client_id"}, {{demo::kVisitor.account, demo::kVisitor.id}}});

    clerk.Expect("功能144029的应答中没有字段asset_prop").Dismiss();
    EXPECT_THROW(Query('1', "1", demo::kVisitor.account), AnswerFault);
    EXPECT_EQ(form.GetCommonInfo().FundAccount, "");
    EXPECT_EQ(form.GetCommonInfo().ClientId, "");
}

TEST_F(Fund, NoticesAreShownWhenTheClientHasThem)
{
    clerk.Expect("客户公告信息")
        .Then([&] {
            EXPECT_THAT(clerk.Seen().last(), HasText("客户80008"));
            EXPECT_THAT(clerk.Seen().last(), HasText("客户预留手机号码已停机，请核实后更新"));
            EXPECT_THAT(clerk.Seen().last(), HasText("客户风险测评即将到期，请提醒客户重新测评"));
        })
        .Dismiss();
    ASSERT_TRUE(Query('1', "1", demo::kWithNotices.account));
    EXPECT_EQ(counter.Last(143033).Dump(), "client_id S18=80008, action_in I=1");

    // A client file of level 1 without notices.
    ASSERT_TRUE(Query('1', "1", demo::kIndividual.account));
    EXPECT_EQ(counter.Requests(143033).size(), 1);
}

TEST_F(Fund, NoticesThatSayNothingOrCannotBeReadShowNothing)
{
    counter.Sql("UPDATE client_notices SET message_notes = '  ', criterion_prop = ''");
    EXPECT_TRUE(Query('1', "1", demo::kWithNotices.account));

    counter.Fail(143033, Fault::CounterError);
    EXPECT_TRUE(Query('1', "1", demo::kWithNotices.account));
    EXPECT_EQ(counter.Requests(143033).size(), 2);
}

TEST_F(DeskTest, NoticesNeedTheHostsPopUps)
{
    desktop.HostServices().Withdraw(IPopupMsg::kName);
    ProbeForm& form = Dock();
    TFund fund(form.Session(), form.ClientContext());
    EXPECT_TRUE(fund.QueryByInput('1', "1", kNoBank, demo::kWithNotices.account, true));
    EXPECT_THAT(counter.Requests(143033), IsEmpty());
}

TEST_F(Fund, DetailsOfAFundAccount)
{
    counter.Sql("UPDATE fund_accounts SET organ_audit_date = '未审核', finstat_settle_id = 'x', "
                "restriction = '王珅' WHERE fund_account = :account",
                {{"account", demo::kSecondAccount}});
    ASSERT_TRUE(fund.LoadFundAccount(demo::kSecondAccount, true));
    EXPECT_EQ(counter.Last(144032).Dump(),
              "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_station S64=02-00-5E-10-00-08, "
              "op_entrust_way S1=4, menu_id I=621899, function_id I=144032, fund_account S18=100002");

    const TFundAccountInfo& info = fund.Info();
    EXPECT_EQ(info.fund_account, demo::kSecondAccount);
    EXPECT_EQ(info.client_id, demo::kIndividual.id);
    EXPECT_EQ(info.main_flag, '0');
    EXPECT_EQ(info.client_rights, "e");
    EXPECT_EQ(info.restriction, "王珅");
    EXPECT_EQ(info.organ_audit_date, 29991231);
    EXPECT_EQ(info.finstat_settle_id, 0);
    EXPECT_EQ(info.fundacct_status, '0');

    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    counter.Fail(144032, Fault::CounterError);
    EXPECT_FALSE(fund.LoadFundAccount(demo::kFrozen.account, true));
    EXPECT_EQ(fund.Info().fund_account, demo::kSecondAccount);
}

class SubAccounts : public Fund {
protected:
    SubAccounts()
    {
        form.hedInputContent->SetMode(7); // client number
        form.hedInputContent->OnValidate([this] {
            return Query(form.hedInputContent->GetWay(), form.hedInputContent->GetExchange(),
                         form.hedInputContent->text()) &&
                   fund.FillSubAccounts(*form.hedInputContent, form.GetCommonInfo().ClientId);
        });
    }

    QStringList Offered() const
    {
        QStringList accounts;
        const auto* list = clerk.Find<QListWidget>("lstAccounts");
        for (int i = 0; i < list->count(); ++i)
            accounts.append(list->item(i)->text());
        return accounts;
    }
};

TEST_F(SubAccounts, TheOperatorChoosesAmongTheClientsFundAccounts)
{
    clerk.Expect("选择资产账号")
        .Then([&] { EXPECT_THAT(Offered(), ElementsAre("100001", "100002")); })
        .Key(Qt::Key_Down)
        .Press("btnOk");
    clerk.Enter("hedInputContent", demo::kIndividual.id);

    EXPECT_EQ(form.hedInputContent->ResolvedAccount(), demo::kSecondAccount);
    EXPECT_EQ(
        counter.Last(143014).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=143014, "
        "branch_no I=0, audit_action S1=0, client_id S18=80001");
    EXPECT_EQ(counter.Last(143014).branchNo, demo::kBranch);
    EXPECT_EQ(counter.Waits(), QList<int>{2000});
}

TEST_F(SubAccounts, AClientWithoutAccountsOrAnErrorIsShown)
{
    counter.Answer(143014, {{"fund_account"}, {}});
    clerk.Expect("该客户号无对应资产账户！").Dismiss();
    EXPECT_FALSE(fund.FillSubAccounts(*form.hedInputContent, demo::kIndividual.id));

    counter.Refuse(143014, 143020, "客户状态不正常");
    clerk.Expect("错误信息:客户状态不正常")
        .Then([&] {
            EXPECT_THAT(clerk.Seen().last(), HasText("错  误  号:143020"));
            EXPECT_THAT(clerk.Seen().last(), HasText("错误路径:F143014()"));
        })
        .Dismiss();
    EXPECT_FALSE(fund.FillSubAccounts(*form.hedInputContent, demo::kIndividual.id));
}

TEST_F(SubAccounts, AnExchangeThatFailsOnTheWayGivesNoAccountsAndNoBox)
{
    // First a good answer, which a later failure must not bring back.
    ASSERT_TRUE(fund.FillSubAccounts(*form.hedInputContent, demo::kIndividual.id));
    for (const Fault fault : {Fault::NotSent, Fault::Unanswered, Fault::Garbage, Fault::GarbledBody}) {
        counter.Fail(143014, fault);
        EXPECT_FALSE(fund.FillSubAccounts(*form.hedInputContent, demo::kWithNotices.id))
            << static_cast<int>(fault);
    }
}

TEST_F(SubAccounts, ALargeAnswerLoadsWithWorkLinearInItsSize)
{
    const auto answerOf = [](int count) {
        standin::Table answer{.columns = {"fund_account", "client_id", "branch_no", "fundacct_status"}};
        for (int i = 0; i < count; ++i)
            answer.rows.append({QString::number(500000 + i), demo::kIndividual.id, demo::kBranch, "0"});
        return answer;
    };
    // The reads of the answer, which a busy machine does not change.
    const auto readsFor = [&](int count) {
        counter.Answer(143014, answerOf(count));
        const std::int64_t before = desktop.Pool().Reads();
        EXPECT_TRUE(fund.FillSubAccounts(*form.hedInputContent, demo::kIndividual.id));
        return desktop.Pool().Reads() - before;
    };
    const std::int64_t small = readsFor(2500);
    const std::int64_t large = readsFor(10000);
    ExpectWorkLinear(small, large, 2500, "reads of the sub-accounts");
}

/// A lookup of the counter's answer alone, for a client context of no form.
class FundAnswers : public SessionTest {
protected:
    FundAnswers()
    {
        counter.Answer(110006, {{"branch_no", "char_config", "int_config", "str_config"}, {}});
        counter.Answer(144029, standin::Table::Of({{"fund_account", "100009"},
                                                   {"client_id", "80009"},
                                                   {"branch_no", 9},
                                                   {"sysnode_id", 2},
                                                   {"asset_prop", "1"},
                                                   {"restriction", ""},
                                                   {"company_no", 0},
                                                   {"sysnode_version", "30"},
                                                   {"info_str", "20"}}));
    }

    TClientContext client{services, context};
    TFund fund{session, client};
};

TEST_F(FundAnswers, TheClientIsTheContextsUntilALookupFails)
{
    ASSERT_TRUE(fund.QueryByInput('1', "1", kNoBank, "100009", false));
    EXPECT_EQ(context.FundAccount, "100009");
    EXPECT_EQ(context.ClientId, "80009");
    EXPECT_EQ(context.ClientBranchNo, 9);
    EXPECT_EQ(context.ClientSysNode, 2);
    EXPECT_EQ(context.ClientAssetProp, '1');
    EXPECT_EQ(client.PropertyLevel(), 2);
    EXPECT_TRUE(client.HasClient());

    counter.Refuse(144029, 150001, "账户不存在");
    EXPECT_FALSE(fund.QueryByInput('1', "1", kNoBank, "100009", false));
    EXPECT_EQ(context.FundAccount, "");
    EXPECT_EQ(context.ClientId, "");
    EXPECT_EQ(context.ClientBranchNo, 0);
    EXPECT_EQ(context.ClientAssetProp, '0');
    EXPECT_EQ(client.PropertyLevel(), 0);
    EXPECT_FALSE(client.HasClient());
}

} // namespace

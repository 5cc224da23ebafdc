#include "support/Desk.h"

#include "data/ClsStkHolder.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class OpenFundAccounts : public FormTest {
protected:
    /// Leaves the client these accounts at the company, in this order.
    void Give(const QList<std::pair<QString, QString>>& companiesAndAccounts)
    {
        counter.Sql("DELETE FROM open_fund_accounts");
        for (const auto& [company, stockAccount] : companiesAndAccounts) {
            counter.Sql("INSERT INTO open_fund_accounts (fund_company, stock_account, fund_account, "
                        "holder_status) VALUES (:company, :stock, :account, '0')",
                        {{"company", company}, {"stock", stockAccount}, {"account", kAccount}});
        }
    }

    bool Load(const QString& company = "22") { return account.Load(kAccount, company, ""); }

    static constexpr const char* kAccount = demo::kIndividual.account;
    TStkAccount account{form.Session()};
};

TEST_F(OpenFundAccounts, TheAccountNumberedFrom99IsPassedOver)
{
    ASSERT_TRUE(account.Load(demo::kIndividual.account, demo::kFundCompany, ""));
    EXPECT_EQ(
        counter.Last(151008).Dump(),
        "op_branch_no I=8, operator_no S18=8001, op_password S10=demo8001, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=151008, "
        "action_in I=0, branch_no I=0, stock_account S15=, fund_company S4=22, fund_account S18=100001, "
        "holder_status S1, auto_buy S1");
    EXPECT_EQ(account.Rows().size(), 2);
    EXPECT_EQ(account.Chosen().stock_account, "220000000101");
    EXPECT_EQ(account.Chosen().trans_account, "22T000000101");
    EXPECT_EQ(account.Chosen().holder_status, '0');
    EXPECT_EQ(account.Chosen().of_risk_level, 3);
    EXPECT_EQ(account.Chosen().open_date, 20230915);

    // A client's one account is chosen whatever its number.
    ASSERT_TRUE(account.Load(demo::kFrozen.account, demo::kFundCompany, ""));
    EXPECT_EQ(account.Chosen().stock_account, "992200000004");
    EXPECT_EQ(account.Chosen().holder_status, '1');
}

TEST_F(OpenFundAccounts, OnlyCompany22sAccountsFrom99ArePassedOver)
{
    struct Case {
        QList<std::pair<QString, QString>> accounts;
        QString chosen;
    };
    const Case cases[] = {
        {{{"22", "99001"}, {"22", "22001"}, {"22", "22002"}}, "22001"},
        {{{"221", "99001"}, {"22", "22001"}}, "99001"},
        {{{"22", "19901"}, {"22", "22001"}}, "19901"},
        {{{"22", "99001"}, {"22", "99002"}}, ""},
    };
    for (const Case& c : cases) {
        Give(c.accounts);
        ASSERT_TRUE(Load(""));
        EXPECT_EQ(account.Chosen().stock_account, c.chosen) << c.accounts.first().first;
        EXPECT_EQ(account.Chosen().holder_status, c.chosen.isEmpty() ? '\0' : '0');
    }
}

TEST_F(OpenFundAccounts, ARiskLevelThatIsNoNumberIsZero)
{
    Give({{"22", "22001"}});
    counter.Sql("UPDATE open_fund_accounts SET of_risk_level = '稳健'");
    ASSERT_TRUE(Load());
    EXPECT_EQ(account.Chosen().of_risk_level, 0);
}

TEST_F(OpenFundAccounts, NoAccountOrAFailedQueryLeavesNothingChosen)
{
    ASSERT_TRUE(Load());
    EXPECT_FALSE(Load(demo::kOtherFundCompany + QString("9")));
    EXPECT_TRUE(account.Chosen().stock_account.isEmpty());
    EXPECT_THAT(account.Rows(), IsEmpty());

    ASSERT_TRUE(Load());
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    counter.Fail(151008, Fault::CounterError);
    EXPECT_FALSE(Load());
    EXPECT_EQ(account.Chosen().holder_status, '\0');
    EXPECT_THAT(account.Rows(), IsEmpty());
}

class HolderAccounts : public FormTest {
protected:
    /// As the signing form asks.
    bool Query(const demo::Client& client, char exchangeType)
    {
        return holder.Query(client.account, exchangeType, "", ' ', " ", 0);
    }

    QStringList Accounts() const
    {
        QStringList accounts;
        for (const TStkAccountRec& record : holder.Accounts())
            accounts.append(record.stock_account);
        return accounts;
    }

    TStkHolder holder{form.Session()};
};

TEST_F(HolderAccounts, LoadsTheClientsAccountsOfAnExchange)
{
    form.SetClientBranch(9);
    ASSERT_TRUE(Query(demo::kIndividual, '1'));
    EXPECT_EQ(counter.Last(150050).Dump(),
              "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_station S64=02-00-5E-10-00-08, "
              "op_entrust_way S1=4, menu_id I=621899, function_id I=150050, branch_no I=9, "
              "op_password S15=demo8001, audit_action S1=0, fund_account S18=100001, exchange_type S4=1, "
              "stock_account S15=, stock_code S6= , main_flag S1= , request_num I=0, query_flag I=0");

    EXPECT_THAT(Accounts(), ElementsAre("A990000001", "A990000091"));
    const TStkAccountRec& record = holder.Accounts().At(1);
    EXPECT_EQ(record.holder_level, '2');
    EXPECT_EQ(record.main_flag, '0');
    EXPECT_EQ(record.ordinal, 2);
    EXPECT_EQ(record.exchange_type, '1');
    EXPECT_EQ(record.holder_name, "张明远");
    EXPECT_EQ(record.seat_no, "12345");
    EXPECT_EQ(record.acode_account, "180000100001");
    EXPECT_EQ(record.open_date, 20150601);

    ASSERT_TRUE(Query(demo::kIndividual, '2'));
    EXPECT_THAT(Accounts(), ElementsAre("0990000001"));
}

TEST_F(HolderAccounts, ATextKeepsWhatFitsItsFieldAndNoHalfCharacter)
{
    const QString name = "a" + QString(30, QChar(u'珅'));
    counter.Answer(150050,
                   counter.Sql("UPDATE stock_holders SET fund_account = fund_account || '0123456789ABCD', "
                               "holder_name = :name, full_name = :name, seat_no = '123456789' "
                               "WHERE stock_account = '0990000009' RETURNING *",
                               {{"name", name}}));
    ASSERT_TRUE(Query(demo::kWithNotices, '2'));
    ASSERT_EQ(holder.Accounts().Count(), 1);
    const TStkAccountRec& record = holder.Accounts().At(0);
    EXPECT_EQ(record.fund_account, "1000090123456789AB");
    EXPECT_EQ(record.holder_name, name.left(30));
    EXPECT_EQ(record.full_name, name);
    EXPECT_EQ(record.seat_no, "12345678");
}

TEST_F(HolderAccounts, NoAccountIsNoFailureButAFailedQueryIs)
{
    ASSERT_TRUE(Query(demo::kIndividual, '1'));
    EXPECT_TRUE(Query(demo::kInstitution, '2'));
    EXPECT_TRUE(holder.Accounts().IsEmpty());

    ASSERT_TRUE(Query(demo::kIndividual, '1'));
    clerk.Expect("数据包接收失败").Dismiss();
    counter.Fail(150050, Fault::AnswerLost);
    EXPECT_FALSE(Query(demo::kIndividual, '1'));
    EXPECT_TRUE(holder.Accounts().IsEmpty());
}

} // namespace

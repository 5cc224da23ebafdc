#include "support/Desk.h"

#include "data/clsSecumAcct.h"

using testing::IsEmpty;

namespace {

class SecumAccounts : public FormTest {
protected:
    /// As the signing form asks.
    bool LoadFor(const demo::Client& client, const char* ta)
    {
        return accounts.Load({.client_id = client.id, .fund_account = client.account, .prodta_no = ta});
    }

    TSecumAccountList accounts{form.Session()};
};

TEST_F(SecumAccounts, LoadsTheClientsAccountsAtATa)
{
    ASSERT_TRUE(LoadFor(demo::kIndividual, demo::kSecumTa));
    EXPECT_EQ(
        counter.Last(159400).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
        "op_station S255=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=159400, "
        "branch_no I=8, audit_action S1=0, prodta_no S24=CS1, client_id S18=80001, fund_account S18=100001, "
        "secum_account S18= , action_in I=2, request_num I=-1, position_str S32= , prodholder_kind S1= , "
        "pay_account S32= , pay_kind S1= , bank_no S4= ");
    EXPECT_EQ(counter.Last(159400).timeout, 5000);

    ASSERT_EQ(accounts.Count(), 1);
    const TSecumAccount& account = accounts.GetAccount(0);
    EXPECT_EQ(account.secum_account, "CS1000000001");
    EXPECT_EQ(account.trans_account, "CS10000001");
    EXPECT_EQ(account.prodta_no, demo::kSecumTa);
    EXPECT_EQ(account.client_id, demo::kIndividual.id);
    EXPECT_EQ(account.branch_no, demo::kBranch);
    EXPECT_EQ(account.open_date, 20240301);
    EXPECT_EQ(account.prodholder_status, '0');
    EXPECT_EQ(account.dividend_way, '1');
    EXPECT_EQ(account.position_str, "0001");
    EXPECT_EQ(account.pay_kind, '\0');
    EXPECT_THROW(accounts.GetAccount(1), Error);
}

TEST_F(SecumAccounts, EachLoadReplacesTheAccounts)
{
    ASSERT_TRUE(LoadFor(demo::kIndividual, demo::kSecumTa));
    ASSERT_TRUE(LoadFor(demo::kIndividual, demo::kBarredTa));
    ASSERT_EQ(accounts.Count(), 1);
    EXPECT_EQ(accounts.GetAccount(0).secum_account, "CS3000000001");

    EXPECT_TRUE(LoadFor(demo::kIndividual, demo::kClosedTa));
    EXPECT_TRUE(accounts.IsEmpty());

    ASSERT_TRUE(LoadFor(demo::kInstitution, demo::kSecumTa));
    EXPECT_EQ(accounts.GetAccount(0).id_kind, '2');
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    counter.Fail(159400, Fault::CounterError);
    EXPECT_FALSE(LoadFor(demo::kInstitution, demo::kSecumTa));
    EXPECT_TRUE(accounts.IsEmpty());
}

} // namespace

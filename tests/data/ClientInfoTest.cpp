/*
 * Checks how a client and an institution's details are loaded from the counter into TClientInfo,
 * and what a load sets off. A load sends a query, copies the answer, makes the client current in
 * the form's context and may then check the risk rating and ask for confirmation. The tests change
 * the demo rows or replace the answer, then compare the requests sent, the fields read and the
 * form's current client. Institution details are a second step that follows a client load.
 */
#include "support/Desk.h"

#include "data/ClsClientInfo.h"

#include <QStatusBar>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The placeholder takes the client number. The text matches what the confirmation screen writes to
// the status bar for 60 seconds.
constexpr const char* kConfirming = "请客户%1在确认屏上确认本次业务（60秒）";

class ClientInfo : public FormTest {
protected:
    // Without the screen a confirmation would leave the status bar empty, and the tests could not
    // tell whether one was asked for.
    ClientInfo() { desktop.HostServices().Keep<standin::ConfirmationScreen>(); }

    /// As the agreement forms load a client.
    bool Load(const demo::Client& client)
    {
        return info.LoadClientInfo(client.account, "", true, true, true);
    }

    QString Confirming() const { return desktop.statusBar()->currentMessage(); }

    /// A client's row as the counter answers it, without the named field.
    standin::Table ClientRowWithout(const demo::Client& client, const QString& field)
    {
        // The client must exist and the field must be one of its columns, since row 0 and the
        // result of indexOf are used unchecked.
        standin::Table table =
            counter.Sql("SELECT * FROM clients WHERE client_id = :id", {{"id", client.id}});
        const qsizetype column = table.columns.indexOf(field);
        table.columns.removeAt(column);
        // Names and values are matched by position, so both lists must lose the same index.
        // Otherwise every later column would get its neighbour's value.
        table.rows[0].removeAt(column);
        return table;
    }

    // Works on the form's own session and context. As a member of the derived fixture it is built
    // after the form and destroyed before it.
    TClientInfo info{form.Session(), form.ClientContext()};
};

TEST_F(ClientInfo, LoadsTheClientAndMakesItCurrent)
{
    ASSERT_TRUE(Load(demo::kIndividual));

    // The query goes by account alone: client_id is sent empty and branch_no as 0. The client
    // number and the branch checked below come from the answer.
    EXPECT_EQ(
        counter.Last(143011).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S10=demo8001, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, function_id I=143011, menu_id I=621899, "
        "fund_account S18=100001, client_id S18=, branch_no I=0");
    EXPECT_EQ(info.client_id, demo::kIndividual.id);
    EXPECT_EQ(info.client_name, demo::kIndividual.name);
    EXPECT_EQ(info.branch_no, demo::kBranch);
    EXPECT_EQ(info.organ_flag, '0');
    EXPECT_EQ(info.id_kind, '0');
    EXPECT_EQ(info.id_no, "990101198003150010");
    EXPECT_EQ(info.corp_risk_level, 3);
    EXPECT_EQ(info.aml_risk_level, 1);
    EXPECT_EQ(info.effective_status, '0');
    // The form's shared context is checked as well as info, because a load has to update both.
    EXPECT_EQ(form.GetCommonInfo().ClientId, demo::kIndividual.id);
    EXPECT_EQ(form.GetCommonInfo().ClientBranchNo, demo::kBranch);

    // The risk rating is checked, and the client is asked to confirm.
    EXPECT_THAT(counter.Functions(), Contains(148024));
    EXPECT_EQ(Confirming(), QString(kConfirming).arg(demo::kIndividual.id));
}

TEST_F(ClientInfo, StatusFCountsAsNormalWhereTheClientsBranchSaysSo)
{
    // The visitor gets status F too, so that a client of another branch can be compared with
    // kStatusF under the same setting.
    counter.Sql("UPDATE clients SET client_status = 'F' WHERE client_id = :id", {{"id", demo::kVisitor.id}});
    struct Case {
        demo::Client client;
        const char* config1113; // of the operator's branch; null: none at all
        char effective;
    };
    // F becomes '0' only where the client's own branch has the value "1"; with "0" or no entry it
    // stays F. The visitor becomes '0' although branch 8 says "0". A different status, such as the
    // '1' of kFrozen, is left as it is.
    const Case cases[] = {
        {demo::kStatusF, "0", 'F'},     {demo::kStatusF, "1", '0'},
        {demo::kStatusF, nullptr, 'F'}, {demo::kVisitor, "0", '0'}, // the visitor's own branch says so
        {demo::kFrozen, "1", '1'},
    };
    for (const Case& c : cases) {
        // Clears only branches 0 and 8, so each case starts without the entry of the one before,
        // while the entry for the visitor's branch survives.
        counter.Sql("DELETE FROM sys_config WHERE config_no = 1113 AND branch_no IN (0, 8)");
        if (c.config1113)
            counter.Sql("INSERT INTO sys_config (config_no, branch_no, char_config) VALUES (1113, 8, :value)",
                        {{"value", c.config1113}});
        ASSERT_TRUE(info.LoadClientInfo(c.client.account, "", false, false, false)) << c.client.id;
        EXPECT_EQ(info.effective_status, c.effective) << c.client.id;
        // The setting is asked for with the branch of the client just loaded, not with that of the
        // operator.
        EXPECT_EQ(counter.Last(110006).Value("branch_no").toInt(), info.branch_no) << c.client.id;
    }
}

TEST_F(ClientInfo, NoRiskCheckForACancelledClientOrWithoutTheConfiguration)
{
    // A client with status '3' is not checked for its rating, but is still asked to confirm: the
    // two follow-ups do not depend on each other.
    counter.Sql("UPDATE clients SET client_status = '3' WHERE client_id = :id",
                {{"id", demo::kIndividual.id}});
    ASSERT_TRUE(Load(demo::kIndividual));
    EXPECT_THAT(counter.Requests(148024), IsEmpty());
    EXPECT_EQ(Confirming(), QString(kConfirming).arg(demo::kIndividual.id));

    counter.Sql("DELETE FROM sys_config WHERE config_no = 1100");
    ASSERT_TRUE(Load(demo::kWithoutSignatureRight));
    // The count covers both loads, so neither the cancelled client nor the missing entry 1100 has
    // led to a rating check.
    EXPECT_THAT(counter.Requests(148024), IsEmpty());
}

TEST_F(ClientInfo, TheRatingThatExpiresSoonIsToldOfAfterLoading)
{
    // The box appears during the load, which still succeeds: the warning is information and not a
    // refusal.
    clerk.Expect("该客户风险等级即将到期").Dismiss();
    ASSERT_TRUE(Load(demo::kRatingExpires));
    EXPECT_EQ(counter.Last(148024).Text("organ_flag"), "0");
}

TEST_F(ClientInfo, TheNewerCounterKnowsClientsByAnotherFunction)
{
    // Version 40 at branch 0 switches the client query from 143011 to 160208.
    counter.Sql("UPDATE sys_nodes SET sysnode_version = '40' WHERE branch_no = 0");
    ASSERT_TRUE(Load(demo::kRatingExpires));

    EXPECT_THAT(counter.Requests(143011), IsEmpty());
    EXPECT_EQ(counter.Last(160208).Value("branch_no").toInt(), demo::kBranch);
    EXPECT_EQ(info.client_id, demo::kRatingExpires.id);
    EXPECT_EQ(info.fund_account, demo::kRatingExpires.account);
    EXPECT_EQ(info.fundacct_status, '0');
    // This client would bring up the box about its rating on the older path, as in the test above.
    // Here no check is sent, while the confirmation is still asked for.
    EXPECT_THAT(counter.Requests(148024), IsEmpty());
    EXPECT_EQ(Confirming(), QString(kConfirming).arg(demo::kRatingExpires.id));
}

TEST_F(ClientInfo, ARefusedFormalityFailsTheLoadYetTheFollowUpsRun)
{
    counter.Sql("UPDATE clients SET account_data = 'a' WHERE client_id = :id",
                {{"id", demo::kWithFormalities.id}});
    clerk.Expect("客户长效信息查询").Press("hbtCancel");
    // False does not mean that nothing happened. The client is already current, its rating has
    // been checked and the confirmation has been asked for, so a caller cannot treat a failed load
    // as undone.
    EXPECT_FALSE(Load(demo::kWithFormalities));

    EXPECT_EQ(form.GetCommonInfo().ClientId, demo::kWithFormalities.id);
    EXPECT_THAT(counter.Functions(), Contains(148024));
    EXPECT_EQ(Confirming(), QString(kConfirming).arg(demo::kWithFormalities.id));
}

TEST_F(ClientInfo, AnAnswerWithoutClientNumberRunsNoFollowUp)
{
    standin::Table answer = ClientRowWithout(demo::kIndividual, "aml_risk_level");
    // The answer has a row, so the load counts as successful, but with an empty client number
    // there is nobody to check or to ask. The column removed above it must be read as 0 and not
    // raise an error.
    answer.rows[0][answer.columns.indexOf("client_id")] = "";
    counter.Answer(143011, answer);
    EXPECT_TRUE(Load(demo::kIndividual));

    EXPECT_EQ(info.aml_risk_level, 0);
    EXPECT_EQ(form.GetCommonInfo().ClientId, "");
    EXPECT_THAT(counter.Requests(143302), IsEmpty());
    EXPECT_THAT(counter.Requests(148024), IsEmpty());
    EXPECT_EQ(Confirming(), "");
}

TEST_F(ClientInfo, AFailedLoadClearsTheCurrentClient)
{
    ASSERT_TRUE(Load(demo::kIndividual));
    counter.Fail(143011, Fault::CounterError);
    // The gate shows its own message.
    EXPECT_FALSE(info.LoadClientInfo(demo::kFrozen.account, "", false, false, false));
    // The two places differ after a failure: the form's current client is cleared, while info
    // keeps the fields of the last client that was loaded. Code that runs after a failed load must
    // not take info for the requested client.
    EXPECT_EQ(form.GetCommonInfo().ClientId, "");
    EXPECT_EQ(info.client_id, demo::kIndividual.id);
}

TEST_F(ClientInfo, TheInstitutionsDetails)
{
    ASSERT_TRUE(info.LoadClientInfo(demo::kInstitution.account, "", false, false, false));
    // Relies on the client load above it: the same call is refused for a person.
    ASSERT_TRUE(info.LoadOrganDetails(demo::kInstitution.account, "", true));
    EXPECT_EQ(
        counter.Last(143022).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S10=demo8001, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, function_id I=143022, menu_id I=621899, "
        "audit_action S1=0, fund_account S18=100003, client_id S18=, branch_no I=0");

    const TOrganInfo& organ = info.OrganInfo();
    EXPECT_EQ(organ.organ_code, "MA0000001");
    EXPECT_EQ(organ.business_licence, "91990101MA0000001X");
    EXPECT_EQ(organ.register_fund, 5000000);
    EXPECT_EQ(organ.register_money_type, "CNY");
    EXPECT_EQ(organ.instrepr_id_kind, '0');
    EXPECT_EQ(organ.establishment_date, 20080808);
    EXPECT_EQ(organ.paid_capital, 3000000);
    // Address, telephone and beneficiary are checked in info itself, so LoadOrganDetails also
    // passes on contact data to the client and does not only fill OrganInfo.
    EXPECT_EQ(info.address, "滨江路88号");
    EXPECT_EQ(info.mobile_tel, "13900000202");
    EXPECT_EQ(info.benefit_person, "赵振国");
}

TEST_F(ClientInfo, OptionalAndUnreadableInstitutionFields)
{
    ASSERT_TRUE(info.LoadClientInfo(demo::kInstitution.account, "", false, false, false));
    // Starts from the genuine row and spoils only a few fields, so organ_code can show that the
    // rest is still read.
    standin::Table organ =
        counter.Sql("SELECT * FROM organs WHERE client_id = :id", {{"id", demo::kInstitution.id}});
    for (const char* field : {"mobile_tel", "en_contact_type"}) {
        const qsizetype column = organ.columns.indexOf(field);
        organ.columns.removeAt(column);
        organ.rows[0].removeAt(column);
    }
    // At two bytes a character, three bytes would end inside the second one, so only the first is
    // kept.
    organ.rows[0][organ.columns.indexOf("register_money_type")] = "人民币";
    organ.rows[0][organ.columns.indexOf("paid_capital")] = "三百万";
    // The field is read as a number, and a date with hyphens is not one, so it becomes 0 just like
    // the capital written in words.
    organ.rows[0][organ.columns.indexOf("establishment_date")] = "2008-08-08";
    counter.Answer(143022, organ);

    ASSERT_TRUE(info.LoadOrganInfo(demo::kInstitution.account, "", true));
    const TOrganInfo& read = info.OrganInfo();
    EXPECT_EQ(read.market_place, "");
    EXPECT_EQ(read.office_tel, "");
    EXPECT_EQ(read.benefit_person, "");
    EXPECT_EQ(read.en_contact_type, "");
    EXPECT_EQ(read.register_money_type, "人"); // three bytes hold one character and no more
    EXPECT_EQ(read.paid_capital, 0);
    EXPECT_EQ(read.establishment_date, 0);
    EXPECT_EQ(read.organ_code, "MA0000001");
}

TEST_F(ClientInfo, ACapitalThatIsNoNumberIsRefusedAndKeepsTheDetails)
{
    ASSERT_TRUE(info.LoadClientInfo(demo::kInstitution.account, "", false, false, false));
    ASSERT_TRUE(info.LoadOrganInfo(demo::kInstitution.account, "", false));
    // Remembered from a good answer, to be compared after each refused one.
    const double capital = info.OrganInfo().register_fund;
    const standin::Table organ =
        counter.Sql("SELECT * FROM organs WHERE client_id = :id", {{"id", demo::kInstitution.id}});
    // Covers text that is no number, the spelled forms of NaN and infinity, a number too large for
    // a double (1e999), and real non-finite values. Unlike paid_capital, which falls back to 0,
    // register_fund refuses them all.
    for (const QVariant& value : {QVariant("zz"), QVariant("nan"), QVariant("inf"), QVariant("1e999"),
                                  QVariant(qQNaN()), QVariant(qInf())}) {
        standin::Table answer = organ;
        answer.rows[0][answer.columns.indexOf("register_fund")] = value;
        // A second, valid change in the same answer. If it turned up in OrganInfo, the refused
        // answer would have been taken over in part.
        answer.rows[0][answer.columns.indexOf("organ_code")] = "不应留下";
        counter.Answer(143022, answer);
        clerk.Expect("功能143022的应答字段register_fund的值").Dismiss();
        EXPECT_THROW(info.LoadOrganInfo(demo::kInstitution.account, "", false), AnswerFault)
            << value.toString().toStdString();
        clerk.CheckAllCame();
        EXPECT_EQ(info.OrganInfo().register_fund, capital) << value.toString().toStdString();
        EXPECT_EQ(info.OrganInfo().organ_code, "MA0000001") << value.toString().toStdString();
    }
}

TEST_F(ClientInfo, APersonHasNoInstitutionDetails)
{
    ASSERT_TRUE(info.LoadClientInfo(demo::kIndividual.account, "", false, false, false));
    EXPECT_FALSE(info.LoadOrganDetails(demo::kIndividual.account, "", true));
    // The refusal happens before anything is sent, so a person costs no query and leaves the
    // address empty.
    EXPECT_THAT(counter.Requests(143022), IsEmpty());
    EXPECT_EQ(info.address, "");

    ASSERT_TRUE(info.LoadClientInfo(demo::kInstitution.account, "", false, false, false));
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    counter.Fail(143022, Fault::CounterError);
    EXPECT_FALSE(info.LoadOrganDetails(demo::kInstitution.account, "", true));
    // After a counter error the institution's details are empty, whereas a refused value in the
    // test above keeps the earlier ones.
    EXPECT_EQ(info.OrganInfo().organ_code, "");
}

} // namespace

/*
 * Checks the catalogue of customer functions: which numbers it holds, and which header, body and
 * time-out each request gets. Most tests send a function straight through Call and read the packet
 * from the test counter's record, where it stands even if the counter refused it. The later ones
 * go through ExecCustFlow, which adds the optional review and the display of errors. The form's
 * named values persist from one call to the next within a test, and some results depend on that.
 */
#include "counter/CustFunc.h"
#include "forms/CustFlow.h"
#include "support/Desk.h"

#include <QMessageBox>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The headers as the counter reads them, written out so that a change of order or width shows.
const QString kStandard = "op_branch_no I, operator_no S18, user_type S1, op_password S15, op_station S255, "
                          "op_entrust_way S1, menu_id I, function_id I, branch_no I, audit_action S1";
// The password comes last here, and audit_action is missing; a function that needs the action,
// such as 143001, adds it right after the header.
const QString kLatePassword = "op_branch_no I, operator_no S18, user_type S1, op_station S255, "
                              "op_entrust_way S1, menu_id I, function_id I, branch_no I, op_password S15";
// Stops at function_id, so each function places branch_no itself: 143012 has it at the end, 143013
// straight after the header.
const QString kStandardNoBranch = "op_branch_no I, operator_no S18, user_type S1, op_password S15, "
                                  "op_station S255, op_entrust_way S1, menu_id I, function_id I";

class Catalogue : public FormTest {
protected:
    // Sets up the operator's values that the headers draw on, before any test adds its own.
    Catalogue() { form.InitBusiFields(); }

    /// The stand-in counter refuses most of them, but their requests are on record all the same.
    int Call(int functionNo) { return CallCustFunc(form.Session(), functionNo, 0, /*showError*/ false); }
};

TEST_F(Catalogue, FunctionsSendTheirOwnHeaderBodyAndTimeOut)
{
    // The layout covers the whole packet, header included.
    struct Case {
        int functionNo;
        int timeout;
        QString layout;
    };
    // A selection across the header forms and the time-outs of 5000, 10000, 15000 and 60000.
    // 143002, 143018 and 143033 are spelled out because none of the shared headers fits them:
    // 143002 puts audit_action ahead of the password, 143018 has op_station and branch_no near the
    // front, and 143033 has neither op_branch_no nor a password.
    const Case cases[] = {
        {143001, 5000,
         kLatePassword +
             ", audit_action S1, dev_branch_no I, client_card S32, client_name S60, full_name S64, "
             "corp_client_group I, corp_risk_level I, asset_level S1, client_gender S1, nationality S3, "
             "organ_flag S1, id_kind S1, id_no S32, id_begindate I, id_enddate I, birthday I, id_address "
             "S120, "
             "address S120, zipcode S6, city_no S4, home_tel S32, mobile_tel S24, office_tel S32, "
             "officeaddress S120, officezip S6, e_mail S64, fax S32, degree_code S1, profession_code S2, "
             "income F2, child_flag S1, child_id S32, statement_flag S1, account_data S64, risk_info S64, "
             "msn_id S64, skype_id S64, developer S60, develop_source S64, cost_place S1, remark S2000, "
             "organ_code S32, organ_audit_date I, tax_register S32, business_licence S32, instrepr_name S64, "
             "instrepr_id_kind S1, instrepr_id_no S32, instrepr_id_begindate I, instrepr_id_enddate I, "
             "instrepr_tel S32, contact_name S64, contact_id_kind S1, contact_id_no S32, "
             "contact_id_begindate I, contact_id_enddate I, contact_tel S32, relation_name S120, "
             "relation_id_kind S1, relation_id_no S32, relation_id_begindate I, relation_id_enddate I, "
             "relation_tel S32, prove_id_kind S1, prove_id_no S32, prove_id_begindate I, prove_id_enddate I, "
             "company_kind S16, work_range S2000, control_holder S64, register_fund F2, "
             "register_money_type S3, home_page S64, password S15, querypwd S15, organ_code_begindate I, "
             "organ_code_enddate I, control_id_kind S1, control_id_no S32, control_id_begindate I, "
             "control_id_enddate I, duty_name S64, duty_id_kind S1, duty_id_no S32, duty_id_begindate I, "
             "duty_id_enddate I, duty_tel S32, tax_registe_begindate I, tax_registe_enddate I, "
             "work_status_name S60, company_name S64, business_licence_begindate I, "
             "business_licence_enddate I, control_person S60, industry_type S2, scanimagecache_id S16, "
             "en_contact_type S16, contact_freq S1, market_code S6, regtax_registe_begindate I, "
             "regtax_registe_enddate I, regtax_register S32, state_owned_prop S1, issued_depart S64, "
             "business_audit_date I, aml_risk_level I, corp_begin_date I, corp_end_date I, market_prop S1, "
             "register_fund_prop S1, market_place S64, job_title S1, certificate_type S1, certificate_id "
             "S32, "
             "work_date I, en_agree_type S255, sec_relation_name S60, sec_relation_phone S32, "
             "socialral_type S1, client_id S18"},
        {143002, 5000,
         "op_branch_no I, operator_no S18, user_type S1, op_station S255, op_entrust_way S1, menu_id I, "
         "function_id I, branch_no I, audit_action S1, op_password S15, client_id S18, remark S2000"},
        {143012, 5000, kStandardNoBranch + ", fund_account S18, client_id S18, branch_no I"},
        {143013, 5000, kStandardNoBranch + ", branch_no I, client_id S18, error_pathinfo S500"},
        {143015, 5000,
         kStandardNoBranch + ", audit_action S1, en_branch_no S2000, input_content S1, id_kind S1, "
                             "exchange_type S4, bank_no S4, account_content S255, branch_no I"},
        {143018, 5000,
         "op_branch_no I, operator_no S18, op_station S255, branch_no I, user_type S1, op_password S15, "
         "op_entrust_way S1, menu_id I, function_id I, audit_action S1, init_date I, serial_no I, "
         "client_id S18"},
        {143033, 5000,
         "operator_no S18, function_id I, menu_id I, client_id S18, action_in I, init_date I, serial_no I, "
         "criterion_prop S1, position_str S32, request_num I"},
        {143042, 10000,
         kStandardNoBranch + ", branch_no I, client_id S18, fund_account S18, client_rights_old S64, "
                             "client_rights S64, begin_date I, end_date I, remark S2000, asset_prop S1"},
        {143055, 5000,
         kStandard + ", client_id S18, corp_risk_level I, corp_begin_date I, corp_end_date I, "
                     "answer_content S255, paper_score F2, fund_account S18"},
        {143057, 60000,
         kStandard + ", client_id S18, fund_account S18, account_data S64, organ_flag S1, remark S2000"},
        {143302, 15000, kStandardNoBranch + ", fund_account S18, client_id S18, branch_no I"},
        {143303, 15000, kLatePassword + ", client_id S18"},
        {143304, 5000, kLatePassword + ", client_id S18, account_data_char S1, action_in I, remark S2000"},
        {143306, 60000,
         kStandardNoBranch + ", en_branch_no S2000, account_data_char S1, client_id S18, request_num I, "
                             "total_action I, group_columns S2000, compute_columns S2000, "
                             "groupby_string S2000, position_str S32"},
        {143315, 5000,
         kStandard + ", client_id S18, fund_account S18, client_name S60, receive_name S64, mobile_tel S24, "
                     "address S120, zipcode S6, remark S2000, e_mail S64"},
        {143924, 5000, kStandard},
        {143930, 5000,
         kStandard +
             ", action_in I, agree_model_no I, bull_title S100, acct_exch_type S4, prodta_no S24, "
             "active_flag S1, version S4, update_date I, file_path S255, as_name S255, agree_type S1, "
             "file_md5 S32, need_risk_flag S1"},
        {143935, 5000, kStandard + ", agreement_id S16, remark S2000"},
    };
    for (const Case& c : cases) {
        // The result is ignored, since a refused request is recorded as well. Values left by
        // earlier rounds do no harm, because only names, types, widths and time-outs are compared.
        Call(c.functionNo);
        const SentRequest sent = counter.Last(c.functionNo);
        EXPECT_EQ(sent.Layout(), c.layout) << c.functionNo;
        EXPECT_EQ(sent.timeout, c.timeout) << c.functionNo;
    }
}

TEST_F(Catalogue, HoldsTheNumbersInOrderEachOnce)
{
    std::vector<int> numbers;
    for (const CatalogueEntry& entry : CustomerCatalogue())
        numbers.push_back(entry.functionNo);
    // The numbers have gaps: 147 entries spread between 143001 and 143935. Adding or removing a
    // function means changing this count.
    ASSERT_EQ(numbers.size(), 147u);
    EXPECT_EQ(numbers.front(), 143001);
    EXPECT_EQ(numbers.back(), 143935);
    // Looks for a neighbour pair whose first number is not smaller than the second. Both 143003,
    // 143002 and a doubled 143003 would be found, so finding none proves strictly rising order
    // without duplicates.
    EXPECT_TRUE(std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<>()) == numbers.end());
}

TEST_F(Catalogue, ValuesComeFromTheNamedParametersOfTheSameName)
{
    form.SetFieldValue("client_id", demo::kIndividual.id);
    form.SetFieldValue("stock_account", "A990000001");
    form.SetFieldValue("undeclared", "x");
    // Overrides the operator's own branch for the request: branch_no and the branch it is routed
    // to become 9, while op_branch_no stays 8.
    form.SetFieldValue("branch_no", 9);
    // Chooses the system node that the request is sent to. This function's layout has no such
    // field, so the value shows in sysNode and not in the dump.
    form.SetFieldValue("sysnode_id", 2);
    Call(143036);

    const SentRequest sent = counter.Last(143036);
    // action_in, fund_account and id_no were never set and go out without a value; "undeclared"
    // does not go out at all.
    EXPECT_EQ(sent.Dump(),
              "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
              "op_station S255=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, "
              "function_id I=143036, branch_no I=9, audit_action S1=0, action_in I, "
              "client_id S18=80001, fund_account S18, stock_account S15=A990000001, id_no S32");
    EXPECT_EQ(sent.branchNo, 9);
    EXPECT_EQ(sent.sysNode, 2);
}

TEST_F(Catalogue, AFunctionIdLeftByAnEarlierRequestGoesOutAgain)
{
    form.SetFieldValue("client_id", demo::kIndividual.id);
    // Leaves its number behind in the named value function_id, where the next call finds it.
    Call(143022);
    Call(143003);

    const SentRequest sent = counter.Last(143003);
    EXPECT_EQ(sent.functionNo, 143003);
    // The request is addressed to 143003, yet its function_id field still says 143022. Code that
    // reads the number from the field instead of the address gets the earlier one.
    EXPECT_EQ(sent.Text("function_id"), "143022");
    EXPECT_EQ(sent.Text("client_id"), demo::kIndividual.id);
}

TEST_F(Catalogue, ANumberOutsideTheCatalogueIsWarnedAboutAndNotSent)
{
    // 148200 is an agreement function, 143009 and 143029 are gaps inside the range, and 143000 and
    // 143936 lie just outside its two ends.
    for (const int functionNo : {148200, 143009, 143029, 143000, 143936}) {
        clerk.Expect("客户端接口中找不到功能" + QString::number(functionNo) + "的定义")
            .Then([&] {
                // Runs while the box is open. A single button means that the operator is informed
                // and not asked.
                const auto* box = qobject_cast<QMessageBox*>(clerk.Surface());
                ASSERT_TRUE(box);
                EXPECT_EQ(box->windowTitle(), "警告");
                EXPECT_EQ(box->buttons().size(), 1);
            })
            .Dismiss();
        EXPECT_EQ(ExecCustFlow(form, functionNo, /*showError*/ true, /*check*/ false), kRequestFailed);
    }
    EXPECT_THAT(counter.Requests(), IsEmpty());
}

TEST_F(Catalogue, TheFlowShowsTheCounterErrorOnlyWhenAskedAndSendsNothingForZero)
{
    // Zero means that there is nothing to do, so it succeeds before any review or request.
    EXPECT_EQ(ExecCustFlow(form, 0, true, /*check*/ false), 0);
    EXPECT_EQ(ExecCustFlow(form, 0, true, /*check*/ true), 0);
    EXPECT_THAT(counter.Requests(), IsEmpty());

    // The test counter does not serve 143924 and refuses it with 100002. The number is returned
    // either way; showError decides only whether the text is shown.
    EXPECT_EQ(ExecCustFlow(form, 143924, /*showError*/ false, false), 100002);
    clerk.Expect("柜台不提供功能143924").Dismiss();
    EXPECT_EQ(ExecCustFlow(form, 143924, /*showError*/ true, false), 100002);
}

TEST_F(Catalogue, ACheckedFunctionGoesOutAfterTheReviewWithItsAction)
{
    // The function has to be listed as reviewed, which the final 1 does, or check would have no
    // effect.
    counter.Sql("INSERT INTO functions VALUES (143003, '客户销户', '0', '00', 1)");
    // Echoes the client so that the answer can be told from an empty one at the end.
    desktop.CentralCounter().Serve({{143003, "SELECT :client_id AS client_id"}});
    form.SetFieldValue("client_id", demo::kFaceReviewed.id);

    clerk.Expect("临柜复核").Key(Qt::Key_Escape);
    EXPECT_EQ(ExecCustFlow(form, 143003, true, /*check*/ true), kFaceReviewNeeded);
    // The cancelled review must hold the function back entirely.
    EXPECT_THAT(counter.Requests(143003), IsEmpty());

    clerk.Expect("临柜复核").Enter("hedPassword", demo::kSupervisorPassword).Key(Qt::Key_Return);
    EXPECT_EQ(ExecCustFlow(form, 143003, true, /*check*/ true), 0);
    // The first 121000 belongs to the cancelled attempt. The approved one adds the other four:
    // review asked for, supervisor checked, review repeated, function sent.
    EXPECT_THAT(counter.Functions(), ElementsAre(121000, 121000, 121042, 121000, 143003));
    EXPECT_EQ(counter.Last(143003).Text("audit_action"), "2");
    // The function's own answer is the one left in the form, not that of the review requests sent
    // before it.
    EXPECT_EQ(form.Answer().First().Text("client_id"), demo::kFaceReviewed.id);
}

} // namespace

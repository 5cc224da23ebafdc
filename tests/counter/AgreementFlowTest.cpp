/*
 * Checks how agreement functions are turned into counter requests: field layout, source of the
 * values, review and error display. The fixture has the test counter log each function it carries
 * out, so a test can tell a request that was merely sent from one that took effect. Values are put
 * into the form's named fields first, then Exec sends the function, and the packet is read back
 * from the counter. Expected dialogs are queued before the call, since they open while it runs.
 */
#include "counter/AgreementFlow.h"
#include "support/Desk.h"

#include <QMessageBox>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

using namespace agreement_function;

// Ends with a comma and a blank so that a function's own fields can be appended directly.
constexpr const char* kStandardHeader =
    "op_branch_no I, operator_no S18, user_type S1, op_password S15, op_station S255, op_entrust_way S1, "
    "menu_id I, function_id I, branch_no I, audit_action S1, ";

class AgreementFlow : public FormTest {
protected:
    AgreementFlow()
    {
        // Serves the six functions with the same statement; a row in operator_log then means that
        // the function was really carried out.
        for (const int functionNo :
             {kMaintainTemplate, kQueryTemplates, kSign, kQueryAgreements, kCorrect, kCancel})
            desktop.CentralCounter().Serve({{functionNo, kRecord}});
    }

    int Exec(int functionNo, bool showError, bool check = false)
    {
        // The review is skipped unless a test passes check, so the layout tests see just the
        // function's own request.
        return ExecAgreementFlow(form.Session(), functionNo, showError, check);
    }

    /// Function and client of each request that the counter carried out.
    QStringList Recorded()
    {
        return counter.Column("SELECT business_flag || ':' || client_id FROM operator_log");
    }

    // The placeholders take the request fields of the same name. A layout without client_id logs
    // an empty client.
    static constexpr const char* kRecord =
        "INSERT INTO operator_log (business_flag, client_id) VALUES (:function_id, :client_id)";
};

TEST_F(AgreementFlow, EachFunctionSendsItsOwnLayout)
{
    // Written out in full, because the order and width of the fields are part of what is compared.
    const std::pair<int, const char*> layouts[] = {
        {kMaintainTemplate,
         "action_in I, bull_title S100, acct_exch_type S4, prodta_no S24, active_flag S1, version S4, "
         "file_path S255, as_name S255, agree_type S1, file_md5 S32, need_risk_flag S1, agree_model_no S16, "
         "prod_code S32, home_page S64, agree_sub_type S4"},
        {kQueryTemplates, "agree_model_no S16, acct_exch_type S4, active_flag S1, agree_type S1, prodta_no "
                          "S24, prod_code S32, "
                          "action_in I, agree_sub_type S4"},
        {kSign,
         "client_id S18, fund_account S18, sdc_account S32, acct_exch_type S4, prod_code S32, agree_type S1, "
         "agree_sub_type S4, trans_account S32, agency_no S10, remark S2000, sub_risk_flag S1, risk_level I, "
         "csfc_begin_date I, csfc_end_date I, agree_model_no S16, prodta_no S24"},
        {kQueryAgreements,
         "action_in I, agreement_id S16, client_id S18, fund_account S18, sdc_account S32, agree_model_no "
         "S16, "
         "acct_exch_type S4, agree_type S1, begin_date I, end_date I, sign_status S1, position_str S32, "
         "request_num I, en_branch_no S2000, init_date I, serial_no I"},
        {kCorrect, "client_id S18, fund_account S18, sdc_account S32, agreement_id S16, sub_risk_flag S1, "
                   "risk_level I, "
                   "csfc_begin_date I, csfc_end_date I, remark S2000"},
        {kCancel, "client_id S18, fund_account S18, sdc_account S32, agreement_id S16, remark S2000"},
    };
    // Each round starts from freshly initialised fields and sets only the client, so the
    // comparison covers names, types and widths even where a field has no value.
    for (const auto& [functionNo, body] : layouts) {
        form.InitBusiFields();
        form.SetFieldValue("client_id", demo::kIndividual.id);
        EXPECT_EQ(Exec(functionNo, /*showError*/ true), 0);

        const SentRequest sent = counter.Last(functionNo);
        EXPECT_EQ(sent.Layout(), kStandardHeader + QString(body)) << functionNo;
        EXPECT_EQ(sent.Value("function_id"), functionNo);
        EXPECT_EQ(sent.timeout, 5000);
        EXPECT_EQ(sent.sysNode, 1);
    }
    // The two template functions have no client_id in their layout, hence nothing after the colon.
    EXPECT_THAT(Recorded(), ElementsAre("148200:", "148201:", "148202:80001", "148203:80001", "148204:80001",
                                        "148205:80001"));
}

TEST_F(AgreementFlow, ValuesComeFromTheNamedParametersOfTheSameName)
{
    form.InitBusiFields();
    // "undeclared" is in no layout and must vanish without an error; the dump below shows no trace
    // of it.
    for (const auto& [name, value] : {std::pair{"agree_model_no", "M001"},
                                      {"acct_exch_type", "A01"},
                                      {"active_flag", "1"},
                                      {"agree_type", "@"},
                                      {"agree_sub_type", "01"},
                                      {"client_id", demo::kIndividual.id},
                                      {"undeclared", "x"}}) {
        form.SetFieldValue(name, value);
    }
    ASSERT_EQ(Exec(kQueryTemplates, true), 0);
    // Fields follow the order of the layout, not the order in which they were set. One without a
    // value, such as prodta_no, is listed without an equals sign.
    EXPECT_EQ(
        counter.Last(kQueryTemplates).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
        "op_station S255=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=148201, "
        "branch_no I=8, audit_action S1=0, agree_model_no S16=M001, acct_exch_type S4=A01, "
        "active_flag S1=1, agree_type S1=@, prodta_no S24, prod_code S32, action_in I, "
        "agree_sub_type S4=01");
    EXPECT_EQ(counter.Last(kQueryTemplates).branchNo, demo::kBranch);

    ASSERT_EQ(Exec(kSign, true), 0);
    EXPECT_EQ(counter.Last(kSign).Text("agree_sub_type"), "01");
    ASSERT_EQ(Exec(kQueryAgreements, true), 0);
    // The value of agree_sub_type is still set, but this function does not declare the field, so
    // it is not sent.
    EXPECT_THAT(counter.Last(kQueryAgreements).Layout(), Not(HasText("agree_sub_type")));
}

TEST_F(AgreementFlow, ANumberOutsideTheCatalogueIsWarnedAboutAndNotSent)
{
    // 143001 is a customer function, and 148199 and 148206 lie directly below and above the
    // agreement range 148200 to 148205.
    for (const int functionNo : {143001, 148199, 148206}) {
        clerk.Expect("客户端接口中找不到功能" + QString::number(functionNo) + "的定义")
            .Then([&] {
                const auto* box = qobject_cast<QMessageBox*>(clerk.Surface());
                ASSERT_TRUE(box);
                EXPECT_EQ(box->windowTitle(), "警告");
                EXPECT_EQ(box->buttons().size(), 1);
            })
            .Dismiss();
        // The warning comes up although showError is false: that switch does not cover a number
        // without a definition.
        EXPECT_EQ(Exec(functionNo, /*showError*/ false), kRequestFailed);
    }
    EXPECT_THAT(counter.Requests(), IsEmpty());
}

TEST_F(AgreementFlow, NumberZeroSendsNothing)
{
    // Zero counts as success with or without a review, and not even the review's own request goes
    // out.
    EXPECT_EQ(Exec(0, true, /*check*/ false), 0);
    EXPECT_EQ(Exec(0, true, /*check*/ true), 0);
    EXPECT_THAT(counter.Requests(), IsEmpty());
}

TEST_F(AgreementFlow, AReviewedFunctionGoesOutOnceTheSupervisorApproved)
{
    form.InitBusiFields();
    form.SetFieldValue("client_id", demo::kFaceReviewed.id);
    clerk.Expect("临柜复核").Enter("hedPassword", demo::kSupervisorPassword).Key(Qt::Key_Return);
    EXPECT_EQ(Exec(kSign, true, /*check*/ true), 0);

    // The first 121000 finds that a review is needed, 121042 goes out for the supervisor's entry,
    // the second 121000 follows the approval, and only then is the function sent.
    EXPECT_THAT(counter.Functions(), ElementsAre(121000, 121042, 121000, kSign));
    // An unreviewed request carries "0" here, as the dump in the test of the named parameters
    // shows.
    EXPECT_EQ(counter.Last(kSign).Text("audit_action"), "2");
    EXPECT_THAT(Recorded(), ElementsAre("148202:80009"));
}

TEST_F(AgreementFlow, AReviewThatDoesNotLetTheRequestGoGivesItsResult)
{
    form.InitBusiFields();
    form.SetFieldValue("client_id", demo::kFaceReviewed.id);
    // Escape ends the review unapproved, so the caller gets the review's result and kSign is never
    // sent.
    clerk.Expect("临柜复核").Key(Qt::Key_Escape);
    EXPECT_EQ(Exec(kSign, true, /*check*/ true), kFaceReviewNeeded);

    // The review shows its own failures, whatever the caller asked for its request.
    counter.Fail(121000, Fault::CounterError);
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    EXPECT_EQ(Exec(kSign, /*showError*/ false, /*check*/ true), CounterProbe::kInjectedError);

    EXPECT_THAT(counter.Requests(kSign), IsEmpty());
    EXPECT_THAT(Recorded(), IsEmpty());
}

TEST_F(AgreementFlow, TheCounterErrorIsShownOnlyWhenAskedForButAFailedSendAlways)
{
    // The refusal stays in force for both calls, so the same number comes back silently first and
    // with its text second.
    counter.Refuse(kCancel, 145001, "协议不存在");
    form.InitBusiFields();
    EXPECT_EQ(Exec(kCancel, /*showError*/ false), 145001);

    clerk.Expect("协议不存在").Dismiss();
    EXPECT_EQ(Exec(kCancel, /*showError*/ true), 145001);

    counter.Fail(kCancel, Fault::NotSent);
    clerk.Expect("数据包发送失败").Dismiss();
    // A request that never left has no counter number to return, so the result is kRequestFailed
    // instead of 145001.
    EXPECT_EQ(Exec(kCancel, /*showError*/ false), kRequestFailed);
}

} // namespace

/*
 * Checks the review that may stand between a built request and its sending. SendWithAudit first
 * asks the counter through 121000; the answer lets the request go, calls for a supervisor at the
 * desk, or leaves it to the back office. The tests read the order of the functions that reached
 * the counter, the packets themselves and operator_log, which shows whether the operation took
 * effect. The second fixture runs the same review on a bare session, with a prompt in place of the
 * dialog.
 */
#include "support/Desk.h"
#include "support/Session.h"

#include "counter/BusiFormReview.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int kReviewed = 148202;

class Review : public FormTest {
protected:
    Review()
    {
        // A row in operator_log means that the function was carried out, not merely received or
        // pre-checked.
        desktop.CentralCounter().Serve(
            {{kReviewed, "INSERT INTO operator_log (client_id) VALUES (:client_id)"}});
    }

    int SendFor(const demo::Client& client)
    {
        Request request(form.Session(), kReviewed, header::kShort);
        // The fields go out in the order of these calls. remark has no value and must still appear
        // in the packet.
        request.Str("client_id", 18, client.id).Str("remark", 20, kNoValue).Str("op_content", 2000, "签署");
        return request.SendWithAudit({.showError = true, .showLevelMsg = true});
    }

    QStringList Recorded() { return counter.Column("SELECT client_id FROM operator_log"); }
};

TEST_F(Review, AnUnlistedFunctionIsNotReviewedButMayStillBeRated)
{
    // With no function marked as reviewed, the request goes out directly and 121000 is never
    // called.
    counter.Sql("UPDATE functions SET reviewed = 0");
    EXPECT_EQ(SendFor(demo::kFaceReviewed), 0);
    EXPECT_THAT(counter.Functions(), ElementsAre(kReviewed));
    EXPECT_EQ(form.TakePendingRatingFunction(), kReviewed);
    // Taking the pending function also clears it, so a second call gives -1.
    EXPECT_EQ(form.TakePendingRatingFunction(), -1);
}

TEST_F(Review, SupervisorApprovesAndTheRequestGoesOutAsBuilt)
{
    clerk.Expect("临柜复核")
        .Then([&] { EXPECT_EQ(clerk.Text("hedOperator"), demo::kSupervisor); })
        .Enter("hedPassword", demo::kSupervisorPassword)
        .Key(Qt::Key_Return);
    EXPECT_EQ(SendFor(demo::kFaceReviewed), 0);

    EXPECT_THAT(counter.Functions(), ElementsAre(121000, 121042, 121000, kReviewed));
    EXPECT_EQ(counter.Last(121000).Text("audit_action"), "2");
    // The approval leaves the request as it was built: no audit_action is added, and remark stays
    // without a value.
    EXPECT_EQ(
        counter.Last(kReviewed).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_password S15=demo8001, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, menu_id I=621899, function_id I=148202, "
        "client_id S18=80009, remark S20, op_content S2000=签署");
    EXPECT_EQ(counter.Last(kReviewed).branchNo, 0);
    EXPECT_THAT(Recorded(), ElementsAre(demo::kFaceReviewed.id));
}

TEST_F(Review, OkIsNoApprovalUnlessTheCounterAcceptedWhatStandsInTheDialog)
{
    // OK is pressed with no password, with a wrong one, and after the operator was changed behind
    // the right one. None of these approves, so the dialog is still open for Escape.
    clerk.Expect("临柜复核")
        .Press("hbtnOK")
        .Enter("hedPassword", "wrong")
        .Press("hbtnOK")
        .Enter("hedPassword", demo::kSupervisorPassword)
        .Enter("hedOperator", "9002")
        .Press("hbtnOK")
        .Key(Qt::Key_Escape);
    clerk.Expect("复核柜员或密码错误").Dismiss();

    EXPECT_EQ(SendFor(demo::kFaceReviewed), kFaceReviewNeeded);
    EXPECT_THAT(counter.Requests(kReviewed), IsEmpty());
}

TEST_F(Review, AReviewTheCounterNamesByNoNumberIsRefusedAndNothingIsRecorded)
{
    // The details of the review come in brackets within the error text. "zz" is no integer, so no
    // supervisor can be asked; the error is shown and the result stays kFaceReviewNeeded.
    counter.Refuse(121000, kFaceReviewNeeded, "需要临柜复核[process_id=zz,supervisor=9001]");
    clerk.Expect("功能121000的应答字段error_info的值“zz”不是有效的整数").Dismiss();
    EXPECT_EQ(SendFor(demo::kFaceReviewed), kFaceReviewNeeded);
    EXPECT_THAT(counter.Requests(kReviewed), IsEmpty());
    EXPECT_THAT(Recorded(), IsEmpty());
}

TEST_F(Review, BackOfficeGetsAPreCheckedOperationAndNothingIsRecorded)
{
    clerk.Expect("本操作需要第2级复核后才能执行！").Dismiss();
    EXPECT_EQ(SendFor(demo::kBackOfficeReviewed), kReviewPending);

    // The first 121000 reports a back-office review, the function itself then goes out as a
    // pre-check only, and the second 121000 files the operation for review.
    EXPECT_THAT(counter.Functions(), ElementsAre(121000, kReviewed, 121000));
    // Action 4 marks the pre-check, which explains why operator_log stays empty although the
    // function was sent.
    EXPECT_THAT(counter.Last(kReviewed).Dump(), HasText("audit_action S256=4"));
    EXPECT_THAT(counter.Last(121000).Dump(), HasText("audit_action S1=0"));
    EXPECT_THAT(counter.Column("SELECT op_content FROM pending_reviews"), ElementsAre("签署"));
    EXPECT_THAT(Recorded(), IsEmpty());
}

TEST_F(Review, ACounterThatRefusesThePreCheckGetsNoReviewAndItsRefusalIsTheAnswer)
{
    constexpr int kRefused = 150102;
    counter.Refuse(kReviewed, kRefused, "客户资金账户已冻结");
    clerk.Expect("客户资金账户已冻结").Dismiss();
    EXPECT_EQ(SendFor(demo::kBackOfficeReviewed), kRefused);

    // The second 121000 is missing: what the counter would refuse anyway is not filed, and the
    // caller gets 150102 instead of kReviewPending.
    EXPECT_THAT(counter.Functions(), ElementsAre(121000, kReviewed));
    EXPECT_THAT(counter.Column("SELECT op_content FROM pending_reviews"), IsEmpty());
    EXPECT_THAT(Recorded(), IsEmpty());
}

TEST_F(Review, TheReviewSeesEveryValueAndItsBusinessDataAllButTheContent)
{
    // Both texts have 128 characters, but at two bytes for each 珅, as in GBK, they take 255 and
    // 256 bytes. In the business data the first still fits S256 while the second moves to S2000,
    // so the width follows the bytes.
    const QString shortText = QString(127, u'珅') + 'a';
    const QString longText = QString(128, u'珅');
    clerk.Expect("本操作需要第2级复核后才能执行！").Dismiss();
    Request request(form.Session(), kReviewed, header::kShort);
    request.Str("client_id", 18, demo::kBackOfficeReviewed.id)
        .Str("short_text", 2000, shortText)
        .Str("long_text", 2000, longText)
        .Str("op_content", 2000, "签署");
    EXPECT_EQ(request.SendWithAudit({.showError = true, .showLevelMsg = true}), kReviewPending);

    const SentRequest review = counter.Requests(121000).first();
    EXPECT_EQ(
        review.Layout(),
        "op_branch_no I, operator_no S18, user_type S1, menu_id I, function_id I, branch_no I, "
        "money_type S3, risk_level I, audit_action S1, fund_account S18, client_id S18, client_group I, "
        "room_code I, stock_account S15, exchange_type S4, stock_code S6, stock_price F3, "
        "occur_amount F2, occur_balance F2, pre_serial_no I, asset F2, market_value F2, audit_check S1, "
        "dll_name S32, op_content S2000, business_data R" +
            QString::number(review.Value("business_data").toByteArray().size()));
    EXPECT_EQ(review.Text("function_id"), "148202");
    EXPECT_EQ(review.Text("client_id"), demo::kBackOfficeReviewed.id);
    EXPECT_EQ(review.Text("audit_check"), "0");
    EXPECT_EQ(review.Text("op_content"), "签署");
    // Fields of the review that the request does not have go out empty, or as 0 where they are
    // integers.
    EXPECT_EQ(review.Text("money_type"), "");
    EXPECT_EQ(review.Text("risk_level"), "0");

    SentRequest business;
    // The business data is a packet in its own right; decoded, it can be examined like a sent
    // request.
    business.packet = *standin::Packet::Decode(review.Value("business_data").toByteArray());
    // The declared widths are not kept: client_id was built as S18 and is S256 here. op_content is
    // absent because it travels as a field of the review itself.
    EXPECT_EQ(business.Layout(),
              "user_type S256, op_branch_no S256, operator_no S256, op_password S256, op_station S256, "
              "op_entrust_way S256, menu_id S256, branch_no S256, audit_action S256, sysnode_id S256, "
              "function_id S256, client_id S256, short_text S256, long_text S2000");
    EXPECT_EQ(business.Text("op_password"), demo::kOperatorPassword);
    EXPECT_EQ(business.Text("long_text"), longText);
    // The check goes from "0" in the first review request to "1" in the one after the pre-check.
    EXPECT_EQ(counter.Requests(121000).last().Text("audit_check"), "1");
}

/// The review of a session of no form: the host lists the one function, and the supervisor is asked only
/// through the prompt that the session was given.
class SessionReview : public SessionTest, private ISupervisorPrompt {
protected:
    SessionReview()
    {
        services.Offer<Listed>(IAuditionList::kName);
        reviewed.InitBusiFields();
        counter.Answer(kReviewed, standin::Table{});
        // Refuses until the request carries action 2, so the first 121000 starts the review and
        // the repeated one passes. The prompt gets its arguments from the brackets: operator 9001
        // and process 17.
        counter.Answer(121000, [this](const SentRequest& request) -> standin::Table {
            if (request.Text("audit_action") != "2")
                throw standin::Refusal{kFaceReviewNeeded, "需要临柜复核[process_id=17,operator=9001]"};
            return {};
        });
    }

    int Send(TCounterSession& on)
    {
        Request request(on, kReviewed, header::kShort);
        request.Str("client_id", 18, demo::kFaceReviewed.id);
        return request.SendWithAudit({.showError = true});
    }

    // Has this fixture as its prompt, unlike the inherited session, which serves as the case
    // without one.
    TCounterSession reviewed{services, context, this};
    QStringList asked;
    bool approve = true;

private:
    struct Listed : IAuditionList {
        int Count() override { return 1; }
        bool NeedsReview(int functionNo) override { return functionNo == kReviewed; }
    };

    bool AskSupervisor(const QString& supervisorCode, int processId) override
    {
        // Keeps the arguments as one string, such as "9001 17", so that a test sees both whom and
        // what was asked.
        asked.append(supervisorCode + ' ' + QString::number(processId));
        return approve;
    }
};

TEST_F(SessionReview, TheSupervisorIsAskedThroughThePromptAndTheRequestGoesOutApproved)
{
    EXPECT_EQ(Send(reviewed), 0);
    EXPECT_THAT(asked, ElementsAre("9001 17"));
    // No 121042 here: checking the supervisor is left to the prompt, and its yes leads straight to
    // the second 121000.
    EXPECT_THAT(counter.Functions(), ElementsAre(121000, 121000, kReviewed));
    EXPECT_EQ(counter.Last(121000).Text("dll_name"), reviewed.Review().ModuleName());
    EXPECT_EQ(counter.Last(kReviewed).Text("client_id"), demo::kFaceReviewed.id);
}

TEST_F(SessionReview, WithoutAnApprovalOrAPromptTheFaceReviewEndsSilently)
{
    approve = false;
    EXPECT_EQ(Send(reviewed), kFaceReviewNeeded);
    EXPECT_EQ(Send(session), kFaceReviewNeeded);
    // One entry for two attempts: the session without a prompt asked nobody, and both ended after
    // a single 121000.
    EXPECT_THAT(asked, ElementsAre("9001 17"));
    EXPECT_THAT(counter.Functions(), ElementsAre(121000, 121000));
    // A request that was not let through leaves no rating pending.
    EXPECT_EQ(reviewed.Review().TakePendingRatingFunction(), -1);
}

} // namespace

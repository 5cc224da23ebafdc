/*
 * Decides whether an operation may go ahead at once, needs a supervisor or goes to the back
 * office. Review reads the client's rule and may open a process in face_reviews; Approve marks
 * that process approved; the operation is then sent again with audit_action "2", and Review uses
 * the approval up. The state column links these separate calls, going from open to approved to
 * used.
 */
#include "standin/counter/Functions.h"

namespace standin {
namespace {

constexpr int kReviewPending = 120182;
constexpr int kFaceReviewNeeded = 120183;

Table Done()
{
    return Table::Of({{"error_no", 0}});
}

/// Opens a process for the supervisor to approve.
Table AskForFaceReview(Call& call, const QString& supervisor)
{
    // Kept in a variable because the stored row and the answer's text must name the same process.
    const int processId = call.NextSerialNo();
    call.Run("INSERT INTO face_reviews VALUES (:process, :function_id, :client_id, :op_content, 'open')",
             {{"process", processId}});
    call.outcome = {kFaceReviewNeeded,
                    QString("需要临柜复核[process_id=%1,supervisor=%2]").arg(processId).arg(supervisor)};
    return {};
}

/// An approval holds for the operation that the supervisor saw, and only once.
void UseApproval(const Call& call)
{
    // One statement both finds the approval and spends it. A repeated request finds the state
    // 'used', gets no process_id back and is refused.
    const QVariant used = call.Value(R"(
        UPDATE face_reviews SET state = 'used'
        WHERE state = 'approved' AND function_no = :function_id AND client_id = :client_id
          AND op_content = :op_content
        RETURNING process_id)");
    if (!used.isValid())
        throw Refusal{121002, "该操作尚未通过临柜复核"};
}

Table Review(Call& call)
{
    const Table rule =
        call.Run("SELECT supervisor, back_office FROM review_rules WHERE client_id = :client_id");
    // A client without a rule yields an empty supervisor and false here, and so needs neither
    // review.
    const QString supervisor = rule.rows.value(0).value(0).toString();
    const bool backOffice = rule.rows.value(0).value(1).toBool();

    // Tested before the supervisor, so a request submitted for back-office review is queued
    // without asking for or using an approval.
    if (call.Text("audit_check") == "1") {
        call.Run(
            "INSERT INTO pending_reviews VALUES (:function_id, :client_id, :op_content, :business_data)");
        call.outcome = {kReviewPending, "已提交后台复核[audit_level=2]"};
        return {};
    }
    if (!supervisor.isEmpty() && call.Text("audit_action") != "2")
        return AskForFaceReview(call, supervisor);
    if (!supervisor.isEmpty())
        UseApproval(call);
    // Reached only after any approval has been used. The outcome reports the pending review, while
    // the answer still carries the row from Done().
    if (backOffice)
        call.outcome = {kReviewPending, "需要后台复核"};
    return Done();
}

Table Approve(Call& call)
{
    const QString stored =
        call.Value("SELECT password FROM supervisors WHERE code = :audit_operator_no").toString();
    if (!MatchesPassword(stored, call.Text("auditop_password")))
        throw Refusal{121043, "复核柜员或密码错误"};
    // A used process cannot be approved again, which would let it serve twice. Approving one that
    // is already approved succeeds and changes nothing.
    const QVariant approved = call.Value("UPDATE face_reviews SET state = 'approved' WHERE process_id = "
                                         ":process_id AND state <> 'used' RETURNING 1");
    if (!approved.isValid())
        throw Refusal{121044, "复核流程不存在"};
    return Done();
}

} // namespace

void ServeReviews(Counter& counter)
{
    counter.Serve(121000, Review);
    counter.Serve(121042, Approve);
}

} // namespace standin

/*
 * Sends a supervisor's code and password to the counter for approval of a review process, and runs
 * the dialog that collects them. Validating the password field sends the request and keeps the
 * outcome in approved_. The OK button sends nothing and only reads that flag. Since an edit of
 * either field withdraws the approval, the dialog is accepted only if validation succeeded after
 * the last edit.
 */
#include "dialogs/UFaceAudit.h"

#include "counter/BusiFormReview.h"
#include "counter/CounterSession.h"
#include "formats/Text.h"
#include "platform/Guard.h"

bool SendFaceAudit(TCounterSession& session, const QString& supervisorCode, const QString& supervisorPassword,
                   int processId)
{
    using namespace field;
    static constexpr FieldDef kHeader[] = {kOpBranchNo,   kOperatorNo, kUserType,   kOpStation64,
                                           kOpEntrustWay, kMenuId,     kFunctionId, kOpPassword15};
    Request request(session, 121042, kHeader);
    request.Int("audit_branch_no", 0)
        .Str("audit_operator_no", 18, supervisorCode)
        .Str("auditop_password", 15, supervisorPassword)
        .Int("process_id", processId)
        .Int("audit_level", 1)
        .Int("occur_date", 0)
        .Int("task_serial_no", 0)
        .Str("audit_remark", 255, "")
        .Int("risk_level", session.GetFieldValue("risk_level", 'I'))
        .Str("fund_account", 18, session.GetFieldValue("fund_account", 'S'))
        .Str("client_id", 18, session.GetFieldValue("client_id", 'S'))
        .Str("client_name", 60, session.GetFieldValue("client_name", 'S'))
        .Str("dll_name", 32, session.Review().ModuleName())
        .Str("op_content", 2000, session.GetFieldValue("op_content", 'S'));
    // Only the code 0 counts as approval; every other result of Send becomes false.
    return request.Send({.sysNode = 1, .showError = true}) == 0;
}

TfrmFaceAudit::TfrmFaceAudit(TCounterSession& session, QWidget* owner, const QString& supervisorCode,
                             int processId)
    : TDialog("UFaceAudit", owner), session_(session), processId_(processId)
{
    // Filled in before Changed is connected below, so presetting the code does not run
    // hedOperatorChange.
    hedOperator->SetText(Trim(supervisorCode));
    hedPassword->OnValidate([this] { return hedPasswordValidate(); });
    Connect(hedOperator, &TZq08Edit::Changed, this, &TfrmFaceAudit::hedOperatorChange);
    // An approval belongs to the password that was sent, so typing another one withdraws it.
    Connect(hedPassword, &TZq08Edit::Changed, this, [this] { approved_ = false; });
    Connect(hbtnOK, &TZq08Button::Clicked, this, &TfrmFaceAudit::hbtnOKClick);
    Connect(hbtnCancel, &TZq08Button::Clicked, this, &QDialog::reject);
}

void TfrmFaceAudit::FormShow()
{
    // The review never has values for the supervisor to enter again.
    gbxAuditParams->hide();
    (hedOperator->text().isEmpty() ? hedOperator : hedPassword)->setFocus();
}

void TfrmFaceAudit::hedOperatorChange()
{
    // The approval was given for the former code, and the password belonged to it too: both have
    // to be given again.
    approved_ = false;
    hedPassword->Clear();
}

bool TfrmFaceAudit::hedPasswordValidate()
{
    approved_ = SendFaceAudit(session_, hedOperator->text(), hedPassword->GetAsPassword(), processId_);
    // A refused password has to be typed afresh. If clearing raises Changed, its handler sets
    // approved_ to false, which it already is.
    if (!approved_)
        hedPassword->Clear();
    return approved_;
}

void TfrmFaceAudit::hbtnOKClick()
{
    // Without an approval the dialog stays open and the user is led back to the field whose
    // validation asks for one.
    if (approved_)
        accept();
    else
        hedPassword->setFocus();
}

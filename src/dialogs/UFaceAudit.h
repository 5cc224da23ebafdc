#pragma once

#include "controls/Button.h"
#include "controls/Dialog.h"
#include "controls/Edit.h"

class TCounterSession;

/// Asks the counter to accept a supervisor's approval of a review process.
bool SendFaceAudit(TCounterSession& session, const QString& supervisorCode, const QString& supervisorPassword,
                   int processId);

/// A supervisor approves an operation at the counter. The dialog ends with OK only when the counter has
/// accepted the very code and password that stand in it.
class TfrmFaceAudit : public TDialog {
public:
    TfrmFaceAudit(TCounterSession& session, QWidget* owner, const QString& supervisorCode, int processId);

protected:
    void FormShow() override;

private:
    void hedOperatorChange();
    bool hedPasswordValidate();
    void hbtnOKClick();

    TZq08Edit* const hedOperator = Component("hedOperator");
    TZq08PasswordEdit* const hedPassword = Component("hedPassword");
    QWidget* const gbxAuditParams = Component("gbxAuditParams");
    TZq08Button* const hbtnOK = Component("hbtnOK");
    TZq08Button* const hbtnCancel = Component("hbtnCancel");

    TCounterSession& session_;
    const int processId_;
    bool approved_ = false;
};

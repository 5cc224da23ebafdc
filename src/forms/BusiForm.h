#pragma once

#include "counter/BusiFormReview.h"
#include "counter/ClientContext.h"
#include "counter/CounterSession.h"
#include "forms/AppForm.h"

/// The parent of every business form: the counter session that it owns and hands to its data objects, with
/// the counter review whose supervisor this form asks in its dialog, and the current client that it hands to
/// the objects that load one, with the hot keys (BusiFormClient.cpp).
///
/// A form runs one request at a time. Whatever tries to start another during the wait is aborted silently.
class TBusiForm : public TAppForm, private ISupervisorPrompt {
public:
    ~TBusiForm() override;

    /// Takes effect when the running handler has returned.
    virtual void CloseForm();

    TCounterSession& Session() { return session_; }
    TClientContext& ClientContext() { return client_; }

    // The session's, for the form's own requests.

    IK7Comm& GetComm() { return session_.GetComm(); }
    IObjectPool& GetObjectPool() { return session_.GetObjectPool(); }
    TK7CommDataPacker& GetPacker() { return session_.GetPacker(); }
    TK7CommDataUnpacker& GetUnpacker() { return session_.GetUnpacker(); }
    TBiz2Packer& GetBiz2Packer() { return session_.GetBiz2Packer(); }
    TBiz2Unpacker& GetBiz2Unpacker() { return session_.GetBiz2Unpacker(); }

    void InitBusiFields() { session_.InitBusiFields(); }
    void SetFieldValue(const QString& name, const QVariant& value) { session_.SetFieldValue(name, value); }
    QVariant GetFieldValue(const QString& name, char kind) const
    {
        return session_.GetFieldValue(name, kind);
    }

    Request PackCommonHeader(int functionNo) { return session_.PackCommonHeader(functionNo); }
    int CallFunction(int functionNo, const SendOptions& options)
    {
        return session_.CallFunction(functionNo, options);
    }
    int SendAndReceive(int timeout, bool showError) { return session_.SendAndReceive(timeout, showError); }
    bool IsWaitingForAnswer() const { return session_.IsWaitingForAnswer(); }
    static void ProcessOneMessage(QWidget* window = nullptr);

    AnswerRows Answer() { return session_.Answer(); }
    const QString& ChannelFailure() const { return session_.ChannelFailure(); }
    void ShowErrorInfo() { session_.ShowErrorInfo(); }

    // The session's counter review.

    int CheckAudit(int functionNo, bool showError, bool showLevelMsg)
    {
        return session_.Review().CheckAudit(functionNo, showError, showLevelMsg);
    }
    int CallFunctionWithAudit(int functionNo, const AuditOptions& options)
    {
        return session_.CallFunctionWithAudit(functionNo, options);
    }
    bool NeedsClientEvaluation(int functionNo) { return session_.Review().NeedsClientEvaluation(functionNo); }
    int TakePendingRatingFunction() { return session_.Review().TakePendingRatingFunction(); }

    // The current client.

    void SetClientBranch(int branchNo) { client_.SetClientBranch(branchNo); }
    void SetClientId(const QString& clientId) { client_.SetClientId(clientId); }
    void SetClientSysNode(int sysNode) { client_.SetClientSysNode(sysNode); }
    void SetFundAccount(const QString& fundAccount) { client_.SetFundAccount(fundAccount); }
    void SetClientPropertyLevel(int level) { client_.SetClientPropertyLevel(level); }
    void SetClientAssetProp(char assetProp) { client_.SetClientAssetProp(assetProp); }

    /// The operator context as it was at set-up, before any client.
    const TRCommonInfo& SetupCommonInfo() const { return setupInfo_; }
    void SetCommonInfo(const TRCommonInfo& info) { CopyCommonInfo(LiveCommonInfo(), info); }

    void ApplyUIManageTo(QWidget* form);
    static bool HasIDInput(const QWidget* owner);

protected:
    using TAppForm::TAppForm;

    void InitForm() override;
    void HostHotKey(int id) override;

private:
    /// In the dialog 临柜复核.
    bool AskSupervisor(const QString& supervisorCode, int processId) override;

    void RegisterHotKeys();
    void ReleaseHotKeys();
    void ShowDeputyInfo();
    void ShowClientFile();
    void OpenClientLayout();

    TCounterSession session_{HostServices(), LiveCommonInfo(), this};
    TClientContext client_{HostServices(), LiveCommonInfo(), this};
    TRCommonInfo setupInfo_;
    bool closing_ = false;
};

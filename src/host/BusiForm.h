#pragma once

#include "host/AppForm.h"
#include "host/CounterSession.h"

class TZq08IDEdit;
class TZq08IDRZEdit;

constexpr int kReviewPending = 120182; ///< accepted, but a further review level must still approve
constexpr int kFaceReviewNeeded = 120183;

/// The parent of every business form: the counter session that it owns and hands to its data objects, the
/// counter review (BusiFormReview.cpp), and the current client with the hot keys (BusiFormClient.cpp).
///
/// A form runs one request at a time. Whatever tries to start another during the wait is aborted silently.
class TBusiForm : public TAppForm, public IReviewGate {
public:
    ~TBusiForm() override;

    /// Takes effect when the running handler has returned.
    virtual void CloseForm();

    TCounterSession& Session() { return session_; }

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

    TBiz2Packer& BeginRequest() { return session_.BeginRequest(); }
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

    // The counter review.

    /// 0 when the function may be sent now; otherwise the review's last answer.
    int CheckAudit(int functionNo, bool showError, bool showLevelMsg);
    /// Passes what stands in the request builder through the review, then sends it as it was built.
    int CallFunctionWithAudit(int functionNo, const AuditOptions& options) override;
    bool NeedsClientEvaluation(int functionNo) const;
    /// The last function through the review that the client is to rate, or -1. Each is given only once.
    int TakePendingRatingFunction() { return std::exchange(pendingRatingFunction_, -1); }
    const QString& ModuleName() const { return moduleName_; }

    // The current client.

    void SetClientBranch(int branchNo);
    void SetClientId(const QString& clientId) { LiveCommonInfo().ClientId = clientId; }
    void SetClientSysNode(int sysNode) { LiveCommonInfo().ClientSysNode = sysNode; }
    void SetFundAccount(const QString& fundAccount) { LiveCommonInfo().FundAccount = fundAccount; }
    void SetClientPropertyLevel(int level) { clientPropertyLevel_ = level; }
    void SetClientAssetProp(char assetProp) { LiveCommonInfo().ClientAssetProp = assetProp; }

    /// The operator context as it was at set-up, before any client.
    const TRCommonInfo& SetupCommonInfo() const { return setupInfo_; }
    void SetCommonInfo(const TRCommonInfo& info) { CopyCommonInfo(LiveCommonInfo(), info); }

    /// Null when the host shows no notices.
    IPopupMsg* PopupMsg() const { return popupMsg_; }
    void ApplyUIManageTo(QWidget* form);
    static bool HasIDInput(const QWidget* owner);

protected:
    using TAppForm::TAppForm;

    void InitForm() override;
    void HostHotKey(int id) override;

private:
    int AskReview(bool showError);
    bool AskSupervisor();
    int SubmitBackOfficeReview(int functionNo, bool faceReviewed, bool showError, bool showLevelMsg);
    int SendAuditRequest(char auditCheck);
    int SendAllFields(int functionNo);
    void PackFields(const QString& except);
    int TakeParametersFrom(const TBiz2Unpacker& built);
    void Rebuild(const TBiz2Unpacker& built);

    void RegisterHotKeys();
    void ReleaseHotKeys();
    void ShowDeputyInfo();
    void ShowClientFile();
    void OpenClientLayout();
    bool HasCurrentClient() const;

    TCounterSession session_{HostServices(), LiveCommonInfo(), this};
    TRCommonInfo setupInfo_;
    QString moduleName_;
    IPopupMsg* popupMsg_ = nullptr;
    IAuditionList* auditionList_ = nullptr;
    int pendingRatingFunction_ = -1;
    int clientPropertyLevel_ = 0;
    bool closing_ = false;
};

/// The module's own file name, without its folder.
QString GetModuleName();

// The first of each kind below `owner`, or null.
TZq08IDEdit* FindIDEdit(const QWidget* owner);
TZq08IDRZEdit* FindIDRZEdit(const QWidget* owner);
QWidget* FindChildFormOf(const QWidget* form);

#pragma once

#include "host/Answer.h"
#include "host/AppForm.h"
#include "host/Request.h"

#include <vector>

class TZq08IDEdit;
class TZq08IDRZEdit;

constexpr int kRequestFailed = -1;     ///< not sent, or not answered
constexpr int kReviewPending = 120182; ///< accepted, but a further review level must still approve
constexpr int kFaceReviewNeeded = 120183;

struct TFieldByValue {
    QString FieldName;
    QVariant Value;
};
using TBusiField = std::vector<TFieldByValue>;

/// The parent of every business form: its named parameters, the one road to the counter (BusiForm.cpp), the
/// counter review (BusiFormReview.cpp), and the current client with the hot keys (BusiFormClient.cpp).
///
/// A form runs one request at a time. Whatever tries to start another during the wait is aborted silently.
class TBusiForm : public TAppForm {
public:
    ~TBusiForm() override;

    /// Takes effect when the running handler has returned.
    virtual void CloseForm();

    // The named parameters.

    /// Leaves only the header values.
    void InitBusiFields();
    void SetFieldValue(const QString& name, const QVariant& value);
    /// For a missing parameter: empty when `kind` is 'S', else "0".
    QVariant GetFieldValue(const QString& name, char kind) const;

    // Sending. A result is 0, kRequestFailed, the channel's error number or the counter's code. Only the
    // counter's own error depends on showError; every other failure is always shown.

    /// The request builder, emptied.
    TBiz2Packer& BeginRequest();
    /// A request that begins with the form's direct header, for the client's branch and without function_id.
    Request PackCommonHeader(int functionNo);
    /// Sends what stands in the request builder.
    int CallFunction(int functionNo, const SendOptions& options);
    int SendAndReceive(int timeout, bool showError);
    bool IsWaitingForAnswer() const { return waiting_; }
    static void ProcessOneMessage(QWidget* window = nullptr);

    /// Has no rows unless the counter itself answered the last request, be it with an error.
    AnswerRows Answer();
    /// Why the last request got no answer from the counter; empty when it got one.
    const QString& ChannelFailure() const { return channelFailure_; }
    /// The box for the counter's error answer. Shows nothing when there was no answer.
    void ShowErrorInfo();

    // The counter review.

    /// 0 when the function may be sent now; otherwise the review's last answer.
    int CheckAudit(int functionNo, bool showError, bool showLevelMsg);
    /// Passes what stands in the request builder through the review, then sends it as it was built.
    int CallFunctionWithAudit(int functionNo, const AuditOptions& options);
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
    void RequireIdle() const;
    int FillPacketFromFields();
    void Address(int branchNo, int functionNo, int sysNode);
    bool AwaitAnswer(int handle, int timeout, const char** buffer, int* length);
    int OpenAnswer(const char* buffer, int length);
    int ReportChannelFailure(int result, const QString& text);

    int AskReview(bool showError);
    bool AskSupervisor();
    int SubmitBackOfficeReview(int functionNo, bool faceReviewed, bool showError, bool showLevelMsg);
    int SendAuditRequest(char auditCheck);
    int SendAllFields(int functionNo);
    void PackFields(const QString& except);

    void RegisterHotKeys();
    void ReleaseHotKeys();
    void ShowDeputyInfo();
    void ShowClientFile();
    void OpenClientLayout();
    bool HasCurrentClient() const;

    TBusiField fields_;
    TRCommonInfo setupInfo_;
    QString moduleName_;
    QString channelFailure_;
    IPopupMsg* popupMsg_ = nullptr;
    IAuditionList* auditionList_ = nullptr;
    int pendingRatingFunction_ = -1;
    int clientPropertyLevel_ = 0;
    bool waiting_ = false;
    bool answered_ = false;
    bool closing_ = false;
};

/// The module's own file name, without its folder.
QString GetModuleName();

// The first of each kind below `owner`, or null.
TZq08IDEdit* FindIDEdit(const QWidget* owner);
TZq08IDRZEdit* FindIDRZEdit(const QWidget* owner);
QWidget* FindChildFormOf(const QWidget* form);

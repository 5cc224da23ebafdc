#pragma once

#include "counter/CounterSession.h"

constexpr int kReviewPending = 120182; ///< accepted, but a further review level must still approve
constexpr int kFaceReviewNeeded = 120183;

/// The counter review that a session puts a request through before it sends it. Which functions need one the
/// host's "Auditionlist" says; of which kind the counter decides. A face review asks the supervisor prompt,
/// which a form supplies with its dialog.
class TCounterReview {
public:
    TCounterReview(TCounterSession& session, ISupervisorPrompt* supervisor);

    /// 0 when the function may be sent now; otherwise the review's last answer.
    int CheckAudit(int functionNo, bool showError, bool showLevelMsg);
    /// Passes what stands in the request builder through the review, then sends it as it was built.
    int CallFunctionWithAudit(int functionNo, const AuditOptions& options);
    bool NeedsClientEvaluation(int functionNo) const;
    /// The last function through the review that the client is to rate, or -1. Each is given only once.
    int TakePendingRatingFunction() { return std::exchange(pendingRatingFunction_, -1); }
    const QString& ModuleName() const { return moduleName_; }

private:
    int AskReview(bool showError);
    bool AskSupervisor();
    int SubmitBackOfficeReview(int functionNo, bool faceReviewed, bool showError, bool showLevelMsg);
    int SendAuditRequest(char auditCheck);
    int SendAllFields(int functionNo);
    void PackFields(const QString& except);
    int TakeParametersFrom(const TBiz2Unpacker& built);
    void Rebuild(const TBiz2Unpacker& built);

    TCounterSession& session_;
    ISupervisorPrompt* supervisor_;
    const QString moduleName_;
    int pendingRatingFunction_ = -1;
};

/// The module's own file name, without its folder.
QString GetModuleName();

#pragma once

#include <QString>

class TCounterSession;
struct TIdentityQuestion;

// The counter's answers on which the cross-branch rules rest. Each asks through the session; the send path
// shows the counter's errors.

/// Whether the function may be handled for a client of another branch.
bool IsCrossBranchFunction(TCounterSession& session, int functionNo);

enum class ZoneAnswer { Same, Other, Unknown };
/// Whether the client's branch lies in the operator's zone. A branch whose zone the counter does not give is
/// in no zone; a zone that could not be asked is Unknown.
ZoneAnswer CheckBranchZone(TCounterSession& session, int clientBranch);

/// The operator's menu rights grant the function: tier A through the client's branch, tier B the operator's.
bool CheckMenuRightsA(TCounterSession& session, int menuId, int functionNo);
bool CheckMenuRightsB(TCounterSession& session, int menuId, int functionNo);

/// The operator's cross-branch right 'Z'. The rights are asked once for the module's life.
bool HasCrossBranchRight(TCounterSession& session, int branch);
/// The operator's no-password right 'b'.
bool OperRightCheck(TCounterSession& session);

/// Asks the operator whether to go on when the menu holds functions not enabled across branches.
bool CheckMenuFunctions(TCounterSession& session);

/// The client signed the cross-branch agreement, or the branch does not require it, or the operator goes on
/// where the branch lets the agreement not block.
bool CheckTransBranchAgreement(TCounterSession& session, const QString& clientId, bool agreementBlocks);
bool HasTransBranchAgreement(TCounterSession& session, const QString& clientId);

/// Whether the counter accepts the password for the client and fund account in question. Nothing of it is
/// kept here.
bool CheckClientPassword(TCounterSession& session, const TIdentityQuestion& question,
                         const QString& password);

bool HasProhibitMark(const QString& restriction);
/// Whether the client's kind needs no photo, by `OrganScan` of the station.
bool DocumentScanNotRequired(const QString& organScan, char organFlag);

/// The prompt word of a password kind, such as "交易密码"; empty for others.
QString PasswordKindText(char kind);

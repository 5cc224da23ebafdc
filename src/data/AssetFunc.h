#pragma once

#include <QString>

class QWidget;
class TCounterSession;

/// What CheckRiskLevelExpiry found; it has shown the operator all but kRiskNothingToReport.
enum RiskLevelExpiry {
    kRiskNothingToReport = 0, ///< also when the check was skipped or could not ask
    kRiskExpired = 1,
    kRiskExpiresSoon = 2,
    kRiskNotRated = 3,
};

/// The system-node version that serves an asset property at a branch; empty when the counter cannot say.
void GetSysnodeVersion(TCounterSession& session, int branchNo, char assetProp, QString& version);

/// Tells the operator when the client's risk rating is missing, expired or about to expire. The counter says
/// how many months before its end date a rating counts as about to expire.
int CheckRiskLevelExpiry(TCounterSession& session, char paperType, char organFlag, int riskLevel, int endDate,
                         const QString& clientId);

/// Has the client confirm on the host's confirmation screen, when the host has one, for the form that works
/// for the client.
void ShowConfirmationMessage(QWidget* form, const QString& clientId, int seconds);

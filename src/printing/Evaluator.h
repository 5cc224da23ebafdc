#pragma once

#include <QString>

class TCounterSession;

/// Stands for the function that the form passed through the review last and that the client is to rate.
constexpr int kPendingRatingFunction = -1;
/// Stands for the serial number of the form's last answer.
constexpr int kLastAnswerSerialNo = -1;

// What the counter records when the client gives no rating.
constexpr int kNoRating = 9;
constexpr int kRatingDeviceFailed = 8;

/// Has the client rate the service on the host's rating device, when the function asks for a rating, and
/// records the rating at the counter. True when it was recorded.
bool EvaluateService(TCounterSession& session, int functionNo, int serialNo, const QString& clientId,
                     const QString& fundAccount, int branchNo);

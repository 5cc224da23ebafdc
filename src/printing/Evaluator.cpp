/*
 * Asks the client for a rating on the host's device and sends it to the counter. EvaluateService
 * first settles which function is rated and leaves with false when no rating is due or no device
 * is there; AwaitRating then turns the device's answer, or its failure, into a level.
 */
#include "printing/Evaluator.h"

#include "contract/Rating.h"
#include "counter/BusiFormReview.h"
#include "counter/CounterSession.h"
#include "dialogs/waitquery.h"

#include <array>

namespace {

constexpr int kRatingFunction = 120127;
constexpr int kRatingWait = 10000; // milliseconds

int AwaitRating(IRatingDevice& device, int handle)
{
    WaitScope wait("正在等待客户评价，请稍等......", 3);
    std::array<char, IRatingDevice::kBlockSize> block{};
    char* address = block.data();
    try {
        // No answer within the 10 seconds and a null address both count as no rating.
        if (!device.WaitForRating(handle, address, kRatingWait) || !address)
            return kNoRating;
        // Read as unsigned, so that a byte above 127 does not turn into a negative level.
        return static_cast<uchar>(address[IRatingDevice::kLevelByte]);
    } catch (const std::exception&) {
        return kRatingDeviceFailed;
    }
}

} // namespace

bool EvaluateService(TCounterSession& session, int functionNo, int serialNo, const QString& clientId,
                     const QString& fundAccount, int branchNo)
{
    if (functionNo == kPendingRatingFunction)
        functionNo = session.TakePendingRatingFunction();
    if (functionNo <= 0 || !session.Review().NeedsClientEvaluation(functionNo))
        return false;
    auto* device = session.FindService<IRatingDevice>();
    if (!device)
        return false;

    const int level = AwaitRating(*device, device->Open());
    if (serialNo == kLastAnswerSerialNo) {
        const AnswerRows answer = session.Answer();
        // An empty answer, or one without the column, is recorded with serial number 0.
        serialNo =
            !answer.IsEmpty() && answer.First().Has("serial_no") ? answer.First().IntOr("serial_no", 0) : 0;
    }

    // Levels 9 and 8 go out like a real rating, so a silent client or a failed device is recorded
    // too.
    Request request = session.PackCommonHeader(kRatingFunction);
    request.Str("fund_account", 18, fundAccount)
        .Str("client_id", 18, clientId)
        .Int("evl_level", level)
        .Int("join_serial_no", serialNo)
        .Set("branch_no", branchNo)
        .Set("function_id", functionNo);
    return request.Send({.showError = true}) == 0;
}

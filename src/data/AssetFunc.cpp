/*
 * Asks the counter for a branch's system-node version and for the advance period of the
 * risk-rating warning, and hands a client over to the host's confirmation screen. Both queries
 * send through the shared session and read its answer straight afterwards. No failure here throws
 * or stops the caller: it ends in an empty version, kRiskNothingToReport or a plain return.
 */
#include "data/AssetFunc.h"

#include "contract/ConfirmationMessage.h"
#include "counter/CounterSession.h"
#include "platform/Boxes.h"
#include "tools/Tools.h"

namespace {

constexpr int kMenuWithoutClientChecks = 110405;

// Both warnings share this text and differ only in `line`. The end date is printed as its raw
// digits, such as 20240531.
QString RiskLevelMessage(const TCounterSession& session, int riskLevel, int endDate, const QString& line,
                         const QString& clientId)
{
    return "客户风险等级：" + session.GetDictionary().GetCaptionOfInt("corp_risk_level", riskLevel) + "\n" +
           "客户风险等级到期日期 " + QString::number(endDate) + "\r\n" + line + "\n" + "客户编号:" + clientId;
}

/// The host's object, when the variable names it; null for any other number.
TConfirmationMessage* HostConfirmationMessage()
{
    bool isNumber = false;
    // An inherited environment can carry an address from another process, so the number is only
    // compared; the pointer returned comes from Published(). Hexadecimal text does not parse here
    // and yields null.
    const qulonglong address = qEnvironmentVariable(TConfirmationMessage::kVariable).toULongLong(&isNumber);
    TConfirmationMessage* published = TConfirmationMessage::Published();
    if (!isNumber || address == 0 || !published || reinterpret_cast<quintptr>(published) != address)
        return nullptr;
    return published;
}

} // namespace

void GetSysnodeVersion(TCounterSession& session, int branchNo, char assetProp, QString& version)
{
    // Cleared first, so a failed or empty answer cannot leave the caller's old version standing.
    version.clear();
    Request request(session, 144067);
    request.Int("branch_no", branchNo).Str("fund_account", 18, "").Char("asset_prop", assetProp);
    if (request.Send({.showError = true, .timeout = 5000}) == 0 && !session.Answer().IsEmpty())
        version = session.Answer().First().Text("sysnode_version");
}

int CheckRiskLevelExpiry(TCounterSession& session, char paperType, char organFlag, int riskLevel, int endDate,
                         const QString& clientId)
{
    if (session.CommonInfo().MenuID == kMenuWithoutClientChecks)
        return kRiskNothingToReport;

    Request request(session, 148024, header::kShort);
    request.Char("paper_type", paperType).Char("organ_flag", organFlag).Int("corp_risk_level", riskLevel);
    if (request.Send({.showError = true}) != 0 || session.Answer().IsEmpty())
        return kRiskNothingToReport;
    const int advanceMonths = session.Answer().First().Int("advance_month");

    // Tested only after the counter has answered, so a failed query never reports a client as
    // unrated.
    if (endDate < 1) {
        MsgBox("该客户未进行风险评级", "提示", box::kIconWarning);
        return kRiskNotRated;
    }
    // An end date that is no date cannot be compared; it is not the operator's to mend here.
    const QDate end = TryIntToDate(endDate);
    if (!end.isValid())
        return kRiskNothingToReport;

    // A month back from the 31st ends on the last day of a shorter month.
    const int warningDate = DateToInt(end.addMonths(-advanceMonths));
    const int today = GetCurrDate();
    if (today >= endDate) {
        MsgBox(RiskLevelMessage(session, riskLevel, endDate, "该客户风险等级已到期", clientId), "提示",
               box::kIconWarning);
        return kRiskExpired;
    }
    // With an end date of 20240531 and 3 advance months, warningDate is 20240229: 20240301 warns,
    // while 20240531 has already returned as expired above.
    if (today >= warningDate) {
        MsgBox(RiskLevelMessage(session, riskLevel, endDate, "该客户风险等级即将到期", clientId), "提示",
               box::kIconWarning);
        return kRiskExpiresSoon;
    }
    return kRiskNothingToReport;
}

void ShowConfirmationMessage(QWidget* form, const QString& clientId, int seconds)
{
    TConfirmationMessage* confirmation = HostConfirmationMessage();
    if (!confirmation || !confirmation->Available())
        return;
    confirmation->Attach(form);
    confirmation->Prepare();
    confirmation->Show(form, clientId, seconds);
}

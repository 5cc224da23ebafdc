/*
 * Cancels the signed agreement chosen in the list that TSignedAgreementForm keeps. Saving needs a
 * client and a selected row, sends a copy of the agreement with the new remark, and then hands
 * over to Finish.
 */
#include "agreements/AgreementCancel.h"

#include "counter/AgreementFunc.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"
#include "printing/AgreeProof.h"

TFrmAgreementCancel::TFrmAgreementCancel(QWidget* owner)
    : TSignedAgreementForm("AgreementCancel", owner,
                           {.functionNo = agreement_function::kCancel,
                            .saveDialog = "DlgSave",
                            .accountTypeHeading = "账户类型",
                            .listsTa = true,
                            .taProductsOfFundCompany = false})
{
    Connect(hbtnSave, &TZq08Button::Clicked, this, &TFrmAgreementCancel::hbtnSaveClick);
}

TFrmAgreementCancel::~TFrmAgreementCancel() = default;

QString TFrmAgreementCancel::ProductCell(const TAgreement& agreement, const QStringList& funds) const
{
    // The account kind decides what prod_code refers to: a fund in `funds`, or a product looked up
    // by name. Other kinds show a blank.
    switch (KindOfAccount(agreement.acct_exch_type)) {
    case AccountKind::FundCompany:
        return FundName(funds, agreement.prod_code);
    case AccountKind::ProductTa:
        return ProductName(agreement.prod_code);
    default:
        return " ";
    }
}

// Only the remark goes with the cancellation: the dates and the risk shown are the agreement's own.
void TFrmAgreementCancel::hbtnSaveClick()
{
    if (!RequireClient())
        return;
    const TAgreement* selected = RequireSelected();
    if (!selected)
        return;

    // Working on a copy keeps the listed agreement's old remark if the counter refuses.
    TAgreement cancelled = *selected;
    cancelled.remark = hedRemark->text();
    const int result = cancelled.Cancel(Compose("电子协议平台签署取消，"));
    // A pending review is not a failure; Finish receives the result as well.
    if (result != 0 && result != kReviewPending) {
        WarningDialog("取消客户电子协议失败！");
        return;
    }
    Finish(result, cancelled, kCancellationProof, "电子协议取消");
}

#include "agreements/AgreementCancel.h"

#include "host/AgreementFunc.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"
#include "printing/AgreeProof.h"

TFrmAgreementCancel::TFrmAgreementCancel(QWidget* owner)
    : TSignedAgreementForm("AgreementCancel", owner, agreement_function::kCancel, "DlgSave", false)
{
    Connect(hbtnSave, &TZq08Button::Clicked, this, &TFrmAgreementCancel::hbtnSaveClick);
}

TFrmAgreementCancel::~TFrmAgreementCancel() = default;

std::vector<AgreementColumn> TFrmAgreementCancel::Columns(const TDictionaryService& dictionary,
                                                          const QStringList& funds) const
{
    const auto accountType = [&](const TAgreement& a) {
        return dictionary.GetCaptions("acct_exch_type", a.acct_exch_type);
    };
    const auto ta = [this, accountType](const TAgreement& a) -> QString {
        switch (KindOfAccount(a.acct_exch_type)) {
        case AccountKind::FundCompany:
            return accountType(a);
        case AccountKind::ProductTa:
            return TaName(a.prodta_no);
        default:
            return " ";
        }
    };
    const auto product = [this, &funds](const TAgreement& a) -> QString {
        switch (KindOfAccount(a.acct_exch_type)) {
        case AccountKind::FundCompany:
            return FundName(funds, a.prod_code);
        case AccountKind::ProductTa:
            return ProductName(a.prod_code);
        default:
            return " ";
        }
    };
    return {
        {"签署日期", 80, [](const TAgreement& a) { return QString::number(a.sign_date); }},
        {"账户类型", 90, accountType},
        {"TA名称", 170, ta},
        {"权益账号", 110, [](const TAgreement& a) { return a.sdc_account; }},
        {"产品代码", 200, product},
        {"协议类型", 110,
         [&](const TAgreement& a) { return dictionary.GetCaption("agree_type", a.agree_type); }},
        {"协议模板", 170, [this](const TAgreement& a) { return TemplateTitle(a.agree_model_no); }},
        {"风险揭示书", 100,
         [&](const TAgreement& a) { return dictionary.GetCaption("sub_risk_flag", a.sub_risk_flag); }},
        {"开始日期", 80, [](const TAgreement& a) { return QString::number(a.csfc_begin_date); }},
        {"结束日期", 80, [](const TAgreement& a) { return QString::number(a.csfc_end_date); }},
        {"备注", 150, [](const TAgreement& a) { return a.remark; }},
        {"协议子类", 90,
         [&](const TAgreement& a) { return dictionary.GetCaptions("agree_sub_type", a.agree_sub_type); }},
    };
}

// Only the remark goes with the cancellation: the dates and the risk shown are the agreement's own.
void TFrmAgreementCancel::hbtnSaveClick()
{
    if (!RequireClient())
        return;
    const TAgreement* selected = RequireSelected();
    if (!selected)
        return;

    TAgreement cancelled = *selected;
    cancelled.remark = hedRemark->text();
    const int result = cancelled.Cancel(Compose("电子协议平台签署取消，"));
    if (result != 0 && result != kReviewPending) {
        WarningDialog("取消客户电子协议失败！");
        return;
    }
    Finish(result, cancelled, kCancellationProof, "电子协议取消");
}

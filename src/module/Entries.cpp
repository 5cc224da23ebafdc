/*
 * Holds the fixed table of forms that the module offers, each with a factory that builds it for a
 * given owner, and hands it out as a span over static storage.
 */
#include "module/Entries.h"

#include "agreements/AgreementCancel.h"
#include "agreements/AgreementModel.h"
#include "agreements/AgreementSign.h"
#include "agreements/AgreementUpdate.h"
#include "agreements/EtfAgreementForm.h"

namespace {

template <class Form>
QWidget* Create(QWidget* owner)
{
    return new Form(owner);
}

// BizEntry compares these names exactly, including their case.
constexpr Entry kEntries[] = {
    {"FrmAgreeModel", "电子协议模板设置", 621801, Create<TFrmAgreeModel>},

    {"FrmAgreeSign", "电子协议签署", 621802, Create<TFrmAgreeSign>},
    {"FrmAgreementUpdate", "电子协议补签", 621803, Create<TFrmAgreementUpdate>},
    {"FrmAgreementCancel", "电子协议取消", 621804, Create<TFrmAgreementCancel>},

    {"FrmEtfAgreeAsign", "ETF协议签署", 622701, Create<TEtfAgreeAsign>},
    {"FrmetfAgreementCancel", "ETF协议注销", 622702, Create<TetfAgreementCancel>},
};

} // namespace

std::span<const Entry> Entries()
{
    return kEntries;
}

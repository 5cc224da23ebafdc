#include "module/Entries.h"

#include "agreements/AgreementModel.h"
#include "agreements/AgreementSign.h"

namespace {

template <class Form>
QWidget* Create(QWidget* owner)
{
    return new Form(owner);
}

constexpr Entry kEntries[] = {
    {"FrmAgreeModel", "电子协议模板设置", 621801, Create<TFrmAgreeModel>},

    {"FrmAgreeSign", "电子协议签署", 621802, Create<TFrmAgreeSign>},
    {"FrmAgreementUpdate", "电子协议补签", 621803, nullptr},
    {"FrmAgreementCancel", "电子协议取消", 621804, nullptr},

    {"FrmEtfAgreeAsign", "ETF协议签署", 622701, nullptr},
    {"FrmetfAgreementCancel", "ETF协议注销", 622702, nullptr},
};

} // namespace

std::span<const Entry> Entries()
{
    return kEntries;
}

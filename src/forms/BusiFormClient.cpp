#include "forms/BusiForm.h"

#include "controls/IDEdit.h"
#include "dialogs/UClientProperty.h"
#include "formats/Gbk.h"
#include "formats/Text.h"
#include "platform/Guard.h"
#include "platform/Messages.h"

#include <algorithm>

namespace {

constexpr int kCloseKeyId = 27;
constexpr int kDeputyKeyId = 1000;
constexpr int kClientFileKeyId = 1001;
constexpr int kClientLayoutKeyId = 1002;

constexpr int kClientLayout = 4200;

std::unique_ptr<TClientBlock> MakeClientBlock(char kind, const QString& text)
{
    auto block = std::make_unique<TClientBlock>();
    const QByteArray bytes = ToGbk(GbkLeft(text, static_cast<int>(block->Text.size())));
    block->Kind = kind;
    block->Length = static_cast<std::uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block->Text.begin());
    return block;
}

} // namespace

void TBusiForm::RegisterHotKeys()
{
    RegisterHotKey(kCloseKeyId, virtual_key::kEscape, 0);
    RegisterHotKey(kDeputyKeyId, virtual_key::kF5, 2);
    RegisterHotKey(kClientFileKeyId, virtual_key::kF6, 2);
    RegisterHotKey(kClientLayoutKeyId, virtual_key::kF7, 0);
}

void TBusiForm::ReleaseHotKeys()
{
    for (const int id : {kCloseKeyId, kDeputyKeyId, kClientFileKeyId, kClientLayoutKeyId})
        ReleaseHotKey(id);
}

void TBusiForm::HostHotKey(int id)
{
    TAppForm::HostHotKey(id);
    if (id == kCloseKeyId)
        CloseForm();
    else if (IsOperationWaiting())
        return;
    else if (id == kDeputyKeyId)
        ShowDeputyInfo();
    else if (id == kClientFileKeyId)
        ShowClientFile();
    else if (id == kClientLayoutKeyId)
        OpenClientLayout();
}

void TBusiForm::ApplyUIManageTo(QWidget* form)
{
    if (auto* uiManage = FindService<IUIManage>())
        uiManage->ApplyToForm(form);
}

bool TBusiForm::HasIDInput(const QWidget* owner)
{
    const QList<TZq08IDEdit*> edits = owner->findChildren<TZq08IDEdit*>();
    return std::any_of(edits.begin(), edits.end(),
                       [](TZq08IDEdit* edit) { return !edit->text().isEmpty() || edit->Validate(); });
}

void TBusiForm::ShowDeputyInfo()
{
    if (client_.PropertyLevel() <= 0 || !client_.HasClient() || !HasIDInput(this))
        return;
    TfrmClientProperty dialog(Session(), this, TfrmClientProperty::Mode::Deputies);
    ApplyUIManageTo(&dialog);
    dialog.ShowModal();
}

void TBusiForm::ShowClientFile()
{
    if (client_.HasClient() && HasIDInput(this))
        TfrmClientProperty(Session(), this, TfrmClientProperty::Mode::ClientFile).ShowModal();
}

void TBusiForm::OpenClientLayout()
{
    if (!client_.HasClient())
        return;
    const TRCommonInfo info = GetCommonInfo();
    auto block = IsBlank(info.FundAccount) ? MakeClientBlock(TClientBlock::kClientId, info.ClientId)
                                           : MakeClientBlock(TClientBlock::kFundAccount, info.FundAccount);

    ILayoutForm* layout = nullptr;
    OpenBizLayoutFormByID(kClientLayout, &layout);
    if (IBusinessForm* receiver = layout ? layout->GetBusinessForm(0) : nullptr)
        PostMessage(receiver->GetForm(), message::kClientBlock, reinterpret_cast<qintptr>(block.release()));
}

/*
 * Ties a business form to the client it is serving, through hot keys that open client dialogs and
 * a client layout, and through a hint that names the client's branch. Keys arrive in HostHotKey,
 * which picks the action; the client actions do nothing unless the common info holds a current
 * client. The dialogs run modally on this form, whereas the layout receives its client in a heap
 * block carried by a posted message. The searches at the end find the ID edits and the docked form
 * that the hint is meant for.
 */
#include "host/BusiForm.h"

#include "controls/IDEdit.h"
#include "formats/Gbk.h"
#include "formats/Text.h"
#include "host/UClientProperty.h"
#include "platform/Guard.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QMainWindow>

#include <algorithm>

namespace {

constexpr int kCloseKeyId = 27;
constexpr int kDeputyKeyId = 1000;
constexpr int kClientFileKeyId = 1001;
constexpr int kClientLayoutKeyId = 1002;

constexpr int kClientLayout = 4200;

/// Where the operator is looking for an ID edit.
const QWidget* HintTarget(const QWidget* form)
{
    const QWidget* active = QApplication::activeWindow();
    if (active && !qobject_cast<const QMainWindow*>(active))
        return active;
    const QWidget* child = FindChildFormOf(form);
    return child ? child : form;
}

// The text is cut with the size of Text as its limit because the copy below has no bound of its
// own. That size may not exceed 255, since Length is a single byte.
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
    // An ID added to RegisterHotKeys has to be added here too, or its key stays registered.
    for (const int id : {kCloseKeyId, kDeputyKeyId, kClientFileKeyId, kClientLayoutKeyId})
        ReleaseHotKey(id);
}

void TBusiForm::HostHotKey(int id)
{
    TAppForm::HostHotKey(id);
    // Closing is tested ahead of the wait, so it still works while ProcessMessages is pumping
    // events; the other keys are dropped then.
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

void TBusiForm::SetClientBranch(int branchNo)
{
    constexpr int kHintMilliseconds = 6000;
    LiveCommonInfo().ClientBranchNo = branchNo;

    QString hint = "当前客户所在的网点:" + QString::number(branchNo);
    if (const TBranchListService branches = GetBranchList(); branches.Host())
        hint += '(' + branches.GetBranchName(branchNo) + ')';

    const QWidget* target = HintTarget(this);
    // Either search may come back empty, hence the null test.
    for (TZq08IDEdit* edit : std::initializer_list<TZq08IDEdit*>{FindIDEdit(target), FindIDRZEdit(target)}) {
        if (edit) {
            edit->SetHint(hint);
            PostMessage(edit, RegisterWindowMessage(TZq08IDEdit::kShowHintMessage), -1, kHintMilliseconds);
        }
    }
}

void TBusiForm::ApplyUIManageTo(QWidget* form)
{
    if (auto* uiManage = FindService<IUIManage>())
        uiManage->ApplyToForm(form);
}

// An edit counts if it holds text or, when empty, if Validate accepts it. A form without ID edits
// gives false, which keeps both client dialogs shut.
bool TBusiForm::HasIDInput(const QWidget* owner)
{
    const QList<TZq08IDEdit*> edits = owner->findChildren<TZq08IDEdit*>();
    return std::any_of(edits.begin(), edits.end(),
                       [](TZq08IDEdit* edit) { return !edit->text().isEmpty() || edit->Validate(); });
}

bool TBusiForm::HasCurrentClient() const
{
    const TRCommonInfo info = GetCommonInfo();
    return !IsBlank(info.FundAccount) || !IsBlank(info.ClientId);
}

void TBusiForm::ShowDeputyInfo()
{
    if (clientPropertyLevel_ <= 0 || !HasCurrentClient() || !HasIDInput(this))
        return;
    TfrmClientProperty dialog(*this, TfrmClientProperty::Mode::Deputies);
    ApplyUIManageTo(&dialog);
    dialog.ShowModal();
}

void TBusiForm::ShowClientFile()
{
    if (HasCurrentClient() && HasIDInput(this))
        TfrmClientProperty(*this, TfrmClientProperty::Mode::ClientFile).ShowModal();
}

void TBusiForm::OpenClientLayout()
{
    if (!HasCurrentClient())
        return;
    const TRCommonInfo info = GetCommonInfo();
    // The fund account wins when both are present; the client ID is sent only when that account is
    // blank.
    auto block = IsBlank(info.FundAccount) ? MakeClientBlock(TClientBlock::kClientId, info.ClientId)
                                           : MakeClientBlock(TClientBlock::kFundAccount, info.FundAccount);

    ILayoutForm* layout = nullptr;
    OpenBizLayoutFormByID(kClientLayout, &layout);
    // After release() the posted message carries the only pointer to the block, so whoever handles
    // it must delete it. Without a receiver the unique_ptr keeps the block and frees it on return.
    if (IBusinessForm* receiver = layout ? layout->GetBusinessForm(0) : nullptr)
        PostMessage(receiver->GetForm(), message::kClientBlock, reinterpret_cast<qintptr>(block.release()));
}

TZq08IDEdit* FindIDEdit(const QWidget* owner)
{
    // The search by type also returns the derived TZq08IDRZEdit, which has its own search below
    // and is passed over here.
    for (TZq08IDEdit* edit : owner->findChildren<TZq08IDEdit*>()) {
        if (!qobject_cast<TZq08IDRZEdit*>(edit))
            return edit;
    }
    return nullptr;
}

TZq08IDRZEdit* FindIDRZEdit(const QWidget* owner)
{
    return owner->findChild<TZq08IDRZEdit*>();
}

QWidget* FindChildFormOf(const QWidget* form)
{
    for (QWidget* child : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && FormOf(child) == child)
            return child;
    }
    return nullptr;
}

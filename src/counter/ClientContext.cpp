#include "counter/ClientContext.h"

#include "controls/IDEdit.h"
#include "controls/Layout.h"
#include "formats/Text.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QMainWindow>

namespace {

/// Where the operator is looking for an ID edit.
const QWidget* HintTarget(const QWidget* form)
{
    const QWidget* active = QApplication::activeWindow();
    if (active && !qobject_cast<const QMainWindow*>(active))
        return active;
    const QWidget* child = FindChildFormOf(form);
    return child ? child : form;
}

} // namespace

void TClientContext::SetClientBranch(int branchNo)
{
    constexpr int kHintMilliseconds = 6000;
    context_.ClientBranchNo = branchNo;
    if (!window_)
        return;

    QString hint = "当前客户所在的网点:" + QString::number(branchNo);
    const TBranchListService branches(dynamic_cast<IBranchList*>(services_.GetService(IBranchList::kName)));
    if (branches.Host())
        hint += '(' + branches.GetBranchName(branchNo) + ')';

    const QWidget* target = HintTarget(window_);
    for (TZq08IDEdit* edit : std::initializer_list<TZq08IDEdit*>{FindIDEdit(target), FindIDRZEdit(target)}) {
        if (edit) {
            edit->SetHint(hint);
            PostMessage(edit, RegisterWindowMessage(TZq08IDEdit::kShowHintMessage), -1, kHintMilliseconds);
        }
    }
}

bool TClientContext::HasClient() const
{
    return !IsBlank(context_.FundAccount) || !IsBlank(context_.ClientId);
}

TZq08IDEdit* FindIDEdit(const QWidget* owner)
{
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

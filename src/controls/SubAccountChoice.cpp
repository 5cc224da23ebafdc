#include "controls/SubAccountChoice.h"

#include "controls/Button.h"
#include "controls/Dialog.h"
#include "platform/FocusStyle.h"
#include "platform/Guard.h"

#include <QListWidget>

namespace {

class SubAccountDialog : public TDialog {
public:
    SubAccountDialog(QWidget* parent, const QStringList& accounts) : TDialog("SubAccountChoice", parent)
    {
        lstAccounts->addItems(accounts);
        lstAccounts->setCurrentRow(0);
        FrameFocus(*lstAccounts);
        Connect(lstAccounts, &QListWidget::itemActivated, this, &QDialog::accept);
        Connect(btnOk, &TZq08Button::Clicked, this, &QDialog::accept);
        Connect(btnCancel, &TZq08Button::Clicked, this, &QDialog::reject);
    }

    QString Chosen() const { return lstAccounts->currentItem()->text(); }

private:
    QListWidget* const lstAccounts = Component("lstAccounts");
    TZq08Button* const btnOk = Component("btnOk");
    TZq08Button* const btnCancel = Component("btnCancel");
};

} // namespace

QString ChooseSubAccount(QWidget* parent, const QStringList& accounts)
{
    SubAccountDialog dialog(parent, accounts);
    return dialog.ShowModal() ? dialog.Chosen() : QString();
}

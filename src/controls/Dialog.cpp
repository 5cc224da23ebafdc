#include "controls/Dialog.h"

#include "controls/Button.h"
#include "platform/Boxes.h"

#include <QKeyEvent>

TDialog::TDialog(const QString& unit, QWidget* parent) : QDialog(parent ? parent : DialogParent())
{
    LoadLayout(this, unit);
}

TDialog::~TDialog()
{
    SilenceComponents(this);
}

bool TDialog::ShowModal()
{
    FormShow();
    return RunModal(*this) == Accepted;
}

void TDialog::keyPressEvent(QKeyEvent* event)
{
    if (IsEnterKey(event->key())) {
        focusNextChild();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        for (TZq08Button* button : findChildren<TZq08Button*>()) {
            if (button->IsCancel() && button->isVisible()) {
                button->click();
                return;
            }
        }
    }
    QDialog::keyPressEvent(event);
}

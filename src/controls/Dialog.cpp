#include "controls/Dialog.h"

#include "controls/Button.h"
#include "platform/Boxes.h"

#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QWindow>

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
    if (fixedInCentre_)
        PlaceFixedInScreenCentre();
    return RunModal(*this) == Accepted;
}

void TDialog::PlaceFixedInScreenCentre()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // What FormShow hid or showed decides the size, and the layout must not change it later.
    if (layout()) {
        layout()->activate();
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
    }
    setFixedSize(size().expandedTo(minimumSizeHint()));
    // The frame, which the position includes, is known once the window exists.
    winId();
    QRect outer = rect().marginsAdded(windowHandle()->frameMargins());
    outer.moveCenter((parentWidget() ? parentWidget()->screen() : screen())->availableGeometry().center());
    move(outer.topLeft());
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

#include "controls/Button.h"

#include "controls/Layout.h"
#include "controls/Validating.h"
#include "platform/Guard.h"

#include <QKeyEvent>

TZq08Button::TZq08Button(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    Connect(this, &QPushButton::clicked, this, &TZq08Button::HandleClick);
}

void TZq08Button::HandleClick()
{
    // A validation that succeeds may end the dialog, and then the click has nothing left to do.
    if (cancel_ || (Validating::FinishPending(this) && isVisible()))
        emit Clicked();
}

void TZq08Button::keyPressEvent(QKeyEvent* event)
{
    if (!IsEnterKey(event->key()))
        QPushButton::keyPressEvent(event);
    else if (!event->isAutoRepeat())
        click();
}

void TZq08Button::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt would count it as a second press: a double click is one order, not two.
    event->accept();
}

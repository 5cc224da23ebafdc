#include "controls/Validating.h"

#include "controls/Button.h"
#include "controls/Layout.h"
#include "platform/Guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTimer>

bool Validating::Validate()
{
    if (validating_ || IsOperationWaiting())
        return false;

    const QScopedValueRollback running(validating_, true);
    bool accepted = false;
    RunGuarded([&] { accepted = RunValidation(); });
    state_ = accepted ? State::Settled : State::Unsettled;
    return accepted;
}

bool Validating::FinishPending(QWidget* widget)
{
    const QWidget* form = FormOf(widget);
    for (QWidget* child : form->findChildren<QWidget*>()) {
        auto* control = dynamic_cast<Validating*>(child);
        if (!control || control->state_ != State::Changed || control->validating_)
            continue;
        if (child->isEnabled() && child->isVisible() && FormOf(child) == form && !control->Validate()) {
            child->setFocus();
            return false;
        }
    }
    return true;
}

bool Validating::HandleValidationEvent(QEvent* event)
{
    if (event->type() == QEvent::KeyPress && !MayLeaveByKey(static_cast<QKeyEvent*>(event)->key())) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::FocusOut && state_ == State::Changed && !validating_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A handler may open a box, which must not happen in the middle of a change of focus.
        if (reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason)
            QTimer::singleShot(0, control_, [this] { ValidateAfterLeaving(); });
    }
    return false;
}

bool Validating::MayLeaveByKey(int key)
{
    const bool enter = IsEnterKey(key);
    if (!enter && key != Qt::Key_Tab && key != Qt::Key_Backtab)
        return true;
    if (enter && !nullable_ && IsEmptyEntry() && state_ == State::Settled)
        return false;
    if (state_ == State::Settled || (state_ == State::Unsettled && !enter))
        return true;

    if (!Validate()) {
        control_->setFocus();
        return false;
    }
    // The handler may have placed the focus itself, or ended the dialog.
    return control_->isVisible() && control_->window()->focusWidget() == control_;
}

void Validating::ValidateAfterLeaving()
{
    QWidget* target = control_->window()->focusWidget();
    if (state_ != State::Changed || validating_ || !control_->isVisible() || !target || target == control_)
        return;
    // A button decides for itself when it is clicked, and a visit to the host's window is no leaving.
    if (qobject_cast<TZq08Button*>(target) || FormOf(target) != FormOf(control_) || IsOperationWaiting())
        return;
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (!Validate())
        control_->setFocus();
}

#include "controls/Dialog.h"

#include "controls/Button.h"
#include "platform/Boxes.h"

#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int kFrameWatches = 25;
constexpr int kFrameWatchInterval = 20; // milliseconds

} // namespace

TDialog::TDialog(const QString& unit, QWidget* parent) : QDialog(parent ? parent : DialogParent())
{
    LoadLayout(this, unit);
    // A layout's geometry would pin the dialog to the corner that it names, the screen's top left; Qt stands
    // a dialog over its parent's window only as long as nothing has moved it.
    setAttribute(Qt::WA_Moved, false);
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

void TDialog::StandFixedInScreenCentre(QSize size, Extent extent)
{
    fixedInCentre_ = true;
    fixedSize_ = size;
    extent_ = extent;
}

void TDialog::PlaceFixedInScreenCentre()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // What FormShow hid or showed decides the size, and the layout must not change it later.
    if (layout()) {
        layout()->activate();
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
    }
    if (!fixedSize_.isValid())
        fixedSize_ = size().expandedTo(minimumSizeHint());
    // The frame, which the position includes, is known once the window exists, if the window system tells
    // it so early; otherwise the window is placed again when it does.
    winId();
    frame_ = windowHandle()->frameMargins();
    Place();
}

bool TDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (fixedInCentre_ && event->type() == QEvent::Show)
        WatchFrame(kFrameWatches);
    return handled;
}

// Most window systems tell the frame only once the window is on screen, and move no window for it.
void TDialog::WatchFrame(int watchesLeft)
{
    if (!isVisible() || !windowHandle())
        return;
    if (const QMargins frame = windowHandle()->frameMargins(); frame != frame_) {
        frame_ = frame;
        Place();
    } else if (watchesLeft > 0) {
        QTimer::singleShot(kFrameWatchInterval, this, [this, watchesLeft] { WatchFrame(watchesLeft - 1); });
    }
}

void TDialog::Place()
{
    const QSize frame(frame_.left() + frame_.right(), frame_.top() + frame_.bottom());
    setFixedSize(extent_ == Extent::Outer ? fixedSize_ - frame : fixedSize_);
    QRect outer = rect().marginsAdded(frame_);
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

#include "platform/FocusStyle.h"

#include "platform/ModuleObjects.h"

#include <QEvent>
#include <QWidget>

namespace {

/// Marks the window of each widget that it watches as the widget is shown: a form is docked in its host's
/// window only after it was made.
class FocusMarker : public QObject {
public:
    static void Mark(QWidget& widget) { widget.window()->setAttribute(Qt::WA_KeyboardFocusChange); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            Mark(*static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void ShowFocusAlways(QWidget& widget)
{
    // Qt marks a window so once the focus has moved in it by Tab, and from then on every control of the
    // window draws its focus: one mark serves them all.
    FocusMarker& marker = ModuleObject<FocusMarker>();
    FocusMarker::Mark(widget);
    widget.removeEventFilter(&marker);
    widget.installEventFilter(&marker);
}

void FrameFocus(QWidget& control)
{
    // The same width without the focus, so that nothing within moves when it comes.
    control.setStyleSheet(QString(".%1 { border: 2px solid palette(mid); }"
                                  ".%1:focus { border: 2px solid palette(highlight); }")
                              .arg(control.metaObject()->className()));
}

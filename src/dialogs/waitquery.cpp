#include "dialogs/waitquery.h"

#include "controls/Animation.h"
#include "controls/Layout.h"
#include "formats/Paths.h"
#include "platform/Guard.h"
#include "platform/ModuleObjects.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QWindow>

#include <memory>

namespace {

/// The style of the wait for the client's rating, on a device whose window the host shows in the middle.
constexpr int kAwaitingClient = 3;

class TfrmWaitQuery : public QWidget {
public:
    // It has no parent, which would pass its being disabled on.
    TfrmWaitQuery() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        LoadLayout(this, "waitquery");
        Label1 = NamedComponent(this, "Label1");
        Label2 = NamedComponent(this, "Label2");
        Animate1 = NamedComponent(this, "Animate1");
        Colour(Label1, Qt::white);
        Colour(Label2, Qt::blue);
        Animate1->Play(ExeDir() + "Wait.avi");
    }

    void ShowOver(QWidget* owner, const QString& message, int style)
    {
        setWindowTitle(message);
        SetMessage(message);
        move(PlaceOver(owner->geometry(), style) - rect().center());
        setMask(childrenRegion());
        winId();
        windowHandle()->setTransientParent(owner->windowHandle());
        show();
        // The operation starts at once, so nothing else would paint it.
        ProcessMessages();
        repaint();
    }

private:
    /// Where the window's centre goes. While the client rates, the host's window stands in the middle and
    /// the form's fields stay to be read: the wait window then keeps to the foot of the owner.
    QPoint PlaceOver(const QRect& owner, int style) const
    {
        constexpr int kMargin = 8;
        if (style != kAwaitingClient)
            return owner.center();
        return {owner.center().x(), owner.bottom() - kMargin - height() / 2};
    }

    static void Colour(QLabel* label, Qt::GlobalColor colour)
    {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, colour);
        label->setPalette(colours);
    }

    /// A long message gets a smaller font rather than lose its end.
    void SetMessage(const QString& message)
    {
        constexpr int kLargest = 24;
        constexpr int kSmallest = 12;
        QFont font = Label1->font();
        font.setPixelSize(kLargest);
        while (font.pixelSize() > kSmallest &&
               QFontMetrics(font).horizontalAdvance(message) > Label1->width())
            font.setPixelSize(font.pixelSize() - 1);
        for (QLabel* label : {Label1, Label2}) {
            label->setFont(font);
            label->setText(message);
        }
    }

    QLabel* Label1;
    QLabel* Label2;
    TAnimate* Animate1;
};

struct DisabledWindow {
    QPointer<QWidget> window;
    QPointer<QWidget> focus;
};

struct WaitState {
    std::unique_ptr<TfrmWaitQuery> window;
    QList<DisabledWindow> disabled;
};

} // namespace

// Every style that the module uses looks the same; only the wait for the client's rating stands elsewhere.
void ShowWaitQuery(const QString& message, int style)
{
    auto& state = ModuleObject<WaitState>();
    QWidget* active = QApplication::activeWindow();
    if (!active && !state.disabled.isEmpty())
        active = state.disabled.last().window;
    if (!active)
        return;

    if (!state.window)
        state.window = std::make_unique<TfrmWaitQuery>();
    if (active->isEnabled()) {
        state.disabled.append(DisabledWindow{active, active->focusWidget()});
        active->setEnabled(false);
    }
    state.window->ShowOver(active, message, style);
}

void ShowWaitQueryFor(QWidget* /*owner*/, const QString& message, int style)
{
    ShowWaitQuery(message, style);
}

void HideWaitQuery()
{
    auto& state = ModuleObject<WaitState>();
    state.window.reset();
    for (const auto& [window, focus] : std::exchange(state.disabled, {})) {
        if (!window)
            continue;
        window->setEnabled(true);
        // The window system activates it too, but only later, and the operation's caller goes on at once.
        window->activateWindow();
        QApplication::setActiveWindow(window);
        if (focus)
            focus->setFocus();
    }
}

/*
 * Runs handlers so that their exceptions end in a report, and holds actions back until handlers
 * have returned. handlerRunning keeps one flag for each event loop: ModalLoop adds and removes
 * flags, and RunGuarded sets the topmost. When the outermost handler of a loop returns, the queue
 * of deferred actions is tried again. ProcessMessages pumps events under the same scheme while
 * dropping the operator's input.
 */
#include "platform/Guard.h"

#include "contract/HostApplication.h"
#include "formats/Errors.h"
#include "platform/ModuleObjects.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScopedValueRollback>

#include <algorithm>
#include <climits>
#include <deque>
#include <vector>

namespace {

bool operationWaiting = false;

/// For each modal window's event loop, the outermost first: whether one of its handlers is running.
std::vector<char> handlerRunning{false};

constexpr std::size_t kEveryLoop = SIZE_MAX;

struct DeferredAction {
    QPointer<QObject> context;
    std::function<void()> run;
    std::size_t loop; ///< whose handlers it waits for; kEveryLoop for all
};
using DeferredActions = std::deque<DeferredAction>;

bool MayRun(const DeferredAction& action)
{
    if (action.loop == kEveryLoop)
        return !IsHandlerRunning();
    return !handlerRunning[std::min(action.loop, handlerRunning.size() - 1)];
}

void Report(const QString& message)
{
    if (IHostApplication* host = IHostApplication::Current())
        host->ReportException(message);
    else
        qCritical("%s", qUtf8Printable(message));
}

// Gives false for any exception, so none reaches Qt's event loop from here. SilentAbort is caught
// first and fails the handler without a message.
bool RunAndReport(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const SilentAbort&) {
        return false;
    } catch (const std::exception& error) {
        Report(QString::fromUtf8(error.what()));
    } catch (...) {
        Report("未知异常");
    }
    return false;
}

void RunDeferredActions()
{
    auto& actions = ModuleObject<DeferredActions>();
    for (auto next = actions.begin(); next != actions.end();) {
        if (!MayRun(*next)) {
            ++next;
            continue;
        }
        // Taken out of the queue before it runs, because the action may itself defer others or
        // work through the queue and must not be met twice. It is dropped if its context is gone.
        const DeferredAction action = std::move(*next);
        actions.erase(next);
        if (action.context)
            RunAndReport(action.run);
        // What ran may have changed the queue.
        next = actions.begin();
    }
}

void Defer(QObject* context, std::function<void()> action, std::size_t loop)
{
    ModuleObject<DeferredActions>().push_back({context, std::move(action), loop});
    // When no handler stands in the way, the action runs before this call returns.
    RunDeferredActions();
}

/// Drops the operator's input, except for a modal window that opens during the wait and must be answered.
class InputBarrier : public QObject {
public:
    InputBarrier() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // A modal window that opens during the wait changes the active modal widget, so input
        // passes again until it closes.
        if (!IsInput(receiver, event) || QApplication::activeModalWidget() != modalAtStart_)
            return false;
        // An accepted close event would let the dialog close even though the filter swallows it.
        if (event->type() == QEvent::Close)
            event->ignore();
        return true;
    }

private:
    static bool IsInput(QObject* receiver, const QEvent* event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            return event->spontaneous() && qobject_cast<QDialog*>(receiver);
        default:
            return false;
        }
    }

    const QWidget* const modalAtStart_ = QApplication::activeModalWidget();
};

} // namespace

bool RunGuarded(const std::function<void()>& handler)
{
    // An index rather than a reference, since a ModalLoop opened by the handler may reallocate the
    // vector. If a handler opens a dialog whose own handler runs, the flags are {true, true}. When
    // the inner one returns they are {true, false}: actions for loop 1 may run, those for every
    // loop still wait.
    const std::size_t loop = handlerRunning.size() - 1;
    const bool outer = std::exchange(handlerRunning[loop], true);
    const bool completed = RunAndReport(handler);
    handlerRunning[loop] = outer;
    if (!outer)
        RunDeferredActions();
    return completed;
}

void ProcessMessages()
{
    RunGuarded([] {
        // The earlier value comes back on leaving, so a nested call does not end the outer wait.
        const QScopedValueRollback waiting(operationWaiting, true);
        const InputBarrier barrier;
        QCoreApplication::processEvents();
    });
}

bool IsOperationWaiting()
{
    return operationWaiting;
}

bool IsHandlerRunning()
{
    return std::find(handlerRunning.begin(), handlerRunning.end(), true) != handlerRunning.end();
}

void WhenHandlersReturn(QObject* context, std::function<void()> action)
{
    Defer(context, std::move(action), kEveryLoop);
}

void WhenModalHandlersReturn(QObject* context, std::function<void()> action)
{
    Defer(context, std::move(action), handlerRunning.size() - 1);
}

ModalLoop::ModalLoop()
{
    // The new loop starts idle although the handler that opened the dialog is still running below
    // it.
    handlerRunning.push_back(false);
}

ModalLoop::~ModalLoop()
{
    // Whatever still waits for this loop's handlers now waits for those of the loop below.
    handlerRunning.pop_back();
    // When the first dialog closes, an action for loop 1 moves to min(1, 0) = 0.
    for (DeferredAction& action : ModuleObject<DeferredActions>())
        action.loop =
            action.loop == kEveryLoop ? kEveryLoop : std::min(action.loop, handlerRunning.size() - 1);
}

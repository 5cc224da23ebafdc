#include "platform/Guard.h"

#include "contract/HostApplication.h"
#include "platform/Errors.h"
#include "platform/ModuleObjects.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScopedValueRollback>

#include <deque>

namespace {

bool handlerRunning = false;
bool operationWaiting = false;

struct DeferredAction {
    QPointer<QObject> context;
    std::function<void()> run;
};
using DeferredActions = std::deque<DeferredAction>;

void Report(const QString& message)
{
    if (IHostApplication* host = IHostApplication::Current())
        host->ReportException(message);
    else
        qCritical("%s", qUtf8Printable(message));
}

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
    while (!actions.empty()) {
        const DeferredAction action = std::move(actions.front());
        actions.pop_front();
        if (action.context)
            RunAndReport(action.run);
    }
}

/// Drops the operator's input, except for a modal window that opens during the wait and must be answered.
class InputBarrier : public QObject {
public:
    InputBarrier() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!IsInput(receiver, event) || QApplication::activeModalWidget() != modalAtStart_)
            return false;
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
    const bool outer = std::exchange(handlerRunning, true);
    const bool completed = RunAndReport(handler);
    handlerRunning = outer;
    if (!handlerRunning)
        RunDeferredActions();
    return completed;
}

void ProcessMessages()
{
    RunGuarded([] {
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
    return handlerRunning;
}

void WhenHandlersReturn(QObject* context, std::function<void()> action)
{
    ModuleObject<DeferredActions>().push_back({context, std::move(action)});
    if (!handlerRunning)
        RunDeferredActions();
}

#pragma once

#include <QObject>

#include <functional>

// The rules between Qt's event loop and the module's handlers: no exception crosses the loop, nothing new
// starts while an operation waits, and no form goes away under a running handler.

/// Runs a handler. An exception ends at the host's reporter, a SilentAbort here; both give false.
bool RunGuarded(const std::function<void()>& handler);

/// Lets the application paint and handle its messages in the middle of an operation. What the operator
/// types or clicks meanwhile is dropped, not kept for later.
void ProcessMessages();

/// Whether this call comes from within ProcessMessages.
bool IsOperationWaiting();

bool IsHandlerRunning();

/// Runs `action` now, or else as soon as every running handler has returned, if `context` still exists.
void WhenHandlersReturn(QObject* context, std::function<void()> action);

/// As WhenHandlersReturn, but waits only for the handlers of the innermost modal window: a dialog can act
/// once its own handler has returned, while the handler that opened it is still waiting for it to end.
void WhenModalHandlersReturn(QObject* context, std::function<void()> action);

/// Stands for the event loop of one modal window while it runs.
class ModalLoop {
public:
    ModalLoop();
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;
};

/// Connects a signal to a handler without arguments: a member function of `receiver`, or any callable.
/// The handler runs guarded, and not at all while another operation waits.
template <class Sender, class Signal, class Receiver, class Handler>
void Connect(const Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    QObject::connect(sender, signal, receiver, [receiver, handler] {
        if (IsOperationWaiting())
            return;
        RunGuarded([&] {
            if constexpr (std::is_member_function_pointer_v<Handler>) {
                (receiver->*handler)();
            } else {
                static_cast<void>(receiver); // only a member function needs it
                handler();
            }
        });
    });
}

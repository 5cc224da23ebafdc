/*
 * Pins down when actions deferred from a guarded handler run if handlers are nested through a
 * modal window. WhenModalHandlersReturn waits for the handlers within the window,
 * WhenHandlersReturn for the outermost one, and the tests read the difference from a log of
 * events.
 */
#include "platform/Guard.h"
#include "platform/Boxes.h"
#include "support/Testing.h"

#include <QDialog>
#include <QTimer>

using testing::ElementsAre;

namespace {

/// Runs `handler` guarded inside a modal window that a guarded handler opened, and ends the window once the
/// window's own handler has returned.
QStringList RunInModalWindow(const std::function<void(QDialog&, QStringList&)>& handler)
{
    QStringList happened;
    QDialog dialog;
    RunGuarded([&] {
        // The timer cannot fire before RunModal starts its event loop, so the inner handler really
        // runs inside the window while the outer one is still active.
        QTimer::singleShot(0, &dialog, [&] {
            RunGuarded([&] { handler(dialog, happened); });
            happened.append("dialog handler returned");
            QTimer::singleShot(0, &dialog, &QDialog::reject);
        });
        RunModal(dialog);
        happened.append("opener returned from the window");
    });
    happened.append("opener's handler returned");
    return happened;
}

TEST(Guard, AModalWindowActsOnceItsOwnHandlerHasReturned)
{
    const QStringList happened = RunInModalWindow([](QDialog& dialog, QStringList& log) {
        WhenModalHandlersReturn(&dialog, [&] { log.append("deferred within the window"); });
        log.append("dialog handler ends");
    });
    EXPECT_THAT(happened,
                ElementsAre("dialog handler ends", "deferred within the window", "dialog handler returned",
                            "opener returned from the window", "opener's handler returned"));
}

TEST(Guard, WhatWaitsForEveryHandlerWaitsForTheOneThatOpenedTheWindow)
{
    QObject context;
    const QStringList happened = RunInModalWindow([&](QDialog&, QStringList& log) {
        WhenHandlersReturn(&context, [&] { log.append("deferred for all"); });
    });
    // The action runs as the outermost RunGuarded ends, hence after the opener's last entry but
    // before the line that follows the call.
    EXPECT_THAT(happened, ElementsAre("dialog handler returned", "opener returned from the window",
                                      "deferred for all", "opener's handler returned"));
    EXPECT_FALSE(IsHandlerRunning());
}

TEST(Guard, AnActionWhoseContextIsGoneDoesNotRun)
{
    bool ran = false;
    RunGuarded([&] {
        auto* context = new QObject;
        WhenHandlersReturn(context, [&] { ran = true; });
        // The context dies while the handler is still running, so the action is already waiting
        // and has to be dropped.
        delete context;
    });
    EXPECT_FALSE(ran);
}

} // namespace

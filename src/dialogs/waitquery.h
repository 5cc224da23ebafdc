#pragma once

#include <QString>

class QWidget;

// The wait window: one at most, over the active window, which takes no input until it is hidden again.

/// Shows the window, or gives the one that is shown a new message. Does nothing without an active window.
void ShowWaitQuery(const QString& message, int style);
void ShowWaitQueryFor(QWidget* owner, const QString& message, int style);
void HideWaitQuery();

/// The wait window for the length of a scope.
class WaitScope {
public:
    explicit WaitScope(const QString& message, int style = 0) { ShowWaitQuery(message, style); }
    ~WaitScope() { HideWaitQuery(); }
    Q_DISABLE_COPY_MOVE(WaitScope)
};

#pragma once

#include <QPushButton>

/// A button that Enter presses too. It first finishes the form's pending validation, unless it cancels.
class TZq08Button : public QPushButton {
    Q_OBJECT
    /// A cancelling button skips the validation, and in a dialog Esc presses it.
    Q_PROPERTY(bool Cancel MEMBER cancel_)

public:
    explicit TZq08Button(QWidget* parent);

    bool IsCancel() const { return cancel_; }

signals:
    /// The click, once no refused entry stands against it.
    void Clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void HandleClick();

    bool cancel_ = false;
};

#pragma once

#include "controls/Layout.h"

#include <QDialog>
#include <QMargins>

/// The base of the module's modal dialogs. Enter moves on, and Esc presses the cancelling button.
class TDialog : public QDialog {
public:
    ~TDialog() override;

    /// Runs FormShow, then the dialog. True when it ended with accept().
    bool ShowModal();

protected:
    /// What a fixed size counts.
    enum class Extent { Inner, Outer };

    /// Builds the dialog from <unit>.ui. Without a parent it stands over the active window.
    TDialog(const QString& unit, QWidget* parent);

    NamedComponent Component(const char* name) const { return {this, name}; }

    /// Has the dialog stand in the middle of the screen when it is shown, fixed at `size` or else at the size
    /// it then has, with a close box as its only window button. An outer size counts the window system's
    /// frame too, once that has told how wide the frame is.
    void StandFixedInScreenCentre(QSize size = {}, Extent extent = Extent::Inner);

    /// Last preparations, before the dialog appears. An exception goes to the caller of ShowModal.
    virtual void FormShow() {}

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlaceFixedInScreenCentre();
    void WatchFrame(int watchesLeft);
    void Place();

    bool fixedInCentre_ = false;
    QSize fixedSize_;
    Extent extent_ = Extent::Inner;
    QMargins frame_;
};

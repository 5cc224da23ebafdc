#pragma once

#include "controls/Layout.h"

#include <QDialog>

/// The base of the module's modal dialogs. Enter moves on, and Esc presses the cancelling button.
class TDialog : public QDialog {
public:
    ~TDialog() override;

    /// Runs FormShow, then the dialog. True when it ended with accept().
    bool ShowModal();

protected:
    /// Builds the dialog from <unit>.ui. Without a parent it stands over the active window.
    TDialog(const QString& unit, QWidget* parent);

    NamedComponent Component(const char* name) const { return {this, name}; }

    /// Has the dialog stand in the middle of the screen when it is shown, fixed at the size it then has, with
    /// a close box as its only window button.
    void StandFixedInScreenCentre() { fixedInCentre_ = true; }

    /// Last preparations, before the dialog appears. An exception goes to the caller of ShowModal.
    virtual void FormShow() {}

    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlaceFixedInScreenCentre();

    bool fixedInCentre_ = false;
};

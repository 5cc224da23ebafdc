#pragma once

#include <QString>

class QDialog;
class QWidget;

/// The flags and answers of MsgBox.
namespace box {
constexpr int kOk = 0;
constexpr int kYesNo = 4;
constexpr int kIconError = 16;
constexpr int kIconQuestion = 32;
constexpr int kIconWarning = 48;
constexpr int kIconInformation = 64;
constexpr int kDefaultSecond = 256;

constexpr int kAnswerOk = 1;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;
} // namespace box

/// The application's message box. The text is shown as it is, never as markup.
int MsgBox(const QString& text, const QString& caption, int flags);

// The standard message dialogs, whose caption follows from their kind.
void WarningDialog(const QString& text);
void InformationDialog(const QString& text);
void ErrorDialog(const QString& text);
/// Yes and No; true for Yes. `flags` are an icon, and box::kDefaultSecond for a question whose Yes gives
/// something up, so that Enter alone gives up nothing.
bool ConfirmationDialog(const QString& text, int flags = box::kIconQuestion);

struct FileChoice {
    QString filter; ///< as in "Excel(*.xls)|*.xls", or a bare extension; empty for all files
    QString fileName;
    QString defaultExtension; ///< added to a name without one
};

// The file dialogs; an empty name when the operator cancels. `name` becomes the dialog's object name.
QString AskOpenFileName(const QString& name, const FileChoice& choice);
QString AskSaveFileName(const QString& name, const FileChoice& choice);

/// The window that a new dialog should stand over; null when there is none that accepts input.
QWidget* DialogParent();

/// Runs a dialog modally and gives the keyboard back to the window that had it.
int RunModal(QDialog& dialog);

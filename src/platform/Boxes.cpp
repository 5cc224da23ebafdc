/*
 * Shows the message boxes and file dialogs and runs them all in the same modal way. The message
 * functions lead to MsgBox and the two file questions to AskFileName, and both of these end in
 * RunModal. DialogParent picks the window to stand over, and RunModal gives the focus back to it
 * afterwards. RunModal also opens a ModalLoop, so that handlers within the dialog are tracked
 * apart from the one that opened it.
 */
#include "platform/Boxes.h"

#include "platform/FocusStyle.h"
#include "platform/Guard.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>

namespace {

QMessageBox::Icon IconOf(int flags)
{
    // The icon is one value within these bits, not a set of flags: a warning, 48, is 16 + 32, so
    // testing single bits would take it for an error. For 292 = 256 + 32 + 4 the mask leaves 32, a
    // question.
    constexpr int kIconMask = 0x70;
    switch (flags & kIconMask) {
    case box::kIconError:
        return QMessageBox::Critical;
    case box::kIconQuestion:
        return QMessageBox::Question;
    case box::kIconWarning:
        return QMessageBox::Warning;
    case box::kIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

/// The system's texts break a line with LF, CR or both in either order.
QString WithPlainLineBreaks(QString text)
{
    // The pairs are replaced before the lone CR, or each CR LF would end up as two breaks.
    return text.replace("\n\r", "\n").replace("\r\n", "\n").replace('\r', '\n').remove(QChar::Null);
}

QStringList NameFilters(const QString& filter)
{
    const QString allFiles = "所有文件 (*)";
    if (filter.startsWith('.'))
        return {QString("%1 文件 (*%1)").arg(filter), allFiles};

    QStringList filters;
    const QStringList pieces = filter.split('|');
    // Captions and patterns alternate, and a caption without a pattern is dropped.
    // "Excel(*.xls)|*.xls;*.xlsx" becomes "Excel (*.xls *.xlsx)". An empty filter splits into one
    // piece, so the loop is skipped and all files are offered.
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        const QString patterns = QString(pieces[i + 1]).replace(';', ' ').replace("*.*", "*");
        filters.append(QString("%1 (%2)").arg(pieces[i].section('(', 0, 0), patterns));
    }
    return filters.isEmpty() ? QStringList{allFiles} : filters;
}

/// Qt's columns of size, kind and date are too narrow for what they show in Chinese.
void ShowColumnsWhole(QFileDialog& dialog)
{
    constexpr QSize kRoomy(760, 480);
    dialog.resize(dialog.size().expandedTo(kRoomy));
    if (auto* files = dialog.findChild<QTreeView*>("treeView")) {
        files->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < files->header()->count(); ++column)
            files->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

QString AskFileName(const QString& name, const FileChoice& choice, QFileDialog::AcceptMode mode)
{
    const bool opening = mode == QFileDialog::AcceptOpen;
    QFileDialog dialog(DialogParent(), opening ? "打开" : "另存为");
    dialog.setObjectName(name);
    // ShowColumnsWhole can find the tree view only in Qt's own dialog, as a native one has no such
    // child.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(opening ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(NameFilters(choice.filter));
    // Both ".xls" and "xls" give "xls".
    dialog.setDefaultSuffix(choice.defaultExtension.section('.', -1));
    dialog.selectFile(choice.fileName);
    ShowColumnsWhole(dialog);
    return RunModal(dialog) == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

int MsgBox(const QString& text, const QString& caption, int flags)
{
    QMessageBox dialog(IconOf(flags), caption, {}, QMessageBox::NoButton, DialogParent());
    // With the format fixed first, Qt does not look for markup in the text.
    dialog.setTextFormat(Qt::PlainText);
    dialog.setText(WithPlainLineBreaks(text));
    if ((flags & box::kYesNo) == 0) {
        dialog.addButton(QMessageBox::Ok)->setText("确定");
        RunModal(dialog);
        return box::kAnswerOk;
    }

    dialog.addButton(QMessageBox::Yes)->setText("是(&Y)");
    dialog.addButton(QMessageBox::No)->setText("否(&N)");
    // The buttons must exist by now, because the default is looked up among those already added.
    dialog.setDefaultButton((flags & box::kDefaultSecond) != 0 ? QMessageBox::No : QMessageBox::Yes);
    // Whatever ends the box other than Yes counts as No.
    return RunModal(dialog) == QMessageBox::Yes ? box::kAnswerYes : box::kAnswerNo;
}

void WarningDialog(const QString& text)
{
    MsgBox(text, "警告", box::kIconWarning);
}

void InformationDialog(const QString& text)
{
    MsgBox(text, "信息", box::kIconInformation);
}

void ErrorDialog(const QString& text)
{
    MsgBox(text, "错误", box::kIconError);
}

bool ConfirmationDialog(const QString& text, int flags)
{
    const bool warning = IconOf(flags) == QMessageBox::Warning;
    return MsgBox(text, warning ? "警告" : "确认", box::kYesNo | flags) == box::kAnswerYes;
}

QString AskOpenFileName(const QString& name, const FileChoice& choice)
{
    return AskFileName(name, choice, QFileDialog::AcceptOpen);
}

QString AskSaveFileName(const QString& name, const FileChoice& choice)
{
    return AskFileName(name, choice, QFileDialog::AcceptSave);
}

QWidget* DialogParent()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    // A disabled window accepts no input, so the dialog then goes without a parent.
    return window && window->isEnabled() ? window : nullptr;
}

int RunModal(QDialog& dialog)
{
    // Taken before exec, while the dialog is not yet the active window. The pointer turns null by
    // itself if that window is destroyed in the meantime.
    const QPointer<QWidget> previous = DialogParent();
    ShowFocusAlways(dialog);
    // The lambda ends the ModalLoop before the focus goes back, so handlers set off by the
    // activation already count for the loop below.
    const int result = [&] {
        const ModalLoop loop;
        return dialog.exec();
    }();
    if (previous && previous->isVisible()) {
        // The window system activates it too, but only later; the caller may need the focus at once.
        previous->activateWindow();
        QApplication::setActiveWindow(previous);
    }
    return result;
}

/*
 * Drives real widgets with synthetic input and answers modal dialogs from scripts laid down
 * beforehand. An application-wide event filter sees a modal dialog being shown and queues its
 * answer, which picks a script by the dialog's visible text and runs the steps. Those steps call
 * back into the same clerk, whose lookups go to the active modal widget while there is one and to
 * the desktop's current page otherwise. Failures travel as exceptions: within a script they become
 * test failures, elsewhere they reach the caller.
 */
#include "support/Clerk.h"

#include "support/Testing.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

QString TextOf(const QDialog& dialog)
{
    QStringList lines{dialog.windowTitle()};
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty())
            lines.append(label->text());
    }
    return lines.join('\n');
}

void PressStandardButton(QWidget* window, QMessageBox::StandardButton which)
{
    const auto* box = qobject_cast<QMessageBox*>(window);
    if (!box || !box->button(which))
        throw std::runtime_error("the window has no such button");
    box->button(which)->click();
}

} // namespace

Clerk::Script& Clerk::Script::Then(std::function<void()> step)
{
    steps_.push_back(std::move(step));
    return *this;
}

Clerk::Script& Clerk::Script::Enter(const char* control, const QString& text)
{
    // The name is captured as a bare pointer, so it must outlive the script, as a string literal
    // does; the text is copied.
    return Then([clerk = clerk_, control, text] { clerk->Enter(control, text); });
}

Clerk::Script& Clerk::Script::Press(const char* button)
{
    return Then([clerk = clerk_, button] { clerk->Press(button); });
}

Clerk::Script& Clerk::Script::Key(Qt::Key key)
{
    return Then([clerk = clerk_, key] { clerk->Key(key); });
}

Clerk::Script& Clerk::Script::Yes()
{
    return Then([clerk = clerk_] { PressStandardButton(clerk->Surface(), QMessageBox::Yes); });
}

Clerk::Script& Clerk::Script::No()
{
    return Then([clerk = clerk_] { PressStandardButton(clerk->Surface(), QMessageBox::No); });
}

Clerk::Script& Clerk::Script::ChooseFile(const QString& path)
{
    // Typing would open the completer's pop-up.
    return Then([clerk = clerk_, path] {
        clerk->Find<QLineEdit>("fileNameEdit")->setText(path);
        // QFileDialog declares accept() protected, but it can be called through QDialog and still
        // runs the file dialog's own override.
        static_cast<QDialog*>(clerk->Surface())->accept();
    });
}

Clerk::Clerk(QWidget& desktop) : desktop_(desktop)
{
    qApp->installEventFilter(this);
}

Clerk::Script& Clerk::Expect(const QString& text)
{
    // The list keeps this reference valid while more scripts are added. It ends when the script is
    // taken out for its window, so steps must be chained on before that.
    return expected_.emplace_back(Script(*this, text));
}

Clerk::Script& Clerk::Whenever(const QString& text)
{
    return rules_.emplace_back(Script(*this, text));
}

void Clerk::CheckAllCame()
{
    // The list is emptied before reporting, so a second call does not report the same windows
    // again.
    for (const Script& script : std::exchange(expected_, {}))
        ADD_FAILURE() << "this window never came: " << script.text_;
}

bool Clerk::eventFilter(QObject* receiver, QEvent* event)
{
    // A spontaneous show comes from the window system, as when a window is restored, and would
    // have the dialog answered twice.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        // The show event arrives before the dialog is ready for input, so the answer waits for the
        // next turn of the event loop. With the dialog as context, the timer lapses if the dialog
        // is destroyed first.
        if (auto* dialog = qobject_cast<QDialog*>(receiver); dialog && dialog->isModal())
            QTimer::singleShot(0, dialog, [this, shown = QPointer(dialog)] { Answer(shown); });
    }
    return false;
}

std::optional<Clerk::Script> Clerk::ScriptFor(const QString& text)
{
    // Expected windows must come in the order of their Expect calls: just the front one is
    // compared, and a window that does not fit it goes on to the rules without using it up.
    if (!expected_.empty() && text.contains(expected_.front().text_)) {
        Script script = std::move(expected_.front());
        expected_.pop_front();
        return script;
    }
    for (const Script& rule : rules_) {
        if (text.contains(rule.text_))
            return rule;
    }
    return std::nullopt;
}

void Clerk::Answer(const QPointer<QDialog>& dialog)
{
    // Taken before the steps run, because the failure message needs it when the dialog may already
    // be gone.
    const QString text = TextOf(*dialog);
    seen_.append(text);
    QApplication::setActiveWindow(dialog);
    Screenshot(QString::number(seen_.size()));

    const std::optional<Script> script = ScriptFor(text);
    try {
        if (!script)
            throw std::runtime_error("nobody expected it");
        for (const auto& step : script->steps_) {
            // A step may close or even delete the dialog, which turns the QPointer null. Any step
            // left after that would act on whatever window lies beneath.
            if (!dialog || !dialog->isVisible())
                throw std::runtime_error("it closed before its script ended");
            step();
        }
        if (dialog && dialog->isVisible())
            throw std::runtime_error("its script left it open");
    } catch (const std::exception& error) {
        // No exception may escape into Qt's event loop, which called this from a timer. Rejecting
        // the dialog lets the code blocked in it go on.
        ADD_FAILURE() << error.what() << ", in this window:\n" << text;
        if (dialog)
            dialog->done(QDialog::Rejected);
    }
}

QWidget* Clerk::Surface() const
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // The casts are unchecked: the desktop must be a QMainWindow with a QTabWidget in its centre.
    // Without an open tab the desktop itself serves.
    QWidget* page =
        static_cast<QTabWidget*>(static_cast<QMainWindow&>(desktop_).centralWidget())->currentWidget();
    return page ? page : &desktop_;
}

QWidget* Clerk::Usable(const char* name) const
{
    QWidget* control = Find(name);
    if (!control->isVisible() || !control->isEnabled())
        throw std::runtime_error(std::string("hidden or disabled: ") + name);
    // Qt gives the keyboard focus to a widget only while its window is the active one.
    QApplication::setActiveWindow(control->window());
    return control;
}

QWidget* Clerk::FocusWidget() const
{
    // An open pop-up takes the keyboard before any window does.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget* window = Surface()->window();
    QApplication::setActiveWindow(window);
    return window->focusWidget() ? window->focusWidget() : window;
}

void Clerk::Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(FocusWidget(), key, modifiers);
}

void Clerk::TypeKeys(const QString& text)
{
    for (const QChar character : text) {
        // Qt's key codes for ASCII letters are those of the capitals, so 'a' is sent as 0x41 with
        // the text "a". A Chinese character has no key code and travels as text alone.
        const int key = character.unicode() < 0x80 ? character.toUpper().unicode() : int{Qt::Key_unknown};
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
        // The focus is looked up anew for each character, since the one before may have moved it.
        QApplication::sendEvent(FocusWidget(), &press);
    }
}

void Clerk::Type(const char* control, const QString& text)
{
    Usable(control)->setFocus(Qt::MouseFocusReason);
    Settle();
    // Handlers run by Settle may have moved the focus or disabled the control, so it is looked up
    // and checked again.
    Usable(control)->setFocus();
    // With everything selected, the first character typed replaces the old text. An empty text
    // types nothing and needs Delete instead.
    Key(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        Key(Qt::Key_Delete);
    TypeKeys(text);
}

void Clerk::Enter(const char* control, const QString& text)
{
    Type(control, text);
    Key(Qt::Key_Return);
}

void Clerk::Choose(const char* combo, const QString& item)
{
    Usable(combo)->setFocus(Qt::MouseFocusReason);
    Settle();
    auto* box = Find<QComboBox>(combo);
    int index = box->findText(item);
    // The bar ends the code: "Z01" finds "Z01|资产账户", while "Z0" finds nothing.
    if (index < 0)
        index = box->findText(item + '|', Qt::MatchStartsWith | Qt::MatchCaseSensitive);
    if (index < 0)
        throw std::runtime_error(
            QString("%1 lacks %2: %3").arg(combo, item, Items(combo).join(", ")).toStdString());

    // As the pop-up list does it.
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user.
    emit box->activated(index);
    // A handler may have moved the focus on already, and Return would then confirm some other
    // control.
    if (box->window()->focusWidget() == box)
        Key(Qt::Key_Return);
}

void Clerk::Press(const char* button)
{
    QWidget* control = Usable(button);
    // A check box reacts only on its mark and its text.
    QTest::mouseClick(control, Qt::LeftButton, {}, {8, control->height() / 2});
}

void Clerk::DoubleClick(const char* control)
{
    QWidget* target = Usable(control);
    QTest::mouseClick(target, Qt::LeftButton);
    QTest::mouseDClick(target, Qt::LeftButton);
}

void Clerk::SelectRow(const char* list, int row)
{
    Usable(list);
    auto* view = Find<QTreeWidget>(list);
    const QTreeWidgetItem* item = view->topLevelItem(row);
    if (!item)
        throw std::runtime_error(std::string("no such row in ") + list);
    // The item's rectangle is in viewport coordinates, so the row has to be scrolled into view
    // before its place is read and clicked.
    view->scrollToItem(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, {8, view->visualItemRect(item).center().y()});
}

void Clerk::WaitUntil(const std::function<bool()>& condition)
{
    constexpr int kPatience = 15000;
    // In milliseconds, so 15 seconds at most; events are processed meanwhile, and it returns as
    // soon as the condition holds.
    if (!QTest::qWaitFor(condition, kPatience))
        throw std::runtime_error("waited in vain");
}

void Clerk::Settle()
{
    QApplication::processEvents();
    // processEvents leaves deferred deletions alone, so they are sent explicitly, for all objects.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Clerk::Screenshot(const QString& name) const
{
    const QString folder = qEnvironmentVariable("TOLVANE_SCREENSHOTS");
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (folder.isEmpty() || !test)
        return;
    QDir().mkpath(folder);
    // A parameterised test has a slash in its name, which would point into a subfolder: "Opens/0"
    // with picture 3 becomes "Opens-0-3.png".
    Surface()->window()->grab().save(
        QString("%1/%2-%3.png").arg(folder, QString(test->name()).replace('/', '-'), name));
}

QString Clerk::Text(const char* control) const
{
    const QWidget* widget = Find(control);
    // Reads hidden and disabled controls too, as it uses Find and not Usable. A widget without the
    // property gives an empty string.
    return widget->property(qobject_cast<const QComboBox*>(widget) ? "currentText" : "text").toString();
}

QStringList Clerk::Items(const char* combo) const
{
    const auto* box = Find<QComboBox>(combo);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

QList<QStringList> Clerk::Rows(const char* list) const
{
    const auto* view = Find<QTreeWidget>(list);
    QList<QStringList> rows(view->topLevelItemCount());
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < view->columnCount(); ++column)
            rows[row].append(view->topLevelItem(row)->text(column));
    }
    return rows;
}

QString Clerk::Focused() const
{
    return FocusWidget()->objectName();
}

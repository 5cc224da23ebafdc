#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <list>
#include <optional>
#include <stdexcept>

/// A scripted operator, who types and clicks in real widgets.
///
/// A modal window stops the test's own code, so the clerk is told beforehand what to expect and how to
/// answer. A window that nobody expected, or that its script leaves open, fails the test and is closed.
///
/// With TOLVANE_SCREENSHOTS naming a folder, a picture of each modal window is saved there.
class Clerk : public QObject {
public:
    /// What to do in one modal window; the steps run in order.
    class Script {
    public:
        Script& Then(std::function<void()> step);
        Script& Enter(const char* control, const QString& text);
        Script& Press(const char* button);
        Script& Key(Qt::Key key);
        /// For message boxes.
        Script& Dismiss() { return Key(Qt::Key_Escape); }
        Script& Yes();
        Script& No();
        /// For file dialogs.
        Script& ChooseFile(const QString& path);

    private:
        friend class Clerk;
        Script(Clerk& clerk, QString text) : clerk_(&clerk), text_(std::move(text)) {}

        Clerk* clerk_;
        QString text_;
        std::vector<std::function<void()>> steps_;
    };

    explicit Clerk(QWidget& desktop);

    /// The next modal window not yet spoken for has this text in its title or its labels.
    Script& Expect(const QString& text);
    /// For any number of windows with this text that no Expect is waiting for. The first rule that fits
    /// holds.
    Script& Whenever(const QString& text);
    void ForgetRules() { rules_.clear(); }
    /// Fails the test when an expected window has not come.
    void CheckAllCame();
    /// "<title>\n<labels>" of every modal window so far.
    const QStringList& Seen() const { return seen_; }

    // These work in the topmost modal window, or else in the desktop's current page. A control that is
    // missing, hidden or disabled ends the test.

    /// Replaces the control's text by typing; nothing is confirmed.
    void Type(const char* control, const QString& text);
    /// Type, then Enter.
    void Enter(const char* control, const QString& text);
    /// Picks the combo's first item that is `item` or has it as its code, then presses Enter.
    void Choose(const char* combo, const QString& item);
    void Press(const char* button);
    void DoubleClick(const char* control);
    void SelectRow(const char* list, int row);
    /// To whatever has the focus.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void TypeKeys(const QString& text);

    /// Lets timers and posted events run until the condition holds; fails the test after some seconds.
    void WaitUntil(const std::function<bool()>& condition);
    /// Handles what is queued, deferred deletions too.
    static void Settle();
    void Screenshot(const QString& name) const;

    template <class T = QWidget>
    T* Find(const char* name) const
    {
        if (auto* control = dynamic_cast<T*>(Surface()->findChild<QObject*>(name)))
            return control;
        throw std::runtime_error(std::string("no such control: ") + name);
    }

    /// What a label, edit, combo or button shows.
    QString Text(const char* control) const;
    QStringList Items(const char* combo) const;
    /// The cells of each row of a list view.
    QList<QStringList> Rows(const char* list) const;
    /// The name of the control with the focus.
    QString Focused() const;
    /// The topmost modal window, or else the desktop's current page.
    QWidget* Surface() const;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QWidget* Usable(const char* name) const;
    QWidget* FocusWidget() const;
    void Answer(const QPointer<QDialog>& dialog);
    std::optional<Script> ScriptFor(const QString& text);

    QWidget& desktop_;
    std::list<Script> expected_;
    std::list<Script> rules_;
    QStringList seen_;
};

#pragma once

#include <QWidget>

/// Builds `form` from the layout <unit>.ui: the resource library's when it has one, else the module's own.
/// Raises when there is none or it cannot be read.
void LoadLayout(QWidget* form, const QString& unit);

/// The form or dialog in whose layout the widget lies; its window when it lies in none.
QWidget* FormOf(QWidget* widget);

/// For a form's destructor: its components outlive its handlers, and must not call them any more.
void SilenceComponents(QWidget* form);

bool IsEnterKey(int key);

/// A component of a layout, for initialising the member of the same name:
///     TZq08Button* const hbtnSave = Component("hbtnSave");
/// Raises when the layout has no component of that name and type.
class NamedComponent {
public:
    NamedComponent(const QWidget* form, const char* name) : form_(form), name_(name) {}

    template <class T>
    operator T*() const // NOLINT(google-explicit-constructor)
    {
        if (auto* component = dynamic_cast<T*>(form_->findChild<QObject*>(name_)))
            return component;
        RaiseMissing();
    }

private:
    [[noreturn]] void RaiseMissing() const;

    const QWidget* form_;
    const char* name_;
};

#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVariant>

class QWidget;

/// The host's confirmation-message object: the client confirms on the host's own screen that the business
/// about to be done is theirs.
///
/// The host names the object's address in decimal in the environment variable ZQ_CONFIRMATIONMESSAGE, and
/// publishes the object itself as a property of the application. A module calls the object only when the two
/// agree, so that no other number in the variable is ever taken for an object.
class TConfirmationMessage {
public:
    static constexpr const char* kVariable = "ZQ_CONFIRMATIONMESSAGE";

    virtual ~TConfirmationMessage() = default;

    /// Whether the other operations may be called now.
    virtual bool Available() = 0;
    virtual void Attach(QWidget* form) = 0;
    /// `seconds`: how long the client has to confirm.
    virtual void Show(QWidget* form, const QString& clientId, int seconds) = 0;
    virtual void Prepare() = 0;

    /// Null withdraws the object, and the variable with it.
    static void Publish(TConfirmationMessage* object)
    {
        qApp->setProperty(kProperty, QVariant::fromValue(static_cast<void*>(object)));
        if (object)
            qputenv(kVariable, QByteArray::number(reinterpret_cast<quintptr>(object)));
        else
            qunsetenv(kVariable);
    }

    /// The object that the host has published; null when there is none.
    static TConfirmationMessage* Published()
    {
        return qApp ? static_cast<TConfirmationMessage*>(qApp->property(kProperty).value<void*>()) : nullptr;
    }

private:
    static constexpr const char* kProperty = "TConfirmationMessage";
};

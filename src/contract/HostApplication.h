#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVariant>

/// What the host process offers without a form to start from.
class IHostApplication {
public:
    virtual ~IHostApplication() = default;

    /// The folder that counts as the host executable's.
    virtual QString ExecutableFolder() const = 0;

    /// The host's crash reporter: takes an exception that no code of the module handled.
    virtual void ReportException(const QString& message) = 0;

    /// The host publishes itself as a property of the application object; null withdraws it.
    static void Publish(IHostApplication* host)
    {
        qApp->setProperty(kProperty, QVariant::fromValue(static_cast<void*>(host)));
    }

    static IHostApplication* Current()
    {
        return qApp ? static_cast<IHostApplication*>(qApp->property(kProperty).value<void*>()) : nullptr;
    }

private:
    static constexpr const char* kProperty = "IHostApplication";
};

#pragma once

#include "contract/ConfirmationMessage.h"
#include "contract/Services.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace standin {

class Database;

class Services : public IServiceRegistry {
public:
    IHostObject* GetService(const QString& name) override { return services_.value(name).get(); }

    /// Makes a service and offers it under the name, in place of any other.
    template <class Service, class... Arguments>
    Service& Offer(const QString& name, Arguments&&... arguments)
    {
        auto service = std::make_shared<Service>(std::forward<Arguments>(arguments)...);
        services_.insert(name, service);
        kept_.append(service);
        return *service;
    }

    void Withdraw(const QString& name) { services_.remove(name); }

    /// Makes an object that the host offers by other means than its name, and keeps it as long as the
    /// services.
    template <class Object, class... Arguments>
    Object& Keep(Arguments&&... arguments)
    {
        auto object = std::make_shared<Object>(std::forward<Arguments>(arguments)...);
        kept_.append(object);
        return *object;
    }

private:
    QHash<QString, std::shared_ptr<IHostObject>> services_;
    /// A form may hold on to a service, so none ends before the registry does.
    QList<std::shared_ptr<IHostObject>> kept_;
};

/// The dictionary and the lists of branches, businesses and functions, which the counter's tables hold.
void OfferLists(Services& services, Database& database);

/// The operator's login, the host's variables and its notices, from Desktop.ini in the station, and the
/// rating device at the counter.
void OfferLogin(Services& services, const QString& stationFolder);

/// The desktop's confirmation screen, published while the services last. It shows in the status bar of the
/// form's window what the client is asked to confirm.
class ConfirmationScreen : public IHostObject, public TConfirmationMessage {
public:
    ConfirmationScreen() { Publish(this); }
    ~ConfirmationScreen() override;

    bool Available() override { return true; }
    void Attach(QWidget* form) override { attached_ = form; }
    void Prepare() override;
    void Show(QWidget* form, const QString& clientId, int seconds) override;

private:
    QPointer<QWidget> attached_;
};

} // namespace standin

#pragma once

#include "contract/Services.h"

#include <QHash>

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

private:
    QHash<QString, std::shared_ptr<IHostObject>> services_;
    /// A form may hold on to a service, so none ends before the registry does.
    QList<std::shared_ptr<IHostObject>> kept_;
};

/// The dictionary and the lists of branches, businesses and functions, which the counter's tables hold.
void OfferLists(Services& services, Database& database);

/// The operator's login and the host's variables, from Desktop.ini in the station.
void OfferLogin(Services& services, const QString& stationFolder);

} // namespace standin

#pragma once

#include "contract/HostApplication.h"
#include "standin/counter/Counter.h"
#include "standin/desktop/Comm.h"
#include "standin/desktop/LayoutPage.h"
#include "standin/desktop/Module.h"
#include "standin/desktop/ObjectPool.h"
#include "standin/desktop/Services.h"

#include <QMainWindow>
#include <QTabWidget>

namespace standin {

/// Gives the application the desktop's look and Qt's Chinese texts.
void PrepareApplication();

/// The stand-in counter desktop: a menu of the module's entries, a tab for each open form, and the services.
class Desktop : public QMainWindow, public IHostApplication {
public:
    using FormFactory = std::function<QWidget*(QWidget* owner)>;

    Desktop(const QString& stationFolder, const ModuleExports& module);
    ~Desktop() override;

    /// Opens the module's entry, or brings it to the front. Null when there is no such entry or it fails.
    QWidget* Open(const QString& entry);
    /// Docks the form that `create` makes in a new tab.
    QWidget* OpenPage(int menuId, const FormFactory& create);
    LayoutPage* FindPage(int menuId) const;
    /// Frees every form at once.
    void ClosePages();

    Counter& CentralCounter() { return counter_; }
    Services& HostServices() { return services_; }
    ObjectPool& Pool() { return pool_; }
    Comm& Connection() { return comm_; }

    QString ExecutableFolder() const override { return station_; }
    void ReportException(const QString& message) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    LayoutPage* PageAt(int index) const { return static_cast<LayoutPage*>(tabs_->widget(index)); }
    void BuildWindow();
    void BuildMenus();
    void OfferServices();

    const QString station_;
    const ModuleExports module_;
    const ModuleMenu menu_;
    Counter counter_;
    Services services_;
    ObjectPool& pool_;
    Comm& comm_;
    QTabWidget* const tabs_ = new QTabWidget;
};

} // namespace standin

/*
 * Builds the main window around a business module and hosts the forms that the module makes. A
 * menu choice goes through Open() to OpenPage(), which creates a page, lets a factory make the
 * form on the page's sheet, adds the tab and docks the form. The desktop's own client overview
 * takes the same path through the layout opener. Pages are found again by menu number, so a number
 * has one live form at a time. Forms and module use the services, which must therefore be offered
 * before them and outlast them.
 */
#include "standin/desktop/Desktop.h"

#include "formats/Gbk.h"
#include "platform/Boxes.h"
#include "standin/desktop/CardReaderMenu.h"
#include "standin/desktop/ClientOverview.h"
#include "standin/desktop/Station.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QTranslator>

namespace standin {
namespace {

class OnLineHelp : public IOnLineHelp {
public:
    void ShowHelp(int menuId, void* /*context*/) override
    {
        MsgBox(
            QString("菜单 "
                    "%1\n\n回车：确认输入并转到下一项\n↑↓：切换客户的输入方式\nF5：代理人信息\nF6：客户档案\n"
                    "F7：客户综合信息\nEsc：关闭")
                .arg(menuId),
            "帮助", box::kIconInformation);
    }
};

/// This desktop has one way of input and one look, which every form has from the application already.
class UIManage : public IUIManage {
public:
    void Apply(char /*clientInput*/, IDictionary* /*dictionary*/) override {}
    void ApplyToForm(QWidget* /*form*/) override {}
};

/// A key pressed while a list or a menu is open is that list's: Esc closes the list, not the form. The list
/// still sees the key, since it takes Enter when it is offered as an override.
class PopupKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* /*receiver*/, QEvent* event) override
    {
        // Accepting the override makes Qt deliver the key as an ordinary press instead of firing a
        // shortcut, such as the Esc hot key that a page has registered.
        if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget())
            event->accept();
        return false;
    }
};

class LayoutOpener : public ILayoutOpener {
public:
    explicit LayoutOpener(Desktop& desktop) : desktop_(desktop) {}

    void OpenLayout(int id, void* parameter) override
    {
        // For other layouts nothing opens and the caller's pointer keeps its value.
        if (id != ClientOverview::kLayoutId)
            return;
        desktop_.OpenPage(id, [this](QWidget* owner) {
            return new ClientOverview(desktop_.CentralCounter().Data(), owner);
        });
        // The caller passes the address of an ILayoutForm pointer as void*. The assignment
        // converts LayoutPage* to that base, which may shift the address, so the cast must name
        // exactly this type. It stores null if the form did not stay open.
        if (parameter)
            *static_cast<ILayoutForm**>(parameter) = desktop_.FindPage(id);
    }

private:
    Desktop& desktop_;
};

} // namespace

// Needs the QApplication to exist and should run before any widget is made. Without the
// translation file Qt's own texts simply stay untranslated.
void PrepareApplication()
{
    QApplication::setStyle("Fusion");
    QFont font("WenQuanYi Zen Hei");
    font.setPixelSize(13);
    QApplication::setFont(font);

    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* translator = new QTranslator(qApp);
    if (translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    // Installed on the application, the filter sees the events before the widget they are meant
    // for.
    qApp->installEventFilter(new PopupKeys(qApp));
}

// The initializers follow the order of the members: the station folder is prepared before the
// counter reads it, and the menu is read from the module before its init runs.
Desktop::Desktop(const QString& stationFolder, const ModuleExports& module)
    : station_(PrepareStation(stationFolder)),
      module_(module),
      menu_(ModuleMenu::Of(module)),
      counter_(station_),
      pool_(services_.Offer<ObjectPool>(IObjectPool::kName)),
      comm_(services_.Offer<Comm>(IK7Comm::kName, counter_))
{
    // The host is published and its services are offered before the module is initialized, so that
    // init can already use them. BuildWindow() also reads the login and the branches from the
    // services.
    Publish(this);
    OfferServices();
    BuildWindow();
    BuildMenus();
    module_.init(0, "Biz\\c_tolvane.rcc", nullptr, 0);
}

Desktop::~Desktop()
{
    // The forms go first, while the module, the published host and the services are all still
    // there for their clean-up. Left to the base class, the tabs would be deleted only after the
    // members.
    ClosePages();
    module_.uninit();
    Publish(nullptr);
}

void Desktop::OfferServices()
{
    OfferLogin(services_, station_);
    OfferLists(services_, counter_.Data());
    services_.Offer<OnLineHelp>(IOnLineHelp::kName);
    services_.Offer<UIManage>(IUIManage::kName);
    services_.Offer<LayoutOpener>(ILayoutOpener::kName, *this);
}

void Desktop::BuildWindow()
{
    setWindowTitle("柜台业务桌面");
    resize(1024, 740);
    setCentralWidget(tabs_);
    tabs_->setDocumentMode(true);
    tabs_->setTabsClosable(true);
    tabs_->setFocusPolicy(Qt::NoFocus);
    tabs_->tabBar()->setFocusPolicy(Qt::NoFocus);
    connect(tabs_, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (QWidget* form = PageAt(index)->Form())
            form->close();
    });
    // The index is -1 once the last tab is gone; the widget is then null and the cast yields null.
    // While a new page is being added it has no form yet, and FocusForm() does nothing.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (auto* page = dynamic_cast<LayoutPage*>(tabs_->widget(index)))
            page->FocusForm();
    });

    auto* login = static_cast<INamedValues*>(services_.GetService(INamedValues::kPersonalData));
    auto* branches = static_cast<IBranchList*>(services_.GetService(IBranchList::kName));
    auto* who =
        new QLabel(QString("%1　柜员 %2 %3")
                       .arg(branches->GetBranchName(login->GetValue("BranchNo").toInt()),
                            login->GetValue("OperCode").toString(), login->GetValue("OperName").toString()));
    who->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(who);
    statusBar()->addPermanentWidget(new QLabel("F1 帮助　F5 代理人　F6 客户档案　F7 客户综合信息　Esc 关闭"));
}

void Desktop::BuildMenus()
{
    menuBar()->addMenu("系统(&S)")->addAction("退出(&X)", this, &QWidget::close);

    QMenu* business = menuBar()->addMenu(menu_.caption + "(&B)");
    for (const MenuItem& item : menu_.items) {
        // The first entry, with caption X and menu number 12, reads "&1  X", a tab and 12; Qt sets
        // the part after the tab in the shortcut column.
        const QString text =
            QString("&%1  %2\t%3").arg(business->actions().size() + 1).arg(item.caption).arg(item.menuId);
        business->addAction(text, this, [this, entry = item.entry] { Open(entry); });
    }
    menuBar()->addMenu(CardReaderMenu(station_, this));
}

QWidget* Desktop::Open(const QString& entry)
{
    const auto item = std::find_if(menu_.items.begin(), menu_.items.end(),
                                   [&](const MenuItem& candidate) { return candidate.entry == entry; });
    if (item == menu_.items.end())
        return nullptr;

    // Tells a module that returned no form from the other null results. It stays true when the
    // factory throws, which OpenPage() has already reported, and when the form closes during its
    // set-up, so neither brings up this second box.
    bool made = true;
    QWidget* form = OpenPage(item->menuId, [&](QWidget* owner) {
        QWidget* created = module_.entry(ToGbk(entry).constData(), owner);
        made = created != nullptr;
        return created;
    });
    if (!made) {
        MsgBox(QString("模块没有为“%1”（%2）提供窗口，无法打开。").arg(item->caption, entry), "提示",
               box::kIconInformation);
    }
    return form;
}

QWidget* Desktop::OpenPage(int menuId, const FormFactory& create)
{
    if (LayoutPage* open = FindPage(menuId)) {
        tabs_->setCurrentWidget(open);
        return open->Form();
    }

    // Until a form exists the page belongs to this pointer, so a failed factory leaves no empty
    // tab, and whatever it had already put on the sheet is deleted with the page.
    auto page = std::make_unique<LayoutPage>(menuId, services_);
    QWidget* form = nullptr;
    try {
        form = create(page->Sheet());
    } catch (const std::exception& error) {
        ReportException(error.what());
    }
    if (!form)
        return nullptr;

    LayoutPage* const docked = page.release();
    tabs_->setCurrentIndex(tabs_->addTab(docked, form->windowTitle()));
    // Connected before docking, because the form may close while it handles the set-up messages.
    // From here on the tab widget owns the page, and the page goes when its form is destroyed.
    connect(form, &QObject::destroyed, docked, &QObject::deleteLater);
    docked->Dock(form);
    // A form that closed itself during set-up is hidden by now, and the caller gets null for it.
    return form->isHidden() ? nullptr : form;
}

LayoutPage* Desktop::FindPage(int menuId) const
{
    for (int i = 0; i < tabs_->count(); ++i) {
        LayoutPage* page = PageAt(i);
        // The name is the one LayoutPage gives itself, such as M4200. A closed form may still
        // await its deletion, so a hidden one does not count and the entry can be opened anew.
        if (page->objectName() == QString("M%1").arg(menuId) && page->Form() && !page->Form()->isHidden())
            return page;
    }
    return nullptr;
}

void Desktop::ClosePages()
{
    // Deleting a page also takes it out of the tab widget, so the count falls and index 0 is the
    // next page.
    while (tabs_->count() > 0)
        delete tabs_->widget(0);
}

void Desktop::ReportException(const QString& message)
{
    MsgBox(message, "程序异常", box::kIconError);
}

void Desktop::closeEvent(QCloseEvent* event)
{
    // A form in the middle of an operation refuses, and closes by itself afterwards.
    for (int i = 0; i < tabs_->count(); ++i) {
        // One refusal keeps the window open, but the loop goes on and asks the remaining forms to
        // close too.
        if (QWidget* form = PageAt(i)->Form(); form && !form->close())
            event->ignore();
    }
}

} // namespace standin

/*
 * Sets up a complete station around a test and takes it down again. The station's files are put in
 * place while the desktop is being constructed, the probe is offered as its communication service,
 * and the clerk then works in its windows. The helpers open forms and play recurring steps through
 * that clerk.
 */
#include "support/Desk.h"

#include "formats/IniFile.h"
#include "formats/Paths.h"

#include <QApplication>
#include <QDir>

namespace {

/// The module is linked into the test, so that its classes can be reached as well.
constexpr standin::ModuleExports kLinkedModule{BizInit,        BizUninit,       BizGetCategory,
                                               BizGetAllEntry, BizGetLayout,    BizEntry,
                                               BizExecFlow,    BizGetModalForm, BizGetDevInfo};

} // namespace

Desk::Desk(const QList<StationCopy>& files)
    : startFolder_(QDir::currentPath()),
      desktop(Prepared(station_.path(), files), kLinkedModule),
      counter(desktop.HostServices().Offer<CounterProbe>(IK7Comm::kName, desktop)),
      clerk(desktop)
{
    desktop.show();
    QApplication::setActiveWindow(&desktop);
}

Desk::~Desk()
{
    clerk.CheckAllCame();
    desktop.ClosePages();
    EXPECT_EQ(desktop.Pool().LentCount(), 0) << "objects were not given back to the pool";
    // Reading a card leaves the process in a folder of the station.
    QDir::setCurrent(startFolder_);
}

QString Desk::Prepared(const QString& station, const QList<StationCopy>& files)
{
    // Station names are written with backslashes: "Reader\Cards\1-visitor.ini" becomes
    // "Reader/Cards/1-visitor.ini" below the station.
    for (const StationCopy& file : files)
        WriteFile(station + '/' + QString(file.name).replace('\\', '/'), ReadFile(file.source));
    return station;
}

TBusiForm& Desk::Opened(QWidget* form)
{
    if (!form)
        throw std::runtime_error("the form did not open");
    Clerk::Settle();
    // A form of another type raises std::bad_cast here.
    return dynamic_cast<TBusiForm&>(*form);
}

TBusiForm& Desk::Open(const QString& entry)
{
    return Opened(desktop.Open(entry));
}

QString Desk::StationFile(const QString& name) const
{
    // Joined without a separator, so the folder must end with one.
    return RealPath(desktop.ExecutableFolder() + name);
}

void Desk::SetIni(const QString& file, const QString& section, const QString& key, const QString& value) const
{
    EXPECT_TRUE(IniFile(StationFile(file)).WriteString(section, key, value));
}

void Desk::TakeClient(const demo::Client& client)
{
    // The answer must be laid down first, because the Enter below may not return until the
    // password window has closed.
    clerk.Expect(kPasswordPrompt).Then([&] { clerk.Type("hedPassword", demo::kPassword); }).Press("btnOk");
    clerk.Enter("hedInputContent", client.account);
}

void Desk::ChooseTheFirstOfTwoAgreementsByArrows()
{
    ASSERT_EQ(clerk.Focused(), "lvAgree");
    ASSERT_EQ(clerk.Rows("lvAgree").size(), 2);
    // No row is current at first, so this Down lands on the first row and the next on the second;
    // Up then returns to "Z01". A failed ASSERT leaves this function only, and the calling test
    // goes on.
    clerk.Key(Qt::Key_Down);
    EXPECT_EQ(clerk.Text("hcmbExchType"), "Z01|资产账户");
    clerk.Key(Qt::Key_Down);
    EXPECT_EQ(clerk.Text("hcmbExchType"), "C01|证券理财");
    clerk.Key(Qt::Key_Up);
}

#include "support/Desk.h"

namespace {

constexpr const char* kOwnTitle = "试验窗口";
constexpr const char* kLibraryTitle = "资源库中的试验窗口";
constexpr const char* kStationPath = "Biz\\c_tolvane.rcc";

class ResourceLibrary : public testing::Test, public Desk {
protected:
    explicit ResourceLibrary(const QString& library = RESOURCE_LIBRARY) : Desk({{kStationPath, library}}) {}

    /// The title of a new form, which comes from its layout.
    QString Title()
    {
        const QString title = Dock().windowTitle();
        desktop.ClosePages();
        return title;
    }
};

TEST_F(ResourceLibrary, ReplacesTheLayoutsOfTheModule)
{
    EXPECT_EQ(Title(), kLibraryTitle);

    desktop.CentralCounter().Serve({{148202, "INSERT INTO operator_log (client_id) VALUES (:client_id)"}});
    clerk.Expect("资源库中的临柜复核").Enter("hedPassword", demo::kSupervisorPassword).Key(Qt::Key_Return);
    Request request(Dock().Session(), 148202, header::kShort);
    request.Str("client_id", 18, demo::kFaceReviewed.id).Str("op_content", 2000, "签署");
    EXPECT_EQ(request.SendWithAudit({.showError = true}), 0);
}

TEST_F(ResourceLibrary, StaysUntilTheLastUseEnds)
{
    // The desktop's own start counts the first use; this one's path is never read.
    BizInit(0, "Biz\\nowhere.rcc", nullptr, 0);
    EXPECT_EQ(Title(), kLibraryTitle);
    BizUninit();
    EXPECT_EQ(Title(), kLibraryTitle);
    BizUninit();
    EXPECT_EQ(Title(), kOwnTitle);

    // One end too many leaves no debt: a single start loads the library again.
    BizUninit();
    BizInit(0, kStationPath, nullptr, 0);
    EXPECT_EQ(Title(), kLibraryTitle);
}

class UnusableResourceLibrary : public ResourceLibrary {
protected:
    UnusableResourceLibrary() : ResourceLibrary(QT_TESTCASE_SOURCEDIR "/support/ProbeForm.ui") {}
};

TEST_F(UnusableResourceLibrary, LeavesTheModuleWithItsOwnLayouts)
{
    EXPECT_EQ(Title(), kOwnTitle);
}

TEST_F(DeskTest, WithoutAResourceLibraryTheModuleHasItsOwnLayouts)
{
    EXPECT_EQ(Dock().windowTitle(), kOwnTitle);
    EXPECT_FALSE(QFile::exists(StationFile(kStationPath)));
}

} // namespace

/*
 * Checks what a form learns about the operator and the host, and which host services it uses.
 * Login values are written to the host's settings before a form is docked, and the form's common
 * info is then compared with them. Other tests withdraw or replace a service, then see how the
 * form copes. The last one follows the request objects from the pool to a form's session and back.
 */
#include "support/Desk.h"

#include "formats/Text.h"
#include "platform/Messages.h"

using testing::ElementsAre;

namespace {

class OperatorContext : public DeskTest {
protected:
    // Call this before docking if the value should show in the common info; a form already docked
    // keeps what it has read.
    void Login(const char* key, const QString& value) const
    {
        SetIni("Desktop.ini", INamedValues::kPersonalData, key, value);
    }

    /// A form of a layout form of this name.
    TBusiForm& DockUnder(const QString& layoutName)
    {
        QWidget* form = desktop.OpenPage(ProbeForm::kMenuId, [&](QWidget* owner) {
            // The layout form sits two parents above the owner. It gets its name before the form
            // is constructed, so the form finds the name from the start.
            owner->parentWidget()->parentWidget()->setObjectName(layoutName);
            return new ProbeForm(owner);
        });
        // The cast to a reference throws std::bad_cast if the page holds some other kind of
        // widget.
        return dynamic_cast<TBusiForm&>(*form);
    }
};

TEST_F(OperatorContext, ComesFromTheLoginAndTheHostFolder)
{
    const TRCommonInfo info = Dock().GetCommonInfo();
    EXPECT_EQ(info.BranchNo, demo::kBranch);
    EXPECT_EQ(info.MenuID, ProbeForm::kMenuId);
    EXPECT_EQ(info.LoginType, '1');
    EXPECT_EQ(info.OperCode, demo::kOperator);
    EXPECT_EQ(info.OperName, "林晓岚");
    EXPECT_EQ(info.Password, demo::kOperatorPassword);
    EXPECT_EQ(info.Mac, "02-00-5E-10-00-08");
    EXPECT_EQ(info.OperatorKind, '0');
    EXPECT_EQ(info.ClientInput, '0');
    EXPECT_EQ(info.MainBranchNo, 1);
    EXPECT_EQ(info.MainBranchName, "总部");
    EXPECT_EQ(info.AppDir, desktop.ExecutableFolder());
    EXPECT_EQ(info.SysID, 1);
    EXPECT_EQ(info.OperNodeID, 1);
    // Comparing addresses shows that the info refers to the host's own service objects.
    EXPECT_EQ(info.Dictionary.Host(), desktop.HostServices().GetService(IDictionary::kName));
    EXPECT_EQ(info.Functions.Host(), desktop.HostServices().GetService(IFunctions::kName));
    // No client has been named yet, so the branch is 0 and the account is empty.
    EXPECT_EQ(info.ClientBranchNo, 0);
    EXPECT_EQ(info.FundAccount, "");
}

// One login entry and the text expected after reading it back. The reader is a plain function
// pointer, so the lambdas in the table cannot capture anything.
struct LoginCase {
    const char* key;
    const char* value;
    QString (*read)(const TRCommonInfo&);
    const char* expected;
};

// GoogleTest finds this by argument type and prints a failing case as, for example, OperatorKind
// '9x' instead of raw bytes.
void PrintTo(const LoginCase& value, std::ostream* out)
{
    *out << value.key << " '" << value.value << "'";
}

// An empty character entry takes its default, 1 for LoginType and 0 for the other two, and a
// longer one keeps its first character, so "9x" gives 9. Numbers may have a leading blank, while
// "abc" and an empty entry give 0.
const LoginCase kLoginCases[] = {
    {"LoginType", "", [](const TRCommonInfo& info) { return CharText(info.LoginType); }, "1"},
    {"LoginType", "2", [](const TRCommonInfo& info) { return CharText(info.LoginType); }, "2"},
    {"OperatorKind", "9x", [](const TRCommonInfo& info) { return CharText(info.OperatorKind); }, "9"},
    {"OperatorKind", "", [](const TRCommonInfo& info) { return CharText(info.OperatorKind); }, "0"},
    {"ClientInput", "", [](const TRCommonInfo& info) { return CharText(info.ClientInput); }, "0"},
    {"BranchNo", "abc", [](const TRCommonInfo& info) { return QString::number(info.BranchNo); }, "0"},
    {"SysID", " 12", [](const TRCommonInfo& info) { return QString::number(info.SysID); }, "12"},
    {"OperNodeID", "", [](const TRCommonInfo& info) { return QString::number(info.OperNodeID); }, "0"},
};

class LoginValues : public OperatorContext, public testing::WithParamInterface<LoginCase> {};

TEST_P(LoginValues, AreReadWithTheirDefaults)
{
    Login(GetParam().key, GetParam().value);
    EXPECT_EQ(GetParam().read(Dock().GetCommonInfo()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(OperatorContext, LoginValues, testing::ValuesIn(kLoginCases));

TEST_F(OperatorContext, TheMenuNumberFollowsTheLayoutFormsName)
{
    // The number is what follows the leading letter: "M621802" gives 621802. If the rest is no
    // number, as in "Mx12", or is missing, the result is 0.
    for (const auto& [name, menuId] : {std::pair{"M621802", 621802}, {"Mx12", 0}, {"M", 0}}) {
        EXPECT_EQ(DockUnder(name).GetCommonInfo().MenuID, menuId) << name;
        desktop.ClosePages();
    }
}

TEST_F(OperatorContext, HelpIsAskedForUnderTheMenuNumberWhenTheHostHasIt)
{
    DockUnder("M621802");
    clerk.Expect("菜单 621802").Dismiss();
    clerk.Key(Qt::Key_F1);
    clerk.CheckAllCame();

    // The second F1 has no message announced for it, as there is no help service left to ask.
    desktop.HostServices().Withdraw(IOnLineHelp::kName);
    clerk.Key(Qt::Key_F1);
}

TEST_F(OperatorContext, UserInterfaceSettingsTakeTheInputModeAfresh)
{
    // Stands in for the host's interface service and notes its calls. The input mode is written as
    // a character code, so '2' appears as 50 and a null character as 0.
    struct Recorder : IUIManage {
        void Apply(char clientInput, IDictionary* dictionary) override
        {
            calls.append(QString("Apply %1 %2").arg(int{clientInput}).arg(dictionary != nullptr));
        }
        void ApplyToForm(QWidget* form) override
        {
            calls.append(QString("ApplyToForm %1").arg(form != nullptr));
        }
        QStringList calls;
    };
    // Offered before docking, because docking already makes the first two calls.
    auto& recorder = desktop.HostServices().Offer<Recorder>(IUIManage::kName);
    Login("ClientInput", "");
    TBusiForm& form = Dock();

    Login("ClientInput", "2");
    SendMessage(&form, message::kNotify, notification::kApplyUI);
    // The first pair stems from docking with an empty entry, the second from the notification
    // after the entry became 2. Apply thus gets the raw null character, although the common info
    // reports '0' for the same empty entry.
    EXPECT_THAT(recorder.calls, ElementsAre("Apply 0 1", "ApplyToForm 0", "Apply 50 1", "ApplyToForm 0"));
    // The fresh value goes to the service alone; the form's own info still has the mode from
    // docking.
    EXPECT_EQ(form.GetCommonInfo().ClientInput, '0');
}

TEST_F(OperatorContext, WithoutTheLoginAFormIsReportedAndTakesNoInput)
{
    // The login has to be gone before the form is created, since the report comes up while it is
    // being docked.
    desktop.HostServices().Withdraw(INamedValues::kPersonalData);
    clerk.Expect("主程序没有提供PersonalData").Dismiss();
    EXPECT_FALSE(Dock().isEnabled());
}

TEST_F(OperatorContext, RequestObjectsAreBorrowedOnceOnFirstUseAndAllGiveBack)
{
    desktop.CentralCounter().Serve({{143011, "SELECT 1 AS one"}});
    TBusiForm& form = Dock();
    EXPECT_EQ(desktop.Pool().LentCount(), 0);
    // The first round borrows four objects and the second works with the same ones, so the count
    // stays at 4. Docking by itself borrowed none.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Request(form.Session(), 143011, header::kShort).Send({}), 0);
        EXPECT_EQ(desktop.Pool().LentCount(), 4);
    }
    // Closing the page ends the form, and its session must hand back the four objects.
    desktop.ClosePages();
    EXPECT_EQ(desktop.Pool().LentCount(), 0);
}

} // namespace

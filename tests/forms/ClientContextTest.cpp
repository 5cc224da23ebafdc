/*
 * Drives a docked form with key presses and checks what it does for the client it currently holds.
 * The tests put a client on the form, press a key through the clerk, then look at the dialogs
 * seen, the desktop's pages or the request that reached the counter. Esc, F5, F6 and F7 come
 * first, then the branch hint on the ID edit and a request header. The last test needs no desktop
 * and works on bare widgets.
 */
#include "support/Desk.h"

#include "controls/ComboBox.h"
#include "formats/Text.h"
#include "standin/desktop/ClientOverview.h"

#include <QTableWidget>
#include <QTest>
#include <QToolTip>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class ClientContext : public FormTest {
protected:
    /// As a client loader leaves the form once the operator has named the client.
    void Take(const demo::Client& client, int propertyLevel = 1)
    {
        clerk.Type("hedInputContent", client.id);
        form.SetClientId(client.id);
        form.SetFundAccount(client.account);
        form.SetClientPropertyLevel(propertyLevel);
    }

    /// The fund accounts that the desktop's client layout shows.
    QStringList Overview() const
    {
        // A missing table gives an empty list, because the loop condition tests the pointer before
        // it asks for rows. The account is read from the third column.
        const auto* overview = desktop.findChild<QTableWidget*>("ClientOverview");
        QStringList accounts;
        for (int row = 0; overview && row < overview->rowCount(); ++row)
            accounts.append(overview->item(row, 2)->text());
        return accounts;
    }
};

TEST_F(ClientContext, EscClosesTheForm)
{
    clerk.Key(Qt::Key_Escape);
    Clerk::Settle();
    EXPECT_EQ(desktop.FindPage(ProbeForm::kMenuId), nullptr);
}

TEST_F(ClientContext, EscInAnOpenListClosesOnlyTheList)
{
    auto* kind = clerk.Find<TZq08ComboBox>("hcmbKind");
    kind->SetItems({"0|个人", "1|机构"});
    kind->setFocus();
    kind->showPopup();
    // Without an open list Esc would have nothing to close but the form, so the test stops here if
    // the popup did not appear.
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);

    clerk.Key(Qt::Key_Escape);
    Clerk::Settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_NE(desktop.FindPage(ProbeForm::kMenuId), nullptr);

    // Enter there still takes the item.
    kind->showPopup();
    clerk.Key(Qt::Key_Down);
    clerk.Key(Qt::Key_Return);
    Clerk::Settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(kind->HasChoice());
}

TEST_F(ClientContext, F5WantsAPropertyLevelWhereF6DoesNot)
{
    // Client and account are set and the level alone is 0. F5 then brings up the dialog while F6
    // adds none, so the count of windows seen stays at 1.
    Take(demo::kIndividual, 0);
    clerk.Key(Qt::Key_F5);
    clerk.Expect("客户信息查看")
        .Then([&] { EXPECT_TRUE(clerk.Find("rztsFile")->isVisible()); })
        .Press("hbtOK");
    clerk.Key(Qt::Key_F6);
    EXPECT_EQ(clerk.Seen().size(), 1);
}

TEST_F(ClientContext, F5AndF6WantAClientAndItsNumberOnTheForm)
{
    // The level is set first, so that a missing level cannot be what keeps the two keys quiet.
    form.SetClientPropertyLevel(1);
    clerk.Key(Qt::Key_F5);
    clerk.Key(Qt::Key_F6);

    // A client that the operator has cleared off the form is no longer the one to show.
    form.SetClientId(demo::kIndividual.id);
    // The form still holds the client's number while the edit is empty, which shows that the
    // number by itself is not enough.
    clerk.Type("hedInputContent", "");
    clerk.Key(Qt::Key_F5);
    clerk.Key(Qt::Key_F6);
    EXPECT_THAT(clerk.Seen(), IsEmpty());
}

TEST_F(ClientContext, F7ShowsTheFundAccountInTheDesktopsClientLayout)
{
    Take(demo::kIndividual);
    clerk.Key(Qt::Key_F7);
    Clerk::Settle();
    EXPECT_THAT(Overview(), ElementsAre(demo::kIndividual.account));
}

TEST_F(ClientContext, F7WithoutAFundAccountShowsAllAccountsOfTheClient)
{
    Take(demo::kIndividual);
    // Take has already set an account, so this overwrites it. A single space counts as no account.
    form.SetFundAccount(" ");
    clerk.Key(Qt::Key_F7);
    Clerk::Settle();
    EXPECT_THAT(Overview(), ElementsAre(demo::kIndividual.account, demo::kSecondAccount));
}

TEST_F(ClientContext, F7WithoutAClientOpensNothing)
{
    clerk.Key(Qt::Key_F7);
    Clerk::Settle();
    EXPECT_EQ(desktop.FindPage(standin::ClientOverview::kLayoutId), nullptr);
}

TEST_F(ClientContext, TheIdEditsShowTheClientsBranchOnTheRegisteredMessage)
{
    form.SetClientBranch(demo::kBranch);
    EXPECT_EQ(form.GetCommonInfo().ClientBranchNo, demo::kBranch);
    const QString hint = PlainHint("当前客户所在的网点:8(滨江路营业部)");
    EXPECT_EQ(form.hedInputContent->toolTip(), hint);
    clerk.WaitUntil([] { return QToolTip::isVisible(); });
    EXPECT_EQ(QToolTip::text(), hint);

    // With the branch list withdrawn there is no name to look up, and the hint falls back to the
    // bare number 9.
    desktop.HostServices().Withdraw(IBranchList::kName);
    form.SetClientBranch(9);
    EXPECT_EQ(form.hedInputContent->toolTip(), PlainHint("当前客户所在的网点:9"));
    EXPECT_EQ(form.GetCommonInfo().BusinessBranchNo(), 9);
    // Tooltips belong to the whole application, so one left showing could be mistaken for a later
    // test's.
    QToolTip::hideText();
}

TEST_F(ClientContext, TheDirectHeaderIsForTheClientsBranchAndLeavesTheFunctionOpen)
{
    form.SetClientBranch(9);
    form.PackCommonHeader(143014).Str("client_id", 18, demo::kVisitor.id).Send({});
    // The client's branch 9 lands in branch_no while op_branch_no stays 8. The function_id field
    // has no value, and client_id comes last because Str adds it after the common header.
    EXPECT_EQ(
        counter.Last(143014).Dump(),
        "op_branch_no I=8, operator_no S18=8001, user_type S1=1, op_station S64=02-00-5E-10-00-08, "
        "op_entrust_way S1=4, menu_id I=621899, function_id I, branch_no I=9, op_password S15=demo8001, "
        "audit_action S1=0, client_id S18=90001");
}

TEST(ClientInput, IsFoundInAnIdEditAtAnyDepth)
{
    QWidget owner;
    auto* group = new QWidget(&owner);
    // The edit lies three levels below the owner, and the empty sibling created next gives the
    // search a branch without an edit.
    auto* edit = new TZq08IDEdit(new QWidget(group));
    new QWidget(&owner);
    EXPECT_FALSE(TBusiForm::HasIDInput(&owner));
    // HasIDInput was false for the empty edit, so it is the text that turns it true, not the
    // presence of the edit.
    edit->SetText("100001");
    EXPECT_TRUE(TBusiForm::HasIDInput(&owner));
    EXPECT_EQ(FindIDEdit(&owner), edit);
    EXPECT_EQ(FindIDRZEdit(&owner), nullptr);
}

} // namespace

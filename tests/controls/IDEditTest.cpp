/*
 * Drives the form's account edit as an operator would and checks what it shows, validates and
 * resolves. The fixture hooks both handlers of the edit: the first records the text offered and
 * hands over the accounts to choose from, the second records the account that came out. Tests
 * steer the outcome through accepted and subAccounts and read it back from validated, taken and
 * the focus. An answer to a dialog has to be queued before the key that opens it.
 */
#include "support/Desk.h"

#include "platform/Boxes.h"
#include "tools/Tools.h"

#include <QListWidget>
#include <QMenu>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class IDEdit : public FormTest {
protected:
    IDEdit()
    {
        // The handler reads subAccounts and accepted when it runs, so a test may change them
        // between two entries.
        edit.OnValidate([this] {
            validated.append(edit.text());
            edit.SetSubAccounts(subAccounts);
            return accepted;
        });
        // Runs after the first handler accepted and one account is settled, so a refused entry or
        // a cancelled choice adds nothing to taken.
        edit.OnSubAccountValidate([this] {
            taken.append(edit.ResolvedAccount());
            return true;
        });
    }

    TZq08IDEdit& edit = *form.hedInputContent;
    QStringList subAccounts;
    bool accepted = true;
    QStringList validated;
    QStringList taken;
};

TEST_F(IDEdit, UpAndDownSwitchTheInputWayAndTheLabelNamesIt)
{
    struct Way {
        const char* label;
        char code;
        const char* exchange;
    };
    // The order is that of the Down key, not of the codes. The four rows with code '5' share one
    // label and differ only in the exchange.
    const Way ways[] = {{"资产账号", '1', "1"}, {"股东账号", '5', "1"}, {"股东账号", '5', "2"},
                        {"股东账号", '5', "D"}, {"股东账号", '5', "H"}, {"资金卡号", '3', "1"},
                        {"银行卡号", '4', "1"}, {"客户编号", '6', "1"}, {"身份证号", '7', "1"}};
    // Gives the first Down something to clear; in later rounds the edit is already empty.
    clerk.Type("hedInputContent", "100001");
    for (const Way& way : ways) {
        EXPECT_EQ(clerk.Text("hlbInput"), way.label);
        EXPECT_EQ(edit.GetWay(), way.code) << way.label;
        EXPECT_EQ(edit.GetExchange(), way.exchange) << way.label;
        clerk.Key(Qt::Key_Down);
        // Another way makes the number another one.
        EXPECT_EQ(edit.text(), "");
    }
    // Nine Downs have gone once round the nine ways and back to the first; Up from there wraps to
    // the last.
    EXPECT_EQ(clerk.Text("hlbInput"), "资产账号");
    clerk.Key(Qt::Key_Up);
    EXPECT_EQ(clerk.Text("hlbInput"), "身份证号");
    EXPECT_EQ(clerk.Focused(), "hedInputContent");
}

TEST_F(IDEdit, TheLabelsMenuOffersEveryWay)
{
    const QList<QAction*> choices = form.hlbInput->menu()->actions();
    QStringList captions;
    for (const QAction* choice : choices)
        captions.append(choice->text());
    EXPECT_THAT(captions, ElementsAre("资产账号", "股东账号 上海A", "股东账号 深圳A", "股东账号 上海B",
                                      "股东账号 深圳B", "资金卡号", "银行卡号", "客户编号", "身份证号"));
    edit.setFocus();
    // Index 3 is "股东账号 上海B", hence exchange "D". The label then shows the way without its market.
    choices[3]->trigger();
    EXPECT_EQ(clerk.Text("hlbInput"), "股东账号");
    EXPECT_EQ(edit.GetExchange(), "D");
    EXPECT_EQ(clerk.Focused(), "hedInputContent");
    clerk.Type("hedInputContent", "C123");
    clerk.Screenshot("holder-account");
}

TEST_F(IDEdit, ValidatesOnceForEachChange)
{
    // An empty edit names nobody.
    clerk.Enter("hedInputContent", "");
    EXPECT_EQ(clerk.Focused(), "hedInputContent");

    clerk.Enter("hedInputContent", " 100001 ");
    EXPECT_EQ(clerk.Focused(), "hcmbKind");
    // The handler gets the text with its blanks, while the resolved account comes out trimmed.
    // With no sub-accounts supplied, the entry itself is the account.
    EXPECT_THAT(validated, ElementsAre(" 100001 "));
    EXPECT_THAT(taken, ElementsAre("100001"));

    // Back into it and on again without a change.
    clerk.Key(Qt::Key_Backtab);
    clerk.Key(Qt::Key_Return);
    clerk.Key(Qt::Key_Backtab);
    clerk.Key(Qt::Key_Tab);
    EXPECT_THAT(validated, ElementsAre(" 100001 "));

    // Leaving by mouse validates a change too.
    clerk.Type("hedInputContent", "100002");
    clerk.Find("hedRemark")->setFocus(Qt::MouseFocusReason);
    Clerk::Settle();
    EXPECT_THAT(validated, ElementsAre(" 100001 ", "100002"));
}

TEST_F(IDEdit, ARefusedEntryKeepsTheFocusUntilItIsAccepted)
{
    accepted = false;
    clerk.Enter("hedInputContent", "999999");
    EXPECT_EQ(clerk.Focused(), "hedInputContent");
    EXPECT_THAT(taken, IsEmpty());

    // Enter tries again.
    accepted = true;
    clerk.Key(Qt::Key_Return);
    EXPECT_EQ(clerk.Focused(), "hcmbKind");
    // The same text is validated twice because the first attempt was refused; an accepted one
    // would not be run again unchanged.
    EXPECT_THAT(validated, ElementsAre("999999", "999999"));
    EXPECT_THAT(taken, ElementsAre("999999"));
}

TEST_F(IDEdit, AClientWithSeveralAccountsHasTheOperatorChooseOne)
{
    // With two accounts the edit cannot settle on one itself. Down moves the choice from the first
    // item to the second, which is then the one in taken.
    subAccounts = {demo::kIndividual.account, demo::kSecondAccount};
    clerk.Expect("选择资产账号")
        .Then([&] {
            const auto* accounts = clerk.Find<QListWidget>("lstAccounts");
            ASSERT_EQ(accounts->count(), 2);
            EXPECT_EQ(accounts->item(1)->text(), demo::kSecondAccount);
            EXPECT_EQ(clerk.Focused(), "lstAccounts");
            // Over the form, as every dialog stands, not over the menu and tabs at the screen's corner.
            const QRect window = form.window()->frameGeometry();
            const QRect dialog = clerk.Surface()->frameGeometry();
            EXPECT_TRUE(window.contains(dialog));
            // The tolerance is the sum of both offsets: 2 across and 2 down pass, 3 and 2 do not.
            EXPECT_LE((dialog.center() - window.center()).manhattanLength(), 4);
        })
        .Key(Qt::Key_Down)
        .Key(Qt::Key_Return);
    clerk.Enter("hedInputContent", demo::kIndividual.id);
    EXPECT_THAT(taken, ElementsAre(demo::kSecondAccount));
    EXPECT_EQ(edit.ResolvedAccount(), demo::kSecondAccount);
    EXPECT_EQ(clerk.Focused(), "hcmbKind");

    // Cancelling the choice refuses the client.
    clerk.Expect("选择资产账号").Key(Qt::Key_Escape);
    clerk.Enter("hedInputContent", demo::kIndividual.id);
    EXPECT_THAT(taken, ElementsAre(demo::kSecondAccount));
    // The account resolved by the earlier entry must not survive the cancelled choice.
    EXPECT_EQ(edit.ResolvedAccount(), "");
    EXPECT_EQ(clerk.Focused(), "hedInputContent");

    // One account needs no choice.
    subAccounts = {demo::kSecondAccount};
    clerk.Key(Qt::Key_Return);
    EXPECT_THAT(taken, ElementsAre(demo::kSecondAccount, demo::kSecondAccount));
}

TEST_F(IDEdit, AHandlerThatChangesTheTextAndOpensABoxRunsOnce)
{
    // Replaces the fixture's handler, so neither accepted nor subAccounts plays a part here.
    edit.OnValidate([this] {
        validated.append(edit.text());
        // Turns "1" into "000001" from inside the handler. The new text is what gets resolved, yet
        // it causes no second validation.
        edit.SetText(PadLeft(edit.text(), '0', 6));
        MsgBox("已补足资产账号", "提示", box::kIconInformation);
        // Whatever a box does to the focus, the handler is not run again meanwhile.
        EXPECT_FALSE(edit.Validate());
        return true;
    });
    clerk.Expect("已补足资产账号").Dismiss();
    clerk.Enter("hedInputContent", "1");
    Clerk::Settle();
    EXPECT_THAT(validated, ElementsAre("1"));
    EXPECT_EQ(edit.text(), "000001");
    EXPECT_THAT(taken, ElementsAre("000001"));
}

TEST_F(IDEdit, TakesNoMoreThanACounterFieldCarries)
{
    clerk.Type("hedInputContent", "1234567890123456789");
    // Nineteen digits are typed and the last one is dropped, leaving 18.
    EXPECT_EQ(edit.text(), "123456789012345678");
    clerk.Type("hedInputContent", "12한");
    EXPECT_EQ(edit.text(), "12");
}

} // namespace

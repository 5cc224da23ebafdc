/*
 * Drives a combo whose items carry boxes to tick, through real key and mouse events as well as
 * direct calls. Each item is a code and a name joined by a bar; the combo's text is the ticked
 * codes joined by commas, in item order. Ticking is kept apart from choosing, so the current index
 * stays at -1. Keys mean different things with the list open or closed, hence the tests settle
 * focus first and check whether the list is visible.
 */
#include "controls/CheckCombo.h"
#include "support/Desk.h"

#include <QAbstractItemView>
#include <QLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class CheckCombo : public FormTest {
protected:
    CheckCombo()
    {
        combo->setObjectName("hedEnStockCode");
        form.layout()->addWidget(combo);
        // The code of the last item is a lone exclamation mark, so codes need not be digits.
        combo->SetItems({"510050|青禾上证50ETF", "510300|远岚沪深300ETF", "512880|青禾证券ETF", "!|全部"});
        combo->show();
        clerk.Settle();
    }

    /// The combo has the focus, with its list closed.
    void Focus()
    {
        combo->setFocus();
        clerk.Settle();
    }

    // Needs the open list: the item's rectangle is in the coordinates of the viewport, which is
    // also where the events go.
    void ClickItem(int row)
    {
        QAbstractItemView* list = combo->view();
        const QRect item = list->visualRect(list->model()->index(row, 0));
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, item.center());
    }

    // The form is its parent and deletes it.
    TZq08CheckCombo* combo = new TZq08CheckCombo(&form);
};

TEST_F(CheckCombo, SpaceTicksInTheOpenListAndTheTextIsTheTickedCodesInItemOrder)
{
    const QSignalSpy changes(combo, &TZq08CheckCombo::Changed);
    Focus();
    // On the closed combo Space only opens the list, with the first row current; nothing is ticked
    // yet.
    clerk.Key(Qt::Key_Space);
    ASSERT_TRUE(combo->view()->isVisible());
    clerk.Key(Qt::Key_Down);
    clerk.Key(Qt::Key_Down);
    clerk.Key(Qt::Key_Down);
    clerk.Key(Qt::Key_Space); // 全部
    clerk.Key(Qt::Key_Up);
    clerk.Key(Qt::Key_Up);
    clerk.Key(Qt::Key_Space); // 510300
    clerk.Key(Qt::Key_Up);
    clerk.Key(Qt::Key_Space);
    clerk.Key(Qt::Key_Space); // 510050 ticked and unticked
    EXPECT_TRUE(combo->view()->isVisible());
    clerk.Key(Qt::Key_Return);
    clerk.Settle();

    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(combo->Text(), "510300,!");
    EXPECT_THAT(combo->TickedCodes(), ElementsAre("510300", "!"));
    // One for 全部, one for 510300 and two for 510050, whose unticking counts as well.
    EXPECT_EQ(changes.count(), 4);
    // The items stay as they were, and so does the choice: a ticked item is not chosen.
    EXPECT_THAT(clerk.Items("hedEnStockCode"),
                ElementsAre("510050|青禾上证50ETF", "510300|远岚沪深300ETF", "512880|青禾证券ETF", "!|全部"));
    EXPECT_EQ(combo->currentIndex(), -1);
}

TEST_F(CheckCombo, TheItemThatSpaceWouldTickIsHighlightedFromTheStart)
{
    Focus();
    clerk.Key(Qt::Key_Space);
    const QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->currentIndex().row(), 0);
    // Exactly one row is highlighted, and it is the one Space acts on.
    EXPECT_EQ(list->selectionModel()->selectedIndexes(), QModelIndexList{list->currentIndex()});
    clerk.Key(Qt::Key_Space);
    EXPECT_EQ(combo->Text(), "510050");
    clerk.Key(Qt::Key_Down);
    EXPECT_EQ(list->selectionModel()->selectedIndexes(), QModelIndexList{list->model()->index(1, 0)});
}

TEST_F(CheckCombo, AClickTicksAndTheListStaysOpenUntilEsc)
{
    Focus();
    clerk.Key(Qt::Key_F4);
    ClickItem(2);
    EXPECT_TRUE(combo->view()->isVisible());
    ClickItem(0);
    // The second click on row 2 takes its tick away again, which leaves only row 0.
    ClickItem(2);
    EXPECT_TRUE(combo->view()->isVisible());
    // Esc closes the list and leaves the form open.
    const QPointer<QWidget> opened(&form);
    clerk.Key(Qt::Key_Escape);
    clerk.Settle();
    ASSERT_TRUE(opened);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(combo->Text(), "510050");
    EXPECT_EQ(combo->toolTip(), "510050");
}

TEST_F(CheckCombo, OnTheClosedComboEnterMovesOnAndLettersChooseNothing)
{
    combo->Tick("512880");
    Focus();
    // In an ordinary combo the 5 would jump to 510050 and the exclamation mark to the last item.
    clerk.TypeKeys("5!");
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->Text(), "512880");
    clerk.Key(Qt::Key_Return);
    EXPECT_NE(clerk.Focused(), "hedEnStockCode");
}

TEST_F(CheckCombo, NewItemsComeWithoutTicks)
{
    const QSignalSpy changes(combo, &TZq08CheckCombo::Changed);
    combo->Tick("510050");
    // An unknown code is reported by false and leaves the existing ticks alone.
    EXPECT_FALSE(combo->Tick("159901"));
    EXPECT_EQ(combo->Text(), "510050");
    // 510050 was ticked and comes back at row 1, yet its tick does not carry over.
    combo->SetItems({"159901|远岚深证100ETF", "510050|青禾上证50ETF"});
    EXPECT_EQ(combo->Text(), "");
    EXPECT_FALSE(combo->IsTicked(1));
    combo->ClearItems();
    EXPECT_THAT(clerk.Items("hedEnStockCode"), IsEmpty());

    // An empty list does not open.
    Focus();
    clerk.Key(Qt::Key_Space);
    EXPECT_FALSE(combo->view()->isVisible());
    // Neither Tick nor replacing or clearing the items signals a change, even where ticks were
    // lost; the signals counted in the first test came from keys.
    EXPECT_EQ(changes.count(), 0);
}

} // namespace

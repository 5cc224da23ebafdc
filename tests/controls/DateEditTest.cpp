/*
 * Drives the form's date field by keyboard: arrows move between year, month and day and change
 * them, while Tab leaves the whole field.
 */
#include "support/Desk.h"

#include <QApplication>
#include <QLineEdit>

namespace {

class DateEdit : public FormTest {
protected:
    DateEdit()
    {
        // Keyboard focus needs an active window.
        QApplication::setActiveWindow(form.window());
        form.dtpDate->SetDate({2026, 12, 29});
        form.dtpDate->setFocus();
        clerk.Settle();
    }
};

TEST_F(DateEdit, OneTabLeavesItAndTheArrowsMoveBetweenItsParts)
{
    clerk.Key(Qt::Key_Right);
    EXPECT_EQ(form.dtpDate->currentSection(), QDateTimeEdit::MonthSection);
    // Down lowers only the current part: December becomes November.
    clerk.Key(Qt::Key_Down);
    EXPECT_EQ(form.dtpDate->Date(), QDate(2026, 11, 29));
    clerk.Key(Qt::Key_Right);
    // The first Right already reached the day, the last part; this one has nowhere to go and
    // stays.
    clerk.Key(Qt::Key_Right);
    EXPECT_EQ(form.dtpDate->currentSection(), QDateTimeEdit::DaySection);
    EXPECT_EQ(form.dtpDate->findChild<QLineEdit*>()->selectedText(), "29");
    clerk.Key(Qt::Key_Left);
    EXPECT_EQ(form.dtpDate->currentSection(), QDateTimeEdit::MonthSection);
    EXPECT_EQ(clerk.Focused(), "dtpDate");

    clerk.Key(Qt::Key_Tab);
    EXPECT_EQ(clerk.Focused(), "hedRemark");
    clerk.Key(Qt::Key_Backtab);
    EXPECT_EQ(clerk.Focused(), "dtpDate");
    clerk.Key(Qt::Key_Backtab);
    EXPECT_EQ(clerk.Focused(), "hcmbKind");
}

} // namespace

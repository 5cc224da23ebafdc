#include "support/Desk.h"

#include <QApplication>

namespace {

class FocusFrame : public FormTest {
protected:
    FocusFrame() { QApplication::setActiveWindow(form.window()); }

    static QImage Looks(QWidget* control) { return control->grab().toImage(); }
};

// Qt draws the focus of a combo or a button only after Tab; Enter and the program move it just as well.
TEST_F(FocusFrame, ShowsOnTheComboOrButtonThatTheProgramOrEnterFocused)
{
    const QImage comboUnfocused = Looks(form.hcmbKind);
    const QImage buttonUnfocused = Looks(form.hbtnSave);

    form.hcmbKind->setFocus();
    clerk.Settle();
    ASSERT_EQ(clerk.Focused(), "hcmbKind");
    EXPECT_NE(Looks(form.hcmbKind), comboUnfocused);

    form.hedRemark->setFocus();
    clerk.Key(Qt::Key_Return);
    ASSERT_EQ(clerk.Focused(), "hbtnSave");
    EXPECT_NE(Looks(form.hbtnSave), buttonUnfocused);
    EXPECT_EQ(Looks(form.hcmbKind), comboUnfocused);

    // A click of the mouse in between changes nothing of it.
    clerk.Press("hedRemark");
    form.hcmbKind->setFocus();
    clerk.Settle();
    EXPECT_NE(Looks(form.hcmbKind), comboUnfocused);
}

} // namespace

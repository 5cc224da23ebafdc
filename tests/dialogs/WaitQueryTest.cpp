/*
 * Checks the wait window through the widgets that Qt reports as visible, not through a handle of
 * its own. Showing it disables the window that is active at that moment, and hiding it enables
 * again what it disabled. That state outlives a single call, because several shows may come before
 * one hide. The tests therefore follow the order of shows, window changes and hides, then look at
 * the message, the animation and which windows take input.
 */
#include "support/Desk.h"

#include "controls/Animation.h"
#include "dialogs/waitquery.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

using testing::IsEmpty;

namespace {

class WaitQuery : public FormTest {
protected:
    // A failed ASSERT leaves a test early, with the window still up. Hiding it here, while the
    // form and desktop of the base class still exist, keeps it out of the next test. Hiding does
    // nothing when no window is shown.
    ~WaitQuery() override { HideWaitQuery(); }

    // Looks the window up afresh on each call and gives null when it is hidden. Message, Animation
    // and SaveScreenshot use the result directly, so call them only while the window is shown.
    static QWidget* Shown()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == "frmWaitQuery" && window->isVisible())
                return window;
        }
        return nullptr;
    }

    static QString Message() { return Shown()->findChild<QLabel*>("Label1")->text(); }
    static TAnimate& Animation() { return *Shown()->findChild<TAnimate*>("Animate1"); }

    static void SaveScreenshot(const QString& name)
    {
        // Pictures are saved only when the variable names a folder.
        if (const QString folder = qEnvironmentVariable("TOLVANE_SCREENSHOTS"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            Shown()->grab().save(QString("%1/%2.png").arg(folder, name));
        }
    }
};

TEST_F(WaitQuery, TheActiveWindowTakesNoInputWhileItIsShown)
{
    ShowWaitQuery("电子模板批量处理中，请稍后", 0);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Message(), "电子模板批量处理中，请稍后");
    EXPECT_EQ(Shown()->windowTitle(), "电子模板批量处理中，请稍后");
    EXPECT_EQ(Shown()->geometry().center(), desktop.geometry().center());
    EXPECT_FALSE(desktop.isEnabled());
    // A disabled window disables its children too, so these digits must not arrive. The same
    // digits do arrive once the window is hidden.
    QTest::keyClicks(form.hedInputContent, "100001");
    EXPECT_EQ(form.hedInputContent->text(), "");
    SaveScreenshot("wait-window");

    HideWaitQuery();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_TRUE(desktop.isEnabled());
    EXPECT_EQ(QApplication::activeWindow(), &desktop);
    clerk.Type("hedInputContent", "100001");
    EXPECT_EQ(form.hedInputContent->text(), "100001");
}

TEST_F(WaitQuery, ShownTwiceItIsOneWindowAndHidingFreesEveryWindowThatItHeld)
{
    ShowWaitQuery("正在查询，请稍等......", 0);
    QWidget* first = Shown();

    QWidget other;
    other.show();
    // The second show finds another active window, so from then on two windows are held: the
    // desktop from the first show and this one.
    QApplication::setActiveWindow(&other);
    ShowWaitQueryFor(&form, "正在等待客户评价，请稍等......", 3);
    EXPECT_EQ(Shown(), first);
    EXPECT_EQ(Message(), "正在等待客户评价，请稍等......");
    EXPECT_FALSE(desktop.isEnabled());
    EXPECT_FALSE(other.isEnabled());

    // Showing again over a window that it holds already.
    ShowWaitQuery("Excel生成中，请稍后", 0);
    EXPECT_EQ(Message(), "Excel生成中，请稍后");

    HideWaitQuery();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_TRUE(desktop.isEnabled());
    EXPECT_TRUE(other.isEnabled());
    EXPECT_EQ(QApplication::activeWindow(), &other);
}

TEST_F(WaitQuery, AWindowThatWasDisabledBeforeStaysSo)
{
    QWidget other;
    other.show();
    other.setEnabled(false);
    QApplication::setActiveWindow(&other);
    ShowWaitQuery("正在查询，请稍等......", 0);
    HideWaitQuery();
    EXPECT_FALSE(other.isEnabled());
}

TEST_F(WaitQuery, WithoutAnActiveWindowNothingIsShownAndHidingDoesNothing)
{
    HideWaitQuery();
    EXPECT_TRUE(desktop.isEnabled());

    QApplication::setActiveWindow(nullptr);
    ShowWaitQuery("正在查询，请稍等......", 0);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_TRUE(desktop.isEnabled());
}

TEST_F(WaitQuery, PlaysTheStationsClipAndShowsItsTextWithoutOne)
{
    ShowWaitQuery("正在查询，请稍等......", 0);
    EXPECT_EQ(Animation().FrameCount(), 60);
    // A frame count only proves that the clip was loaded; reaching frame 3 proves that it plays.
    clerk.WaitUntil([&] { return Animation().CurrentFrame() >= 3; });
    HideWaitQuery();

    ASSERT_TRUE(QFile::remove(StationFile("Wait.avi")));
    ShowWaitQuery("正在查询，请稍等......", 0);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Message(), "正在查询，请稍等......");
    EXPECT_EQ(Animation().FrameCount(), 0);
}

TEST_F(WaitQuery, EveryMessageOfTheModuleIsShownWhole)
{
    for (const char* message : {"电子模板批量处理中，请稍后", "Excel生成中，请稍后", "业务范例生成中，请稍后",
                                "正在等待客户评价，请稍等......", "正在查询，请稍等......"}) {
        ShowWaitQuery(message, 0);
        const QLabel* label = Shown()->findChild<QLabel*>("Label1");
        // Measured with the label's own font, since the width of a text depends on it.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(message), label->width()) << message;
    }
    SaveScreenshot("wait-window-long");
}

} // namespace

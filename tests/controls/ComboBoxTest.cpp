/*
 * Checks that combos narrower than their items still show them properly, closed and open. For the
 * closed combo a recording style catches the label text as it is painted, which is then measured
 * against the width of the edit field. For the open list, each item's wanted width is compared
 * with the viewport, under two styles, with and without a scroll bar and tick boxes. Combos are
 * built through one helper that holds them until the fixture ends, so a style set on one has to
 * live as long or be taken off first.
 */
#include "controls/ComboBox.h"
#include "controls/CheckCombo.h"
#include "support/Desk.h"

#include <QAbstractItemView>
#include <QLayout>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

#include <memory>
#include <vector>

namespace {

/// Notes the text that a combo has its style draw as its label.
class LabelRecorder : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // The cast gives null for options of other kinds, and the element check skips the other
        // parts of the combo.
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
            combo && element == CE_ComboBoxLabel)
            drawn = combo->currentText;
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // Mutable because drawControl is const and still has to note the text.
    mutable QString drawn;
};

class Combos : public FormTest {
protected:
    template <class Combo>
    Combo& Add(int width, QStyle* style = nullptr)
    {
        auto* combo = new Combo(&form);
        // The combo has two owners, this vector and its parent form. The vector goes first, being
        // in the derived fixture, and a deleted widget removes itself from its parent, so it is
        // not deleted twice.
        combos_.emplace_back(combo);
        form.layout()->addWidget(combo);
        combo->setFixedWidth(width);
        // setStyle does not take ownership; without a style the combo keeps the application's.
        if (style)
            combo->setStyle(style);
        combo->show();
        return *combo;
    }

    /// The host chooses the style, and not every style widens a combo's list.
    std::unique_ptr<QStyle> windows_{QStyleFactory::create("Windows")};

    /// Opens the list and tells whether each of its items shows whole.
    static bool ShowsEveryItemWhole(QComboBox& combo)
    {
        // The list has to be open before it is measured, since its viewport gets its real width
        // only then.
        combo.showPopup();
        Clerk::Settle();
        const QAbstractItemView& list = *combo.view();
        bool whole = list.isVisible();
        // The viewport leaves out the scroll bar, so an item partly covered by one counts as not
        // whole.
        for (int row = 0; row < combo.count(); ++row)
            whole = whole &&
                    list.sizeHintForIndex(combo.model()->index(row, 0)).width() <= list.viewport()->width();
        combo.hidePopup();
        return whole;
    }

    static QString LongProduct(int number)
    {
        // arg replaces both markers with the same number: 1 gives CS1001|澜石稳盈1001号集合资产管理计划.
        return QString("CS%1|澜石稳盈%1号集合资产管理计划").arg(1000 + number);
    }

private:
    // They go before the style that they may use.
    std::vector<std::unique_ptr<QComboBox>> combos_;
};

TEST_F(Combos, AClosedListShowsItsItemWholeOrCutWithAnEllipsis)
{
    LabelRecorder recorder;
    TZq08ComboBox& combo = Add<TZq08ComboBox>(180);
    combo.setStyle(&recorder);
    combo.SetItems({"C01|证券理财", LongProduct(1)});

    for (int index : {0, 1}) {
        combo.ChooseIndex(index);
        // Paints the combo at once, which makes the recorder note the label.
        combo.grab();
        const QString item = combo.itemText(index);
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        const int field =
            combo.style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo)
                .width();
        if (combo.fontMetrics().horizontalAdvance(item) <= field) {
            EXPECT_EQ(recorder.drawn, item);
        } else {
            // Without its ellipsis the drawn text must be an unchanged beginning of the item.
            ASSERT_TRUE(recorder.drawn.endsWith(u'…')) << recorder.drawn;
            EXPECT_TRUE(item.startsWith(recorder.drawn.chopped(1))) << recorder.drawn;
            EXPECT_LE(combo.fontMetrics().horizontalAdvance(recorder.drawn), field) << recorder.drawn;
        }
    }
    // The loop ends with the long item. This makes sure that the branch for a cut text really ran,
    // whatever the host's font.
    EXPECT_TRUE(recorder.drawn.endsWith(u'…')) << "the long item must have been cut";
    // The recorder ends with this test body while the combo lives on in the fixture, so it must
    // let go of the style here.
    combo.setStyle(nullptr);
}

TEST_F(Combos, AnOpenListIsWideEnoughForItsLongestItem)
{
    QStringList many;
    for (int i = 1; i <= 30; ++i)
        many.append(LongProduct(i));

    // Without this style the second round would silently repeat the first.
    ASSERT_TRUE(windows_);
    for (QStyle* style : {static_cast<QStyle*>(nullptr), windows_.get()}) {
        const char* styleName = style ? "Windows" : "the application's";
        TZq08ComboBox& few = Add<TZq08ComboBox>(120, style);
        few.SetItems({"1|短", LongProduct(1)});
        EXPECT_TRUE(ShowsEveryItemWhole(few)) << styleName;
        // More items than the list shows at once take a scroll bar beside them.
        TZq08ComboBox& scrolled = Add<TZq08ComboBox>(120, style);
        scrolled.SetItems(many);
        EXPECT_TRUE(ShowsEveryItemWhole(scrolled)) << styleName;
        // A box to tick stands before each item.
        TZq08CheckCombo& ticked = Add<TZq08CheckCombo>(120, style);
        ticked.SetItems(many.mid(0, 3));
        EXPECT_TRUE(ShowsEveryItemWhole(ticked)) << styleName;
        TZq08CheckCombo& tickedScrolled = Add<TZq08CheckCombo>(120, style);
        tickedScrolled.SetItems(many);
        EXPECT_TRUE(ShowsEveryItemWhole(tickedScrolled)) << styleName;
    }
}

} // namespace

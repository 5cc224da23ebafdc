#include "support/Desk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>

#include <algorithm>
#include <climits>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// How many pixels of two pictures of a control differ clearly, as a frame drawn in the highlight does and a
/// faint tint does not; only those within `where` count.
int ClearlyDifferent(const QImage& a, const QImage& b, const QRegion& where = {})
{
    if (a.size() != b.size())
        return INT_MAX;
    constexpr int kClear = 80;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!where.isEmpty() && !where.contains(QPoint(x, y)))
                continue;
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            const int difference = std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                             std::abs(p.blue() - q.blue())});
            count += difference >= kClear;
        }
    }
    return count;
}

/// The control that the focus is in: a combo's or a date's own edit counts as the combo or the date.
QWidget* Control(QWidget* widget)
{
    // A message box's buttons have no names.
    if (qobject_cast<QAbstractButton*>(widget))
        return widget;
    while (widget && (widget->objectName().isEmpty() || widget->objectName().startsWith("qt_")))
        widget = widget->parentWidget();
    return widget;
}

QString Name(const QWidget& control)
{
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    return control.objectName().isEmpty() && button ? button->text() : control.objectName();
}

/// Where a focused list shows its focus, in the list's own pixels: around its rows, and around the row under
/// the cursor while that is not chosen (a chosen one shows in the highlight anyway). The two are apart, so
/// that either frame is missed alone.
struct ListMarks {
    QRegion frame;
    QRegion currentRow;
};

ListMarks MarksOf(const QAbstractItemView& list)
{
    // A frame drawn inside the rows' area lies along its edges, one drawn around it lies outside.
    constexpr int kEdge = 4;
    const QRect rows = list.viewport()->geometry();
    const QRegion edges = QRegion(list.rect()) - rows.adjusted(kEdge, kEdge, -kEdge, -kEdge);
    const QModelIndex current = list.currentIndex();
    if (!current.isValid())
        return {.frame = edges};
    const QRect cell = list.visualRect(current).translated(rows.topLeft());
    const QRect row(rows.left(), cell.top(), rows.width(), cell.height());
    const bool chosen = list.selectionModel()->isSelected(current);
    return {.frame = edges - row, .currentRow = chosen ? QRegion() : QRegion(row) - edges};
}

class FocusWalk : public DeskTest {
protected:
    /// Goes by Tab from the control with the focus through every stop of its form or dialog, once round, and
    /// gives the names of the stops. Those where the focus showed no frame, and lists that showed no frame
    /// or no current row, go to `unseen`.
    QStringList Walk(QWidget* surface)
    {
        QStringList stops;
        QWidget* const first = Control(QApplication::focusWidget());
        QWidget* control = first;
        for (int step = 0; step < 100 && control && surface->isAncestorOf(control); ++step) {
            const QImage focused = control->grab().toImage();
            const auto* list = qobject_cast<const QAbstractItemView*>(control);
            const ListMarks marks = list ? MarksOf(*list) : ListMarks();
            QWidget* next = control;
            // Tab steps through the parts of a date first.
            for (int part = 0; part < 5 && next == control; ++part) {
                clerk.Key(Qt::Key_Tab);
                next = Control(QApplication::focusWidget());
            }
            stops.append(Name(*control));
            const QImage unfocused = control->grab().toImage();
            if (ClearlyDifferent(focused, unfocused) < kFrameAtLeast)
                unseen.append(Name(*control));
            if (list && ClearlyDifferent(focused, unfocused, marks.frame) < kFrameAtLeast)
                unseen.append(Name(*control) + " (frame)");
            if (!marks.currentRow.isEmpty() &&
                ClearlyDifferent(focused, unfocused, marks.currentRow) < kFrameAtLeast)
                unseen.append(Name(*control) + " (current row)");
            control = next;
            if (control == first)
                break;
        }
        return stops;
    }

    /// Fewer clearly different pixels than a short side of a small button's frame.
    static constexpr int kFrameAtLeast = 20;

    QStringList unseen;
};

TEST_F(FocusWalk, EveryStopOfTheFormsShowsWhereTheFocusIs)
{
    const std::pair<const char*, const char*> clientForms[] = {
        {"FrmAgreeSign", "hcmbModel"},
        {"FrmAgreementUpdate", "lvAgree"},
        {"FrmAgreementCancel", "lvAgree"},
        {"FrmEtfAgreeAsign", "hedEnStockCode"},
        {"FrmetfAgreementCancel", "hedEnStockCode"},
    };
    for (const auto& [entry, control] : clientForms) {
        QWidget& form = Open(entry);
        TakeClient(demo::kIndividual);
        EXPECT_THAT(Walk(&form), Contains(control)) << entry;
        form.close();
        clerk.Settle();
    }
    QWidget& templates = Open("FrmAgreeModel");
    EXPECT_THAT(Walk(&templates), Contains("lvModel"));
    EXPECT_THAT(unseen, IsEmpty());
}

TEST_F(FocusWalk, EveryStopOfTheDialogsShowsWhereTheFocusIs)
{
    Open("FrmAgreeSign");
    clerk.Expect("客户身份验证")
        .Then([&] { clerk.Choose("hcmbjudgetype", "0"); })
        .Enter("hedPassword", demo::kPassword)
        .Then([&] {
            // After "密码校验通过！" the next Enter is 确定's.
            EXPECT_EQ(clerk.Focused(), "btnOk");
            EXPECT_THAT(Walk(clerk.Surface()), Contains("imgClientTmpRead"));
        })
        .Press("btnOk");
    clerk.Enter("hedInputContent", demo::kVisitor.account);

    // A client named by number, of two fund accounts.
    clerk.Press("hbtnClose");
    clerk.Key(Qt::Key_Up);
    clerk.Key(Qt::Key_Up);
    clerk.Expect("选择资产账号")
        .Then([&] { EXPECT_THAT(Walk(clerk.Surface()), Contains("lstAccounts")); })
        .Press("btnCancel");
    clerk.Enter("hedInputContent", demo::kIndividual.id);

    Open("FrmAgreeModel");
    clerk.Expect("电子协议模板增加")
        .Then([&] { EXPECT_THAT(Walk(clerk.Surface()), Contains("ChkActiveFlag")); })
        .Press("btnCancel");
    clerk.Press("BtnNew");
    clerk.Expect("确定删除该电子协议模板？")
        .Then([&] { EXPECT_THAT(Walk(clerk.Surface()), Contains("否(&N)")); })
        .No();
    clerk.SelectRow("lvModel", 0);
    clerk.Press("btnDel");

    // The preview of a proof, where the voucher is a stop of its own to scroll by keyboard.
    SetIni("Trade\\uservouc.ini", "VOUC_AGREE_UPDATE", "SHOW", "2");
    Open("FrmAgreementUpdate");
    TakeClient(demo::kIndividual);
    clerk.Key(Qt::Key_Down);
    clerk.Expect("电子协议补签成功!").Dismiss();
    clerk.Expect("模拟显示")
        .Then([&] {
            EXPECT_EQ(clerk.Focused(), "btnPrint");
            EXPECT_THAT(Walk(clerk.Surface()),
                        ElementsAre("btnPrint", "btnCancel", "rtfShow", "btnPrintToFile"));
        })
        .Press("btnCancel");
    clerk.Whenever("服务评价器").Press("btnLevel1");
    clerk.Press("hbtnSave");
    EXPECT_THAT(unseen, IsEmpty());
}

} // namespace

#include "controls/ListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

namespace {

/// The width of the lines that show the focus.
constexpr int kFocusLine = 2;

} // namespace

TZq08ListView::TZq08ListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    header()->setSectionsMovable(false);
}

void TZq08ListView::SetColumns(const QList<Column>& columns)
{
    setColumnCount(static_cast<int>(columns.size()));
    for (int i = 0; i < columnCount(); ++i) {
        headerItem()->setText(i, columns[i].caption);
        setColumnWidth(i, columns[i].width);
    }
}

QTreeWidgetItem* TZq08ListView::AddRow(const QStringList& cells, const QVariant& data)
{
    auto* row = new QTreeWidgetItem(cells);
    row->setData(0, Qt::UserRole, data);
    addTopLevelItem(row);
    return row;
}

void TZq08ListView::keyPressEvent(QKeyEvent* event)
{
    const bool steps = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    const bool moves = steps || event->key() == Qt::Key_Home || event->key() == Qt::Key_End ||
                       event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    const bool unchosen = selectedItems().isEmpty() && currentItem();
    // The first step chooses the framed row itself: stepping on from it would choose the row below the one
    // that the operator sees marked.
    if (steps && unchosen) {
        currentItem()->setSelected(true);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
    // Qt selects only where the cursor moves: a single row could not be chosen by keyboard.
    if (moves && selectedItems().isEmpty() && currentItem())
        currentItem()->setSelected(true);
}

void TZq08ListView::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    viewport()->update();
}

void TZq08ListView::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    viewport()->update();
}

// The style marks the focus of a list and of its row by a tint too faint to be seen at the counter.
void TZq08ListView::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), kFocusLine));
    painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}

void TZq08ListView::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    // Scrolling moves what is drawn, the frame too.
    viewport()->update();
}

void TZq08ListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, option, index);

    painter->save();
    painter->setPen(palette().color(QPalette::Midlight));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    for (int i = 0; i < columnCount(); ++i) {
        const int right = columnViewportPosition(i) + columnWidth(i) - 1;
        painter->drawLine(right, option.rect.top(), right, option.rect.bottom());
    }
    // A selected row shows in the highlight already.
    const bool current = index.row() == currentIndex().row() && index.parent() == currentIndex().parent();
    if (hasFocus() && current && !selectionModel()->isSelected(index)) {
        painter->setPen(QPen(palette().color(QPalette::Highlight), kFocusLine));
        const QRectF row(-header()->offset(), option.rect.top(), header()->length(), option.rect.height());
        painter->drawRect(row.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

QTreeWidgetItem* AddListItem(TZq08ListView& list, const QString& text, const QVariant& data)
{
    return list.AddRow(text.split('|'), data);
}

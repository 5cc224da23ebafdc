#include "controls/ListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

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
    QTreeWidget::keyPressEvent(event);
    const bool moves = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                       event->key() == Qt::Key_Home || event->key() == Qt::Key_End ||
                       event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    // Qt selects only where the cursor moves: a single row could not be chosen by keyboard.
    if (moves && selectedItems().isEmpty() && currentItem())
        currentItem()->setSelected(true);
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
    painter->restore();
}

QTreeWidgetItem* AddListItem(TZq08ListView& list, const QString& text, const QVariant& data)
{
    return list.AddRow(text.split('|'), data);
}

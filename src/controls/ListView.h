#pragma once

#include <QTreeWidget>

/// A read-only list in columns with grid lines, of which one whole row is selected at a time. While none is
/// selected, ↑ or ↓ selects the row under the cursor, without moving on from it.
/// With the focus it is framed in the highlight, and so is the row under the cursor.
class TZq08ListView : public QTreeWidget {
    Q_OBJECT

public:
    struct Column {
        QString caption;
        int width = 100;
    };

    explicit TZq08ListView(QWidget* parent);

    void SetColumns(const QList<Column>& columns);

    /// Appends a row. `data` is what SelectedObject gives back for it.
    QTreeWidgetItem* AddRow(const QStringList& cells, const QVariant& data = {});

    /// Null without a selection.
    QTreeWidgetItem* SelectedRow() const { return selectedItems().value(0); }

    template <class T>
    T* SelectedObject() const
    {
        const QTreeWidgetItem* row = SelectedRow();
        return row ? row->data(0, Qt::UserRole).value<T*>() : nullptr;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
};

/// Appends a row whose cells are the pieces of the text between its '|' characters.
QTreeWidgetItem* AddListItem(TZq08ListView& list, const QString& text, const QVariant& data = {});

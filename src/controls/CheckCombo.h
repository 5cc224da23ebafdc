#pragma once

#include <QComboBox>

class QStandardItemModel;

/// A combo of items made of a code, '|' and a name, of which the operator ticks any number. It shows, and
/// its Text is, the codes of the ticked items in item order, joined by kSeparator.
///
/// By keyboard: Space, F4 or an arrow opens the list, Space ticks or unticks the item under the cursor, and
/// Enter or Esc closes the list. A click ticks or unticks the item under the mouse. Enter on the closed
/// combo moves on. What the program does to it raises no signal of this class.
class TZq08CheckCombo : public QComboBox {
    Q_OBJECT

public:
    static constexpr QChar kSeparator = ',';

    explicit TZq08CheckCombo(QWidget* parent);

    /// Replaces the items; none is ticked.
    void SetItems(const QStringList& items);
    void AddItem(const QString& item);
    /// Items and ticks.
    void ClearItems() { SetItems({}); }
    void ClearTicks();

    bool IsTicked(int index) const;
    void SetTicked(int index, bool ticked);
    /// Ticks the first item with this code. False when there is none.
    bool Tick(const QString& code);
    /// The codes of the ticked items, in item order.
    QStringList TickedCodes() const;
    /// What the combo shows.
    const QString& Text() const { return text_; }

    void showPopup() override;

signals:
    /// The operator ticked or unticked an item.
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Toggle(int index);
    void UpdateText();

    QStandardItemModel* const model_;
    QString text_;
};

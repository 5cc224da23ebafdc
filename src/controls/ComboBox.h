#pragma once

#include "controls/Validating.h"
#include "formats/Text.h"

#include <QComboBox>

/// A combo whose items are a code, '|' and a name. It has no choice until someone makes one; Delete takes the
/// choice of a nullable combo back. What the program does to it raises no signal of this class.
class TZq08ComboBox : public QComboBox, public Validating {
    Q_OBJECT
    Q_PROPERTY(bool Nullable READ Nullable WRITE SetNullable)

public:
    explicit TZq08ComboBox(QWidget* parent);

    /// The part of an item before its '|'; the whole item when it has none.
    static QString CodeOf(const QString& item) { return ItemCode(item); }

    bool HasChoice() const { return currentIndex() >= 0; }
    /// Both are empty without a choice.
    QString Code() const { return CodeOf(currentText()); }
    QString Name() const { return currentText().section('|', 1); }

    /// The object that AddItem attached to the chosen item; null without one.
    template <class T>
    T* ChosenObject() const
    {
        return currentData().value<T*>();
    }

    template <class T>
    void AddItem(const QString& text, T* object)
    {
        addItem(text, QVariant::fromValue(object));
    }

    /// Replaces the items and leaves no choice.
    void SetItems(const QStringList& items);
    void ClearItems() { SetItems({}); }

    /// Chooses the first item with this code, blanks around either aside. False, and no choice, without one.
    bool Choose(const QString& code);
    void ChooseIndex(int index);
    void ClearChoice() { ChooseIndex(-1); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void showPopup() override;

signals:
    /// The operator made another choice.
    void Changed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool IsEmptyEntry() const override;

private:
    void NoteOperatorChoice();

    int knownIndex_ = -1;
};

/// Widens a combo's list, before it opens, to show its longest item whole where the combo is narrower: not
/// every style that a host may choose widens it.
void FitListToItems(QComboBox& combo);

#pragma once

#include <QDateEdit>

/// A date edit with a calendar that can also be empty. Tab leaves it in one press; Left and Right move
/// between its year, month and day, and Up and Down change the one selected.
class TDateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit TDateEdit(QWidget* parent);

    /// Invalid while the edit is empty.
    QDate Date() const;
    /// An invalid date empties the edit.
    void SetDate(QDate date);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void SelectSection(int index);
};

#pragma once

#include <QDateEdit>

/// A date edit with a calendar that can also be empty.
class TDateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit TDateEdit(QWidget* parent);

    /// Invalid while the edit is empty.
    QDate Date() const;
    /// An invalid date empties the edit.
    void SetDate(QDate date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

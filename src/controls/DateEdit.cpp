#include "controls/DateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>

TDateEdit::TDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat("yyyy-MM-dd");
    setCalendarPopup(true);
    // The earliest date stands for "empty".
    setSpecialValueText(" ");
    SetDate({});
}

QDate TDateEdit::Date() const
{
    return date() == minimumDate() ? QDate() : date();
}

void TDateEdit::SetDate(QDate date)
{
    setDate(date.isValid() ? date : minimumDate());
}

void TDateEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool entersDate =
        (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Up || key == Qt::Key_Down;
    if (entersDate && !Date().isValid()) {
        setDate(QDate::currentDate());
        setSelectedSection(YearSection);
    }
    QDateEdit::keyPressEvent(event);
}

void TDateEdit::mousePressEvent(QMouseEvent* event)
{
    QDateEdit::mousePressEvent(event);
    if (!Date().isValid())
        calendarWidget()->showToday();
}

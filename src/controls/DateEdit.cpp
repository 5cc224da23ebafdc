/*
 * Gives a date edit an empty state by reserving its minimum date for it, which the key and mouse
 * handling then tests through Date().
 */
#include "controls/DateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>

#include <algorithm>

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
    // The minimum date itself therefore cannot be held as a real entry.
    return date() == minimumDate() ? QDate() : date();
}

void TDateEdit::SetDate(QDate date)
{
    setDate(date.isValid() ? date : minimumDate());
}

bool TDateEdit::focusNextPrevChild(bool next)
{
    // A plain date edit would first step through its sections.
    return QWidget::focusNextPrevChild(next); // NOLINT(bugprone-parent-virtual-call)
}

void TDateEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && event->modifiers() == Qt::NoModifier &&
        Date().isValid()) {
        SelectSection(currentSectionIndex() + (key == Qt::Key_Right ? 1 : -1));
        return;
    }
    const bool entersDate =
        (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Up || key == Qt::Key_Down;
    // Typing into an empty edit starts from today with the year selected, and the same key then
    // acts on that: Up on 2024-05-10 gives 2025-05-10.
    if (entersDate && !Date().isValid()) {
        setDate(QDate::currentDate());
        setSelectedSection(YearSection);
    }
    QDateEdit::keyPressEvent(event);
}

void TDateEdit::mousePressEvent(QMouseEvent* event)
{
    QDateEdit::mousePressEvent(event);
    // After the base handler, which may open the calendar at the minimum date; this turns the page
    // without choosing a day.
    if (!Date().isValid())
        calendarWidget()->showToday();
}

void TDateEdit::SelectSection(int index)
{
    // Sections 0 to 2 are year, month and day; Left on the year stays there.
    setSelectedSection(sectionAt(std::clamp(index, 0, sectionCount() - 1)));
}

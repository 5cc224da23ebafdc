#include "controls/ComboBox.h"

#include "formats/Text.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStyleOption>
#include <QStylePainter>
#include <QtMath>

#include <algorithm>

TZq08ComboBox::TZq08ComboBox(QWidget* parent) : QComboBox(parent), Validating(this, /*nullable*/ false)
{
    // With a placeholder Qt does not choose the first item of its own accord.
    setPlaceholderText(" ");
    setMinimumContentsLength(8);
    setMaxVisibleItems(16);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QComboBox::activated, this, &TZq08ComboBox::NoteOperatorChoice);
}

// As wide as eight characters and an icon, whatever the items: what QComboBox gives for the policy
// AdjustToMinimumContentsLengthWithIcon. Setting that policy would build the list's popup at once, for each
// combo of a form, where most are never opened.
QSize TZq08ComboBox::sizeHint() const
{
    const QFontMetrics& metrics = fontMetrics();
    const QSize icon = iconSize();
    const int width = std::max(minimumContentsLength() * metrics.horizontalAdvance(u'X') + icon.width() + 4,
                               metrics.boundingRect(placeholderText()).width());
    const int height = std::max({qCeil(QFontMetricsF(metrics).height()), 14, icon.height()}) + 2;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, {width, height}, this);
}

void TZq08ComboBox::showPopup()
{
    FitListToItems(*this);
    QComboBox::showPopup();
}

void TZq08ComboBox::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (!HasChoice()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    // The style clips an item too long for the field, through the middle of a character.
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void TZq08ComboBox::SetItems(const QStringList& items)
{
    clear();
    addItems(items);
    ClearChoice();
}

bool TZq08ComboBox::Choose(const QString& code)
{
    const QString wanted = Trim(code);
    int index = 0;
    while (index < count() && Trim(CodeOf(itemText(index))) != wanted)
        ++index;
    ChooseIndex(index < count() ? index : -1);
    return HasChoice();
}

void TZq08ComboBox::ChooseIndex(int index)
{
    setCurrentIndex(index);
    knownIndex_ = currentIndex();
    SetState(State::Settled);
}

void TZq08ComboBox::NoteOperatorChoice()
{
    if (std::exchange(knownIndex_, currentIndex()) == currentIndex())
        return;
    SetState(State::Changed);
    emit Changed();
}

bool TZq08ComboBox::event(QEvent* event)
{
    return HandleValidationEvent(event) || QComboBox::event(event);
}

void TZq08ComboBox::keyPressEvent(QKeyEvent* event)
{
    if (Nullable() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        setCurrentIndex(-1);
        NoteOperatorChoice();
    } else {
        QComboBox::keyPressEvent(event);
    }
}

void TZq08ComboBox::wheelEvent(QWheelEvent* event)
{
    // A wheel turned in passing must not change what is about to be signed.
    event->ignore();
}

bool TZq08ComboBox::IsEmptyEntry() const
{
    return !HasChoice() && count() > 0;
}

void FitListToItems(QComboBox& combo)
{
    QAbstractItemView& list = *combo.view();
    // The list's own measure counts what stands beside an item's text, such as a box to tick.
    int width = list.sizeHintForColumn(combo.modelColumn()) + 2 * list.frameWidth();
    if (combo.count() > combo.maxVisibleItems())
        width += list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    list.setMinimumWidth(width);
}

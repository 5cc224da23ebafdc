#include "controls/CheckCombo.h"

#include "controls/ComboBox.h"
#include "controls/Layout.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

namespace {

QString CodeOf(const QString& item)
{
    return item.section('|', 0, 0);
}

bool IsTickKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Select;
}

/// The keys with which a closed combo opens its list; what they would choose there is no tick.
bool OpensList(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F4:
        return true;
    default:
        return IsTickKey(event.key());
    }
}

} // namespace

TZq08CheckCombo::TZq08CheckCombo(QWidget* parent) : QComboBox(parent), model_(new QStandardItemModel(this))
{
    setModel(model_);
    // With a placeholder Qt chooses no item of its own accord, and a chosen item is never what is shown.
    setPlaceholderText(" ");
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
    setMaxVisibleItems(16);
    setFocusPolicy(Qt::StrongFocus);
    // Installed after the list's own filters, so these see the clicks and keys first.
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
}

void TZq08CheckCombo::SetItems(const QStringList& items)
{
    model_->removeRows(0, model_->rowCount());
    QList<QStandardItem*> rows;
    rows.reserve(items.size());
    for (const QString& text : items) {
        auto* row = new QStandardItem(text);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
        rows.append(row);
    }
    // In one insertion, so that a long list costs no more than its items.
    model_->invisibleRootItem()->appendRows(rows);
    setCurrentIndex(-1);
    UpdateText();
}

void TZq08CheckCombo::AddItem(const QString& item)
{
    auto* row = new QStandardItem(item);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Unchecked);
    model_->appendRow(row);
}

void TZq08CheckCombo::ClearTicks()
{
    for (int row = 0; row < model_->rowCount(); ++row)
        model_->item(row)->setCheckState(Qt::Unchecked);
    UpdateText();
}

bool TZq08CheckCombo::IsTicked(int index) const
{
    const QStandardItem* row = model_->item(index);
    return row && row->checkState() == Qt::Checked;
}

void TZq08CheckCombo::SetTicked(int index, bool ticked)
{
    if (QStandardItem* row = model_->item(index)) {
        row->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        UpdateText();
    }
}

bool TZq08CheckCombo::Tick(const QString& code)
{
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (CodeOf(model_->item(row)->text()) == code) {
            SetTicked(row, true);
            return true;
        }
    }
    return false;
}

QStringList TZq08CheckCombo::TickedCodes() const
{
    QStringList codes;
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (IsTicked(row))
            codes.append(CodeOf(model_->item(row)->text()));
    }
    return codes;
}

void TZq08CheckCombo::Toggle(int index)
{
    if (index < 0 || index >= model_->rowCount())
        return;
    SetTicked(index, !IsTicked(index));
    emit Changed();
}

void TZq08CheckCombo::UpdateText()
{
    text_ = TickedCodes().join(kSeparator);
    setToolTip(text_);
    update();
}

void TZq08CheckCombo::showPopup()
{
    FitListToItems(*this);
    QComboBox::showPopup();
    // Without a chosen item Qt highlights none, yet Space would tick the current one: highlight that.
    QAbstractItemView* list = view();
    const QModelIndex current = list->currentIndex().isValid() ? list->currentIndex() : model_->index(0, 0);
    if (current.isValid())
        list->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
}

bool TZq08CheckCombo::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractItemView* list = view();
    if (watched == list->viewport()) {
        // A click ticks; the list stays open for the next one.
        if (event->type() == QEvent::MouseButtonRelease) {
            const QModelIndex index = list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (index.isValid())
                Toggle(index.row());
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
    } else if (watched == list &&
               (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        // The list would choose the item under the cursor on Enter, already when the key is first offered;
        // and Esc, offered to the host's shortcuts, would close the whole form.
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnterKey(key->key()) || key->key() == Qt::Key_Escape) {
            hidePopup();
            key->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && IsTickKey(key->key())) {
            Toggle(list->currentIndex().row());
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void TZq08CheckCombo::keyPressEvent(QKeyEvent* event)
{
    if (OpensList(*event) && model_->rowCount() > 0)
        showPopup();
    else
        // Enter goes to the form, which moves on; a letter must not choose an item as a plain combo would.
        event->ignore();
}

void TZq08CheckCombo::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void TZq08CheckCombo::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(text_, Qt::ElideRight, field.width());
    option.currentIcon = {};
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

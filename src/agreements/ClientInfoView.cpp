/*
 * Builds a panel of caption and value labels in columns and shows a client's fields in it.
 * AddField creates a pair of labels named after the field, and SetValue finds the value label
 * again by that name, so the two must agree on how names are formed. Positions follow from the
 * sizes given at construction and from a row counter kept for each column. The first show applies
 * the form's UI settings and blanks the values.
 */
#include "agreements/ClientInfoView.h"

#include "formats/Errors.h"
#include "formats/Text.h"
#include "forms/BusiForm.h"
#include "platform/Guard.h"

#include <QApplication>
#include <QClipboard>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 10;
constexpr const char* kTagProperty = "tag";

/// A value that the operator can copy with a double click.
class ValueLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mouseDoubleClickEvent(QMouseEvent* /*event*/) override
    {
        QApplication::clipboard()->setText(text());
    }
};

} // namespace

TfrmClientInfoView::TfrmClientInfoView(TBusiForm& form, QWidget* parent, const Sizes& sizes)
    : QWidget(parent), form_(form), sizes_(sizes)
{
    LoadLayout(this, "ClientInfoView");
    rzpInfo = NamedComponent(this, "rzpInfo");
    // A layout that the parent already has is reused, since a widget can hold only one.
    if (!parent->layout()) {
        auto* layout = new QVBoxLayout(parent);
        layout->setContentsMargins({});
    }
    parent->layout()->addWidget(this);
    show();
}

// Columns count from 1. The row counter advances before the name is checked, so an empty or
// repeated name adds no labels but leaves a blank row, which can serve as a spacer.
void TfrmClientInfoView::AddField(const QString& name, int column, const QString& caption)
{
    if (column < 1 || column > kColumns)
        throw Error(QString("客户信息栏没有第%1列").arg(column));
    const QString field = Trim(name);
    const int row = ++rows_[column - 1];
    const auto known = [&](const Field& f) { return f.name == field; };
    if (field.isEmpty() || std::any_of(fields_.begin(), fields_.end(), known))
        return;
    fields_.push_back({field, {}});

    // Each column takes two label columns: column 2 has its caption in 3 and its value in 4.
    QLabel* captionLabel = NewLabel("lb" + field, 2 * column - 1, row, kCaption);
    captionLabel->setText(caption.isEmpty() ? form_.GetDictionary().GetFieldCaption(field) + ":" : caption);
    captionLabel->setToolTip(PlainHint(captionLabel->text()));
    captionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QLabel* valueLabel = NewLabel("lb" + field + "Value", 2 * column, row, kValue);
    valueLabel->setText(valueLabel->objectName());
    valueLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QLabel* TfrmClientInfoView::NewLabel(const QString& name, int labelColumn, int row, Tag tag)
{
    QLabel* label = tag == kValue ? new ValueLabel(rzpInfo) : new QLabel(rzpInfo);
    label->setObjectName(name);
    // Plain text keeps markup characters in a client's data from being rendered.
    label->setTextFormat(Qt::PlainText);
    label->setProperty(kTagProperty, tag);
    label->setGeometry(ColumnLeft(labelColumn), RowTop(row), ColumnWidth(labelColumn), sizes_.rowHeight);
    label->show();
    return label;
}

// A name that was never added is ignored. The raw value is kept in fields_, while the label shows
// the dictionary's caption for it.
void TfrmClientInfoView::SetValue(const QString& name, const QVariant& value)
{
    const QString field = Trim(name);
    const auto found =
        std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return f.name == field; });
    if (found == fields_.end())
        return;
    found->value = value;

    const QString valueName = "lb" + field + "Value";
    for (QLabel* label : rzpInfo->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->objectName().compare(valueName, Qt::CaseInsensitive) == 0) {
            const QString text = form_.GetDictionary().GetCaptions(field, value.toString());
            label->setText(text);
            label->setToolTip(PlainHint(text));
            return;
        }
    }
}

// Only value labels are blanked, told apart by their tag; the values in fields_ stay.
void TfrmClientInfoView::ClearValues()
{
    for (QLabel* label : rzpInfo->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->property(kTagProperty).toInt() == kValue)
            label->clear();
    }
}

int TfrmClientInfoView::RowTop(int row) const
{
    // With a height of 20 and a gap of 5, row 3 starts at 25 * 2 + 10 = 60.
    return (sizes_.rowHeight + sizes_.rowGap) * (row - 1) + kMargin;
}

int TfrmClientInfoView::ColumnLeft(int labelColumn) const
{
    const int pair = sizes_.captionWidth + sizes_.valueWidth;
    // Integer division counts the full pairs to the left, and the remainder adds a caption's width
    // for a value label. With widths 80 and 120, label column 4 starts at 1 * 200 + 80 + 10 = 290.
    return (labelColumn - 1) / 2 * pair + sizes_.captionWidth * ((labelColumn - 1) % 2) + kMargin;
}

int TfrmClientInfoView::ColumnWidth(int labelColumn) const
{
    return labelColumn % 2 == 1 ? sizes_.captionWidth : sizes_.valueWidth;
}

void TfrmClientInfoView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first time: a page that the host brings back keeps its client.
    if (!std::exchange(shown_, true))
        RunGuarded([this] { FormShow(); });
}

void TfrmClientInfoView::FormShow()
{
    form_.ApplyUIManageTo(this);
    ClearValues();
}

#pragma once

#include "controls/Layout.h"

#include <QFrame>
#include <QLabel>
#include <QVariant>

#include <array>
#include <vector>

class TBusiForm;

/// The identified client's main data, docked into a form's group box: a caption and a value for each field
/// of the counter, in up to six columns of rows. A value is shown as the dictionary translates it, and a
/// double click copies it.
class TfrmClientInfoView : public QWidget {
public:
    static constexpr int kColumns = 6;

    struct Sizes {
        int captionWidth;
        int valueWidth;
        int rowGap;
        int rowHeight;
    };
    /// What the agreement forms use.
    static constexpr Sizes kFormSizes{.captionWidth = 80, .valueWidth = 145, .rowGap = 8, .rowHeight = 24};

    /// Fills `parent` and shows at once.
    TfrmClientInfoView(TBusiForm& form, QWidget* parent, const Sizes& sizes);

    /// Takes the next row of the column, 1 to 6, even for an empty name or one added before, which add
    /// nothing. An empty caption is the dictionary's caption of the field.
    void AddField(const QString& name, int column, const QString& caption = {});
    /// Ignored for a field that was not added under exactly this name.
    void SetValue(const QString& name, const QVariant& value);
    void ClearValues();

    int RowTop(int row) const;
    /// A field column n has its captions in label column 2n - 1 and its values in 2n.
    int ColumnLeft(int labelColumn) const;
    int ColumnWidth(int labelColumn) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum Tag { kCaption = 0, kValue = 1 };

    struct Field {
        QString name;
        QVariant value;
    };

    QLabel* NewLabel(const QString& name, int labelColumn, int row, Tag tag);
    void FormShow();

    QFrame* rzpInfo = nullptr; ///< of the layout, which the constructor loads first

    TBusiForm& form_;
    const Sizes sizes_;
    std::array<int, kColumns> rows_{};
    std::vector<Field> fields_;
    bool shown_ = false;
};

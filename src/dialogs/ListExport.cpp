/*
 * Turns a list view into a workbook sheet in memory and writes it in one go. ExportListViewToExcel
 * reports an empty list by its result and failures by raising Error; ExportListForOperator turns
 * these outcomes into one message.
 */
#include "dialogs/ListExport.h"

#include "controls/ListView.h"
#include "dialogs/waitquery.h"
#include "formats/Errors.h"
#include "formats/Gbk.h"
#include "formats/Workbook.h"
#include "platform/Boxes.h"

#include <QFileInfo>

namespace {

constexpr int kWidestColumn = 255;

} // namespace

ListExport ExportListViewToExcel(const TZq08ListView& list, const QString& fileName, int keepFile,
                                 const QString& fileFormat, char mode)
{
    Q_UNUSED(fileFormat)
    if (list.topLevelItemCount() == 0)
        return ListExport::NoRows;
    if (keepFile != 0 && QFileInfo::exists(fileName))
        throw Error("文件" + fileName + "已存在");

    const int columns = list.columnCount();
    WorkbookSheet sheet{.name = "Sheet1"};
    QList<int> widths(columns);
    // This refers to the sheet's first row, so it must be filled before more rows are added, as
    // growth may move the rows.
    QStringList& captions = sheet.rows.emplace_back();
    for (int column = 0; column < columns; ++column) {
        captions += list.headerItem()->text(column);
        // Measured in GBK, where a Chinese character takes two bytes and an ASCII letter one, so
        // "客户A" needs 5.
        widths[column] = GbkLength(captions.last());
    }
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem& row = *list.topLevelItem(i);
        QStringList cells;
        for (int column = 0; column < columns; ++column) {
            cells += row.text(column);
            // Rows that are left out below for a clear check box still count towards the width.
            widths[column] = std::max(widths[column], GbkLength(cells.last()));
        }
        if (mode == '0' || row.checkState(0) == Qt::Checked)
            sheet.rows += cells;
    }
    for (int& width : widths)
        width = std::min(width, kWidestColumn);

    WorkbookError error;
    if (!WriteNewWorkbook(fileName, sheet, widths, &error))
        throw Error(error.reason);
    return ListExport::Written;
}

void ExportListForOperator(const TZq08ListView& list, const QString& fileName)
{
    QString message;
    try {
        // The wait window belongs to this block, so it is gone before the message box opens, also
        // after an error.
        const WaitScope wait("Excel生成中，请稍后");
        message = ExportListViewToExcel(list, fileName, 0, "39", '0') == ListExport::Written
                      ? "Excel生成完成！"
                      : "没有数据需要导出,Excel未生成！";
    } catch (const Error& error) {
        message = "Excel未生成！错误信息:" + QString::fromStdString(error.what());
    }
    MsgBox(message, "提示...", box::kOk | box::kIconInformation);
}

/*
 * Carries a batch import through the dialog and writes the example workbook. An import opens the
 * workbook through the rules, shows a line for each row still open, then has the rules process the
 * rows one by one and writes the outcome back into the lines. Lines and records_ are paired by
 * index, so both must be filled and cleared together. LoadSettings has to run before an import or
 * an example export, since both use what it loads into the rules.
 */
#include "agreements/AgreementModelBatch.h"

#include "dialogs/ListExport.h"
#include "dialogs/waitquery.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>

namespace {

// Must equal the text that the rules return for a row saved and marked; otherwise ColourRow would
// paint the successes red.
constexpr const char* kOk = "OK";
// QColor ignores the alpha of a plain QRgb, so this is opaque red although its alpha bits are
// zero.
constexpr QRgb kFailedRowColour = 0xff0000;

// The result list: the operation first, then the workbook's columns but the operation, then the note.
enum ResultColumn {
    // The values index both kResultColumns and the cells of a line, so a new column needs its
    // place in the enum and in the table alike. The last enumerator is the count, 16 at present.
    kResultOperation,
    kResultModelNo,
    kResultTitle,
    kResultVersion,
    kResultAgreeType,
    kResultAcctExchType,
    kResultTaNo,
    kResultProdCode,
    kResultServerDir,
    kResultLocalFile,
    kResultRiskFlag,
    kResultHomePage,
    kResultSubType,
    kResultActiveFlag,
    kResultProcessing,
    kResultNote,
    kResultColumnCount
};

// The number and the agreement type with its caption are wider than their captions.
const QList<TZq08ListView::Column> kResultColumns = {
    {"操作类型", 70},      {"模板编号", 150},     {"模板标题", 120},     {"版本号", 100},
    {"电子协议类型", 130}, {"账户交易类别", 100}, {"TA名称", 120},       {"产品名称", 80},
    {"上传模板路径", 140}, {"本地模板路径", 200}, {"需要风险测评", 100}, {"模板下载地址", 90},
    {"协议子类", 100},     {"是否启用", 75},      {"数据处理", 100},     {"备注", 250},
};

const FileChoice kWorkbookChoice{.filter = "Excel(*.xls)|*.xls", .defaultExtension = "xls"};

/// "Y" and "N" with their meaning; anything else as it is.
QString FlagCaption(const QString& flag)
{
    if (flag == "N")
        return "N  否";
    if (flag == "Y")
        return "Y  是";
    return flag;
}

// ReadRows lets only these three codes through, already in upper case; the last return is a
// fallback.
QString OperationCaption(const QString& operation)
{
    if (operation == "ADD")
        return "新增";
    if (operation == "MOD")
        return "修改";
    if (operation == "DEL")
        return "删除";
    return operation;
}

/// An empty cell shows one blank, as the exported workbooks keep it.
QString Cell(const QString& text)
{
    return IsBlank(text) ? ' ' + text : text;
}

} // namespace

TFrmAgreementModelBatch::TFrmAgreementModelBatch(TCounterSession& session, bool productSubsystem)
    : TDialog("AgreementModelBatch", nullptr), rules_(session, productSubsystem)
{
    hlvModel->SetColumns(kResultColumns);
    // Qt emits customContextMenuRequested only under this policy.
    hlvModel->setContextMenuPolicy(Qt::CustomContextMenu);
    Connect(hlvModel, &QWidget::customContextMenuRequested, this, &TFrmAgreementModelBatch::hlvModelPopup);
    Connect(hbb_close, &TZq08Button::Clicked, this, &QDialog::accept);
}

TFrmAgreementModelBatch::~TFrmAgreementModelBatch() = default;

void TFrmAgreementModelBatch::LoadSettings()
{
    rules_.LoadSettings();
}

// A refusal leaves the former list and records standing. On success both are replaced, so that
// index n keeps meaning the same row in each.
bool TFrmAgreementModelBatch::OpenWorkbook(const QString& path)
{
    QString refusal;
    std::optional<std::vector<AgreementModelInfo>> rows = rules_.OpenWorkbook(path, refusal);
    if (!rows) {
        MsgBox(refusal, "提示", box::kIconInformation);
        return false;
    }
    hlvModel->clear();
    records_ = std::move(*rows);
    return true;
}

// The order matters. The code maps must exist before AddResultRow looks up captions, and all lines
// must be added before processing, because adding a line may put a note into its record that
// CheckAdd later returns as the reason to refuse the row. The inner block ends the wait window's
// scope before the closing message is shown.
void TFrmAgreementModelBatch::ImportWorkbook(const QString& path)
{
    if (!OpenWorkbook(path))
        return;
    {
        const WaitScope wait("电子模板批量处理中，请稍后");
        rules_.BuildCodeMaps();
        for (AgreementModelInfo& record : records_) {
            AddResultRow(record, true);
            ProcessMessages();
        }
        ProcessAllRows();
        rules_.CloseWorkbook();
    }
    ProcessMessages();
    if (const QString stopped = rules_.StopText(); !stopped.isEmpty())
        MsgBox(stopped, "提示", box::kIconWarning);
}

// The record is not const because describing its TA and product can set its note. With captions a
// cell shows the code, two blanks and the caption; without them the bare codes stay, which is the
// form an import can read back.
void TFrmAgreementModelBatch::AddResultRow(AgreementModelInfo& record, bool withCaptions)
{
    QStringList cells(kResultColumnCount);
    cells[kResultOperation] = withCaptions ? OperationCaption(record.operation) : record.operation;
    cells[kResultModelNo] = record.modelNo;
    cells[kResultTitle] = record.title;
    cells[kResultVersion] = record.version;
    // ReadRows fills in the default folder for a blank cell, so without this test a row that
    // uploads nothing would still show an upload folder.
    cells[kResultServerDir] = IsBlank(record.localFile) ? QString() : record.serverDir;
    cells[kResultLocalFile] = record.localFile;
    cells[kResultHomePage] = record.homePage;
    cells[kResultAgreeType] = record.agreeType;
    cells[kResultAcctExchType] = record.acctExchType;
    cells[kResultSubType] = record.subType;
    cells[kResultTaNo] = record.taNo;
    cells[kResultProdCode] = record.prodCode;
    cells[kResultRiskFlag] = record.riskFlag;
    cells[kResultActiveFlag] = record.activeFlag;
    cells[kResultProcessing] = record.processed;
    if (withCaptions) {
        const batch::CodeMaps& maps = rules_.Maps();
        cells[kResultAgreeType] += "  " + maps.agreeTypes.Caption(record.agreeType);
        cells[kResultAcctExchType] += "  " + maps.acctExchTypes.Caption(record.acctExchType);
        cells[kResultSubType] += "  " + maps.subTypes.Caption(record.subType);
        cells[kResultRiskFlag] = FlagCaption(record.riskFlag);
        cells[kResultActiveFlag] = FlagCaption(record.activeFlag);
        cells[kResultProcessing] = FlagCaption(record.processed);
        DescribeTaAndProduct(record, cells);
    }
    for (QString& cell : cells)
        cell = Cell(cell);
    hlvModel->AddRow(cells);
}

// Without names, that is for an account type that has neither fund company nor product TA, the
// cells keep the bare codes.
void TFrmAgreementModelBatch::DescribeTaAndProduct(AgreementModelInfo& record, QStringList& cells)
{
    const std::optional<batch::TaAndProduct> names = rules_.DescribeTaAndProduct(record);
    if (!names)
        return;
    cells[kResultTaNo] = record.taNo + "  " + names->taName;
    const QString& item = names->productItem;
    // Only the first bar is replaced: "123456|A|B" becomes "123456  A|B". The copy is needed
    // because the item is const.
    cells[kResultProdCode] =
        item.isEmpty() ? record.prodCode : QString(item).replace(item.indexOf('|'), 1, "  ");
}

void TFrmAgreementModelBatch::ProcessAllRows()
{
    for (int index = 0; index < hlvModel->topLevelItemCount(); ++index) {
        AgreementModelInfo& record = records_.at(index);
        QTreeWidgetItem& row = *hlvModel->topLevelItem(index);
        row.setText(kResultNote, Cell(rules_.ProcessRow(record)));
        // An addition gets its number from the counter during ProcessRow, so the cell is written
        // again; the other operations keep the number they came with.
        if (record.operation == "ADD")
            row.setText(kResultModelNo, Cell(record.modelNo));
        row.setText(kResultProcessing, Cell(record.processed));
        ColourRow(row);
        // The wait window goes on moving while the rows are worked through.
        ProcessMessages();
    }
}

// The note is trimmed first because Cell turns an empty one into a blank, which must not count as
// a failure. A row that was saved but could not be marked has a longer note than "OK" and is
// therefore red too.
void TFrmAgreementModelBatch::ColourRow(QTreeWidgetItem& row) const
{
    const QString note = Trim(row.text(kResultNote));
    const bool failed = !note.isEmpty() && note != kOk;
    // Without a colour of its own a row has the list's text colour, also while the wait window disables it.
    const QVariant colour = failed ? QVariant(QColor(kFailedRowColour)) : QVariant();
    for (int column = 0; column < kResultColumnCount; ++column)
        row.setData(column, Qt::ForegroundRole, colour);
}

void TFrmAgreementModelBatch::ExportExample(const QString& path)
{
    FillExampleRows();
    // The import does not read the note column, so the example leaves it out. Testing the caption
    // keeps a second export from the same dialog from dropping a further column.
    if (hlvModel->headerItem()->text(hlvModel->columnCount() - 1) == "备注")
        hlvModel->setColumnCount(hlvModel->columnCount() - 1);
    ExportListViewToExcel(*hlvModel, path, 0, "39", '0');
}

// One row for each operation, showing what each needs: the modification gives no type, account, TA
// or product, since those are taken from the stored template, and the deletion gives just a
// number. The deletion's blank processing cell reads as still open.
void TFrmAgreementModelBatch::FillExampleRows()
{
    hlvModel->clear();
    records_.clear();
    const AgreementModelInfo examples[] = {
        {.title = "电子协议模板标题",
         .version = "1",
         .agreeType = "!",
         .acctExchType = "B01",
         .taNo = "01",
         .prodCode = "123456",
         .serverDir = rules_.Defaults().folder,
         .localFile = "d:/1.txt",
         .riskFlag = "N",
         .activeFlag = "N",
         .operation = "ADD",
         .processed = "N",
         .subType = "!"},
        {.modelNo = "2016112400000007",
         .title = "新电子协议模板标题",
         .version = "2",
         .riskFlag = "N",
         .activeFlag = "N",
         .operation = "MOD",
         .processed = "N"},
        {.modelNo = "2016112400000008", .operation = "DEL"},
    };
    records_.assign(std::begin(examples), std::end(examples));
    for (AgreementModelInfo& example : records_)
        AddResultRow(example, false);
}

void TFrmAgreementModelBatch::hlvModelPopup()
{
    // itemAt and columnAt expect viewport coordinates; those of the whole list would be off by the
    // height of the header.
    const QPoint position = hlvModel->viewport()->mapFromGlobal(QCursor::pos());
    const QTreeWidgetItem* row = hlvModel->itemAt(position);
    const int column = hlvModel->columnAt(position.x());
    const QString copyText = row && column >= 0 ? row->text(column) : QString();

    QMenu pmModel(hlvModel);
    pmModel.setObjectName("pmModel");
    QAction* mnCopy = pmModel.addAction("拷贝[" + copyText + "]到剪贴板(&C)");
    // A click beside the rows or on a blank cell leaves nothing to copy, and the action is hidden.
    mnCopy->setVisible(!IsBlank(copyText));
    pmModel.addSeparator();
    QAction* excel1 = pmModel.addAction("导出excel");
    const QAction* chosen = pmModel.exec(QCursor::pos());
    // Closing the menu without a choice gives a null action, which matches neither branch.
    if (chosen == mnCopy) {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(copyText);
    } else if (chosen == excel1) {
        const QString path = AskSaveFileName("dlgSave", kWorkbookChoice);
        if (!path.isEmpty())
            ExportListForOperator(*hlvModel, path);
    }
}

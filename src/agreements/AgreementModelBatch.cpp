#include "agreements/AgreementModelBatch.h"

#include "agreements/AgreeModelUpdate.h"
#include "agreements/AgreementModelBatchRules.h"
#include "agreements/ClsAgree.h"
#include "controls/ComboBox.h"
#include "data/AssetFunc.h"
#include "data/ClsExchOf.h"
#include "data/ClsProdArg.h"
#include "formats/Gbk.h"
#include "formats/Paths.h"
#include "formats/Text.h"
#include "formats/Workbook.h"
#include "host/AgreementFlow.h"
#include "host/BusiForm.h"
#include "host/ListExport.h"
#include "host/waitquery.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>

namespace {

using namespace batch;
using namespace agreement_template;

using namespace agreement_function;

constexpr const char* kNoSuchTemplate = "145083";
constexpr const char* kProcessed = "Y 是";
constexpr const char* kOk = "OK";
constexpr QRgb kFailedRowColour = 0xff0000;

// The result list: the operation first, then the workbook's columns but the operation, then the note.
enum ResultColumn {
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

QString ProductSent(const QString& product)
{
    return Trim(product) == kDefaultProduct ? QString(" ") : product;
}

/// The item of `items` with this code, or empty.
QString ItemWithCode(const QStringList& items, const QString& code)
{
    for (const QString& item : items) {
        if (Trim(TZq08ComboBox::CodeOf(item)) == Trim(code))
            return item;
    }
    return {};
}

} // namespace

TFrmAgreementModelBatch::TFrmAgreementModelBatch(TBusiForm& form, bool productSubsystem)
    : TDialog("AgreementModelBatch", nullptr), form_(form), productSubsystem_(productSubsystem)
{
    hlvModel->SetColumns(kResultColumns);
    hlvModel->setContextMenuPolicy(Qt::CustomContextMenu);
    Connect(hlvModel, &QWidget::customContextMenuRequested, this, &TFrmAgreementModelBatch::hlvModelPopup);
    Connect(hbb_close, &TZq08Button::Clicked, this, &QDialog::accept);
}

TFrmAgreementModelBatch::~TFrmAgreementModelBatch() = default;

void TFrmAgreementModelBatch::LoadSettings()
{
    products_ = std::make_unique<TProdCodeList>(form_);
    allTas_ = std::make_unique<TProdArgList>(form_.Session());
    GetSysnodeVersion(form_.Session(), form_.GetCommonInfo().BranchNo, '0', sysnodeVersion_);
    exemptTypes_ = ReadExemptTypes(form_);
    defaultAsName_ = TFrmModelUpdate::DefaultAsName();
    defaultFolder_ = TFrmModelUpdate::DefaultFolder();
}

bool TFrmAgreementModelBatch::OpenWorkbook(const QString& path, Sheet& sheet)
{
    QString refusal;
    std::optional<Sheet> read = ReadSheet(path, refusal);
    if (!read) {
        MsgBox(refusal, "提示", box::kIconInformation);
        return false;
    }
    sheet = std::move(*read);
    return true;
}

void TFrmAgreementModelBatch::ImportWorkbook(const QString& path)
{
    Sheet sheet;
    if (!OpenWorkbook(path, sheet))
        return;
    hlvModel->clear();
    records_ = ReadRows(sheet, {.asName = defaultAsName_, .folder = defaultFolder_});
    // Every row that is saved is marked before the next is sent: a workbook that cannot take the marks
    // would be imported again whole.
    QList<int> rows;
    for (const AgreementModelInfo& record : records_)
        rows.append(record.sheetRow);
    std::optional<WorkbookMarks> marks =
        WorkbookMarks::Prepare(path, 0, sheet.columns[kProcessing], rows, "Y");
    if (!marks) {
        records_.clear();
        MsgBox("excel文件无法写入，请核对后重新导入!", "提示", box::kIconInformation);
        return;
    }
    {
        const WaitScope wait("电子模板批量处理中，请稍后");
        BuildCodeMaps();
        for (AgreementModelInfo& record : records_) {
            AddResultRow(record, true);
            ProcessMessages();
        }
        ProcessAllRows(*marks);
    }
    ProcessMessages();
}

void TFrmAgreementModelBatch::BuildCodeMaps()
{
    const TDictionaryService dictionary = form_.GetDictionary();
    const auto fill = [&](THashMap& map, const char* key, const auto& keep) {
        map.Clear();
        for (const QString& item : dictionary.FillList(key)) {
            const QString code = item.section('|', 0, 0);
            if (keep(code))
                map.Put(code, item.section('|', 1));
        }
    };
    const auto all = [](const QString&) { return true; };
    fill(maps_.agreeTypes, "agree_type", all);
    fill(maps_.subTypes, "agree_sub_type", all);
    fill(maps_.acctExchTypes, "acct_exch_type",
         [this](const QString& code) { return IsOfferedAccountType(code, productSubsystem_); });

    maps_.fundCompanies.Clear();
    TExchArgOf companies(form_.Session(), false);
    companies.LoadFundCompanies();
    for (const TExcharg1& company : companies.Companies()) {
        if (!company.fund_company.isEmpty())
            maps_.fundCompanies.Put(company.fund_company, company.company_name);
    }

    maps_.tas.Clear();
    allTas_->Load(' ');
    for (const TProdArg& ta : *allTas_)
        maps_.tas.Put(ta.prodta_no, ta.ta_shortname);
}

void TFrmAgreementModelBatch::AddResultRow(AgreementModelInfo& record, bool withCaptions)
{
    QStringList cells(kResultColumnCount);
    cells[kResultOperation] = withCaptions ? OperationCaption(record.operation) : record.operation;
    cells[kResultModelNo] = record.modelNo;
    cells[kResultTitle] = record.title;
    cells[kResultVersion] = record.version;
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
        cells[kResultAgreeType] += "  " + maps_.agreeTypes.Get(record.agreeType);
        cells[kResultAcctExchType] += "  " + maps_.acctExchTypes.Get(record.acctExchType);
        cells[kResultSubType] += "  " + maps_.subTypes.Get(record.subType);
        cells[kResultRiskFlag] = FlagCaption(record.riskFlag);
        cells[kResultActiveFlag] = FlagCaption(record.activeFlag);
        cells[kResultProcessing] = FlagCaption(record.processed);
        DescribeTaAndProduct(record, cells);
    }
    for (QString& cell : cells)
        cell = Cell(cell);
    hlvModel->AddRow(cells);
}

void TFrmAgreementModelBatch::DescribeTaAndProduct(AgreementModelInfo& record, QStringList& cells)
{
    const AccountKind kind = KindOfAccount(record.acctExchType);
    const bool fundCompany = kind == AccountKind::FundCompany;
    if (!fundCompany && kind != AccountKind::ProductTa)
        return;

    QStringList products;
    QString taName;
    if (fundCompany) {
        taName = maps_.fundCompanies.Get(record.taNo);
        FillCompanyFunds(form_, sysnodeVersion_, record.taNo, products);
        if (!IsBlank(record.taNo) && record.taNo != record.acctExchType.mid(1, 2))
            record.note = "账户交易类别与TA名称不匹配";
    } else {
        if (!maps_.tas.ContainsKey(record.taNo))
            record.note = "交易类别:" + record.acctExchType + "下找不到对应的TA名称";
        taName = maps_.tas.Get(record.taNo);
        if (const TProdArg* ta = allTas_->FindByTaNo(record.taNo)) {
            products_->Load(ta->prod_type, ta->prodta_no);
            for (const TProdCode& product : *products_)
                products.append(product.prod_code + "|" + product.prod_name);
        }
    }
    cells[kResultTaNo] = record.taNo + "  " + taName;

    const QString product = ItemWithCode(products, record.prodCode);
    cells[kResultProdCode] =
        product.isEmpty() ? record.prodCode : QString(product).replace(product.indexOf('|'), 1, "  ");
    if (product.isEmpty() && record.prodCode != kDefaultProduct && !IsBlank(record.prodCode))
        record.note = "交易类别:" + record.acctExchType + "(" + maps_.acctExchTypes.Get(record.acctExchType) +
                      ")中TA名称:" + record.taNo + "(" + taName + ")下没有找到对应的产品名称";
}

void TFrmAgreementModelBatch::ProcessAllRows(WorkbookMarks& marks)
{
    for (int index = 0; index < hlvModel->topLevelItemCount(); ++index) {
        AgreementModelInfo& record = records_.at(index);
        QTreeWidgetItem& row = *hlvModel->topLevelItem(index);
        QString result = ProcessRow(record);
        if (result == kOk)
            result = MarkRow(marks, record);
        row.setText(kResultNote, Cell(result));
        if (record.operation == "ADD")
            row.setText(kResultModelNo, Cell(record.modelNo));
        row.setText(kResultProcessing, Cell(record.processed));
        ColourRow(row);
        // The wait window goes on moving while the rows are worked through.
        ProcessMessages();
    }
}

QString TFrmAgreementModelBatch::ProcessRow(AgreementModelInfo& record)
{
    if (QString failure = CheckRow(record, maps_); !failure.isEmpty())
        return failure;
    if (record.operation == "ADD")
        return ProcessAdd(record);
    if (record.operation == "MOD")
        return ProcessMod(record);
    QString result;
    SaveRow(TAgreeModel::kDelete, record, result);
    return result;
}

QString TFrmAgreementModelBatch::ProcessAdd(AgreementModelInfo& record)
{
    if (QString duplicate = CheckActiveDuplicate(record); !IsBlank(duplicate))
        return duplicate;
    if (!IsBlank(record.localFile)) {
        if (QString failure = UploadRowFile(record); !failure.isEmpty())
            return failure;
    }
    QString result;
    SaveRow(TAgreeModel::kAdd, record, result);
    return result;
}

QString TFrmAgreementModelBatch::ProcessMod(AgreementModelInfo& record)
{
    QString asName;
    QString subType;
    if (!LoadExistingModel(record, asName, subType))
        return "没有查到模板编号:" + record.modelNo + "的数据，无法修改";
    // The template keeps its own store and sub-type unless the row gives others.
    if (IsBlank(record.localFile))
        record.asName = asName;
    if (IsBlank(record.subType))
        record.subType = subType;
    if (QString duplicate = CheckActiveDuplicate(record); !IsBlank(duplicate))
        return duplicate;
    if (record.hasFile && !IsBlank(record.localFile))
        return "不允许对已上传文件进行修改";
    if (!IsBlank(record.localFile)) {
        if (QString failure = UploadRowFile(record); !failure.isEmpty())
            return failure;
    }
    QString result;
    SaveRow(TAgreeModel::kModify, record, result);
    return result;
}

QString TFrmAgreementModelBatch::UploadRowFile(AgreementModelInfo& record)
{
    if (IsBlank(record.asName))
        return "AS名称不能为空";
    const QFileInfo file(RealPath(record.localFile));
    if (!file.isFile())
        return "本地模板对应的文件不存在";
    if (file.size() == 0)
        return "本地模板对应的文件大小为0,文件上传失败";
    TAgreeModel model(form_);
    if (!model.UploadFile(file.filePath(), record.asName, Trim(record.serverDir)))
        return "上传电子协议模板文件失败";
    record.filePath = model.file_path;
    record.fileMd5 = model.file_md5;
    return {};
}

QString TFrmAgreementModelBatch::CheckActiveDuplicate(const AgreementModelInfo& record)
{
    if (exemptTypes_.contains(record.agreeType.left(1)) || record.activeFlag == "N")
        return {};
    form_.InitBusiFields();
    form_.SetFieldValue("agree_model_no", QString());
    form_.SetFieldValue("acct_exch_type", record.acctExchType);
    form_.SetFieldValue("active_flag", "1");
    form_.SetFieldValue("agree_type", record.agreeType);
    form_.SetFieldValue("prodta_no", record.taNo);
    const QString product = ProductSent(record.prodCode);
    form_.SetFieldValue("prod_code", product);
    form_.SetFieldValue("action_in", 0);
    if (ExecAgreementFlow(form_, kQueryTemplates, false, false) != 0)
        return FailureText();

    for (const Row& row : form_.Answer()) {
        if (Trim(row.Text("agree_model_no")) != Trim(record.modelNo) &&
            Trim(row.Text("prod_code")) == Trim(product) &&
            Trim(row.Text("agree_type")).left(1) == Trim(record.agreeType).left(1) &&
            row.Text("agree_sub_type") == record.subType &&
            row.Text("acct_exch_type") == record.acctExchType &&
            Trim(row.Text("prodta_no")) == Trim(record.taNo))
            return "已启用相同类型模板，请检查后重试";
    }
    return {};
}

bool TFrmAgreementModelBatch::LoadExistingModel(AgreementModelInfo& record, QString& asName, QString& subType)
{
    form_.InitBusiFields();
    form_.SetFieldValue("agree_model_no", record.modelNo);
    form_.SetFieldValue("action_in", 0);
    if (ExecAgreementFlow(form_, kQueryTemplates, false, false) != 0 || form_.Answer().IsEmpty())
        return false;
    const Row row = form_.Answer().First();
    record.agreeType = CharText(row.Char("agree_type"));
    record.acctExchType = row.Text("acct_exch_type");
    record.taNo = row.Text("prodta_no");
    record.prodCode = row.Text("prod_code");
    record.hasFile = !IsBlank(row.Text("file_path"));
    record.filePath = row.Text("file_path");
    record.fileMd5 = row.Text("file_md5");
    asName = row.Text("as_name");
    subType = row.Text("agree_sub_type");
    return true;
}

bool TFrmAgreementModelBatch::SaveRow(int action, AgreementModelInfo& record, QString& result)
{
    result = kOk;
    form_.InitBusiFields();
    form_.SetFieldValue("action_in", action);
    form_.SetFieldValue("agree_model_no", record.modelNo);
    form_.SetFieldValue("bull_title", record.title);
    form_.SetFieldValue("acct_exch_type", record.acctExchType);
    form_.SetFieldValue("prodta_no", record.taNo);
    form_.SetFieldValue("active_flag", record.activeFlag == "Y" ? "1" : "0");
    form_.SetFieldValue("version", record.version);
    form_.SetFieldValue("file_path", record.filePath);
    form_.SetFieldValue("as_name", record.asName);
    form_.SetFieldValue("agree_type", record.agreeType);
    form_.SetFieldValue("file_md5", record.fileMd5);
    form_.SetFieldValue("home_page", record.homePage);
    form_.SetFieldValue("agree_sub_type", record.subType);
    form_.SetFieldValue("need_risk_flag", record.riskFlag == "Y" ? "1" : "0");
    form_.SetFieldValue("prod_code", ProductSent(record.prodCode));
    if (ExecAgreementFlow(form_, kMaintainTemplate, false, false) != 0) {
        const bool unknown = form_.ChannelFailure().isEmpty() && !form_.Answer().IsEmpty() &&
                             form_.Answer().First().Text("error_no") == kNoSuchTemplate;
        result = unknown ? "没有找到模板编号：" + record.modelNo + "的电子协议模板" : FailureText();
        return false;
    }
    if (action == TAgreeModel::kAdd && !form_.Answer().IsEmpty())
        record.modelNo = form_.Answer().First().Text("agree_model_no");
    record.processed = kProcessed;
    return true;
}

QString TFrmAgreementModelBatch::FailureText() const
{
    // Without an answer the counter's fields would be those of an earlier one.
    if (!form_.ChannelFailure().isEmpty() || form_.Answer().IsEmpty())
        return IsBlank(form_.ChannelFailure()) ? QString("柜台无应答") : form_.ChannelFailure();
    const Row error = form_.Answer().First();
    const auto text = [&](const char* name) { return error.Has(name) ? error.Text(name) : QString(); };
    return "错  误  号:" + text("error_no") + " 错误路径:" + text("error_pathinfo") +
           " 错误信息:" + text("error_info");
}

QString TFrmAgreementModelBatch::MarkRow(WorkbookMarks& marks, const AgreementModelInfo& record)
{
    WorkbookError error;
    if (marks.Mark(record.sheetRow, &error))
        return kOk;
    return "已保存，但excel中该行的数据处理未能标记为Y(" + error.reason + ")，请勿重复导入";
}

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
    if (hlvModel->headerItem()->text(hlvModel->columnCount() - 1) == "备注")
        hlvModel->setColumnCount(hlvModel->columnCount() - 1);
    ExportListViewToExcel(*hlvModel, path, 0, "39", '0');
}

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
         .serverDir = defaultFolder_,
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
    const QPoint position = hlvModel->viewport()->mapFromGlobal(QCursor::pos());
    const QTreeWidgetItem* row = hlvModel->itemAt(position);
    const int column = hlvModel->columnAt(position.x());
    const QString copyText = row && column >= 0 ? row->text(column) : QString();

    QMenu pmModel(hlvModel);
    pmModel.setObjectName("pmModel");
    QAction* mnCopy = pmModel.addAction("拷贝[" + copyText + "]到剪贴板(&C)");
    mnCopy->setVisible(!IsBlank(copyText));
    pmModel.addSeparator();
    QAction* excel1 = pmModel.addAction("导出excel");
    const QAction* chosen = pmModel.exec(QCursor::pos());
    if (chosen == mnCopy) {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(copyText);
    } else if (chosen == excel1) {
        const QString path = AskSaveFileName("dlgSave", kWorkbookChoice);
        if (!path.isEmpty())
            ExportListForOperator(*hlvModel, path);
    }
}

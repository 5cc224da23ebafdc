#include "agreements/AgreementModelBatch.h"

#include "agreements/AgreeModelUpdate.h"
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

using namespace agreement_template;

using namespace agreement_function;

constexpr const char* kNoSuchTemplate = "145083";
constexpr const char* kProcessed = "Y 是";
constexpr const char* kOk = "OK";
constexpr QRgb kFailedRowColour = 0xff0000;

// The workbook's columns, in the order of the example. Other columns are ignored.
enum Column {
    kModelNo,
    kTitle,
    kVersion,
    kAgreeType,
    kAcctExchType,
    kTaNo,
    kProdCode,
    kServerDir,
    kLocalFile,
    kRiskFlag,
    kHomePage,
    kSubType,
    kActiveFlag,
    kOperation,
    kProcessing,
    kColumnCount
};

const char* const kColumnNames[kColumnCount] = {
    "模板编号",     "模板标题", "版本号",       "电子协议类型", "账户交易类别",
    "TA名称",       "产品名称", "上传模板路径", "本地模板路径", "需要风险测评",
    "模板下载地址", "协议子类", "是否启用",     "操作类型",     "数据处理",
};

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

/// A workbook column that a row sends in its template request, and the field that carries it.
struct SentColumn {
    Column column;
    const char* field;
    QString AgreementModelInfo::*value;
    bool fromTemplateOnModify = false; ///< a modification sends the template's own value instead
};

const SentColumn kSentColumns[] = {
    {kModelNo, "agree_model_no", &AgreementModelInfo::modelNo},
    {kTitle, "bull_title", &AgreementModelInfo::title},
    {kVersion, "version", &AgreementModelInfo::version},
    {kAgreeType, "agree_type", &AgreementModelInfo::agreeType, true},
    {kAcctExchType, "acct_exch_type", &AgreementModelInfo::acctExchType, true},
    {kTaNo, "prodta_no", &AgreementModelInfo::taNo, true},
    {kProdCode, "prod_code", &AgreementModelInfo::prodCode, true},
    {kHomePage, "home_page", &AgreementModelInfo::homePage},
    {kSubType, "agree_sub_type", &AgreementModelInfo::subType},
};

const FileChoice kWorkbookChoice{.filter = "Excel(*.xls)|*.xls", .defaultExtension = "xls"};

bool IsYesOrNo(const QString& flag)
{
    return flag == "Y" || flag == "N";
}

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

/// Why the counter could not keep the value as it stands, or empty: it keeps a value cut to its field's
/// width, and a character that GBK lacks as '?', so that two titles could become one.
QString UnsendableValue(Column column, const char* field, const QString& value)
{
    const QString name = kColumnNames[column];
    for (qsizetype at = 0; at < value.size();) {
        const qsizetype size = value[at].isHighSurrogate() && at + 1 < value.size() ? 2 : 1;
        const QStringView character = QStringView(value).sliced(at, size);
        if (!FitsGbk(character))
            return name + "中有无法保存的字符" + character.toString();
        at += size;
    }
    const int width = AgreementFieldWidth(kMaintainTemplate, field);
    if (GbkLength(value) > width)
        return name + "长度超过" + QString::number(width) + "字节";
    return {};
}

/// The path under which an upload will store the row's file: the folder and a name of 17 digits.
QString StoredFilePath(const AgreementModelInfo& record)
{
    const QString folder = Trim(record.serverDir);
    return folder + (folder.endsWith('/') ? "" : "/") + QString(17, '0') + ExtractFileExt(record.localFile);
}

/// The first value of the row that the counter could not keep whole; empty when all fit.
QString UnfitValue(const AgreementModelInfo& record)
{
    for (const SentColumn& sent : kSentColumns) {
        if (sent.fromTemplateOnModify && record.operation == "MOD")
            continue;
        if (QString unfit = UnsendableValue(sent.column, sent.field, record.*sent.value); !unfit.isEmpty())
            return unfit;
    }
    return IsBlank(record.localFile) ? QString()
                                     : UnsendableValue(kServerDir, "file_path", StoredFilePath(record));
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

/// The workbook as it was read: its first worksheet and where each column stands.
struct TFrmAgreementModelBatch::Sheet {
    WorkbookSheet cells;
    int columns[kColumnCount] = {};

    QString Text(int row, Column column) const { return Trim(cells.Text(row, columns[column])); }
};

TFrmAgreementModelBatch::TFrmAgreementModelBatch(TBusiForm& form, bool productSubsystem)
    : TDialog("AgreementModelBatch", nullptr), form_(form), productSubsystem_(productSubsystem)
{
    hlvModel->SetColumns(kResultColumns);
    hlvModel->setContextMenuPolicy(Qt::CustomContextMenu);
    Connect(hlvModel, &QWidget::customContextMenuRequested, this, &TFrmAgreementModelBatch::hlvModelPopup);
    Connect(hbb_close, &TZq08Button::Clicked, this, &QDialog::accept);
}

TFrmAgreementModelBatch::~TFrmAgreementModelBatch()
{
    // The rows point at the records.
    hlvModel->clear();
}

void TFrmAgreementModelBatch::LoadSettings()
{
    products_ = std::make_unique<TProdCodeList>(form_);
    allTas_ = std::make_unique<TProdArgList>(form_);
    GetSysnodeVersion(form_, form_.GetCommonInfo().BranchNo, '0', sysnodeVersion_);
    exemptTypes_ = ReadExemptTypes(form_);
    defaultAsName_ = TFrmModelUpdate::DefaultAsName();
    defaultFolder_ = TFrmModelUpdate::DefaultFolder();
}

bool TFrmAgreementModelBatch::OpenWorkbook(const QString& path, Sheet& sheet)
{
    const std::optional<Workbook> workbook = ReadWorkbook(path);
    if (!workbook) {
        MsgBox("excel导入模板格式错误，请核对后重新导入!", "提示", box::kIconInformation);
        return false;
    }
    if (workbook->sheets.isEmpty()) {
        MsgBox("该excel已损坏，无法导入!", "提示", box::kIconInformation);
        return false;
    }
    sheet.cells = workbook->sheets.first();

    // A column is known by its name in any letter case, as "ta名称".
    const QStringList header = sheet.cells.rows.value(0);
    for (int column = 0; column < kColumnCount; ++column) {
        const auto named = [&](const QString& name) {
            return name.compare(kColumnNames[column], Qt::CaseInsensitive) == 0;
        };
        const qsizetype found = std::find_if(header.begin(), header.end(), named) - header.begin();
        if (found == header.size()) {
            MsgBox("excel导入模板格式错误，请核对后重新导入!", "提示", box::kIconInformation);
            return false;
        }
        sheet.columns[column] = static_cast<int>(found);
    }

    // Every row counts here, processed or not; a row without a title is no template of any title. Titles
    // that differ only in letter case are one title, as the workbook's queries compare them.
    QSet<QString> titles;
    for (int row = 1; row < sheet.cells.rows.size(); ++row) {
        const QString title = sheet.Text(row, kTitle).toCaseFolded();
        if (title.isEmpty())
            continue;
        if (titles.contains(title)) {
            MsgBox("excel文件中存在同一个模板，请核对后重新导入!", "提示", box::kIconInformation);
            return false;
        }
        titles.insert(title);
    }
    return true;
}

void TFrmAgreementModelBatch::ImportWorkbook(const QString& path)
{
    Sheet sheet;
    if (!OpenWorkbook(path, sheet))
        return;
    hlvModel->clear();
    records_ = ReadRecords(sheet);
    // Every row that is saved is marked before the next is sent: a workbook that cannot take the marks
    // would be imported again whole.
    QList<int> rows;
    for (const auto& record : records_)
        rows.append(record->sheetRow);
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
        for (const auto& record : records_) {
            AddResultRow(*record, true);
            ProcessMessages();
        }
        ProcessAllRows(*marks);
    }
    ProcessMessages();
}

std::vector<std::unique_ptr<AgreementModelInfo>>
TFrmAgreementModelBatch::ReadRecords(const Sheet& sheet) const
{
    std::vector<std::unique_ptr<AgreementModelInfo>> records;
    for (int row = 1; row < sheet.cells.rows.size(); ++row) {
        const QString processing = sheet.Text(row, kProcessing).toUpper();
        const QString operation = sheet.Text(row, kOperation).toUpper();
        if ((!processing.isEmpty() && processing != "N") ||
            (operation != "ADD" && operation != "MOD" && operation != "DEL"))
            continue;
        records.push_back(std::make_unique<AgreementModelInfo>(AgreementModelInfo{
            .modelNo = sheet.Text(row, kModelNo),
            .title = sheet.Text(row, kTitle),
            .version = sheet.Text(row, kVersion),
            .agreeType = sheet.Text(row, kAgreeType),
            .acctExchType = sheet.Text(row, kAcctExchType),
            .taNo = sheet.Text(row, kTaNo),
            .prodCode = sheet.Text(row, kProdCode),
            .asName = defaultAsName_,
            .serverDir = IsBlank(sheet.Text(row, kServerDir)) ? defaultFolder_ : sheet.Text(row, kServerDir),
            .localFile = sheet.Text(row, kLocalFile),
            .riskFlag = sheet.Text(row, kRiskFlag).toUpper(),
            .activeFlag = sheet.Text(row, kActiveFlag).toUpper(),
            .operation = operation,
            .processed = sheet.Text(row, kProcessing),
            .homePage = sheet.Text(row, kHomePage),
            .subType = sheet.Text(row, kSubType),
            .sheetRow = row,
        }));
    }
    return records;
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
    fill(agreeTypes_, "agree_type", all);
    fill(subTypes_, "agree_sub_type", all);
    fill(acctExchTypes_, "acct_exch_type",
         [this](const QString& code) { return IsOfferedAccountType(code, productSubsystem_); });

    fundCompanies_.Clear();
    TExchArgOf companies(form_, false);
    companies.LoadFundCompanies();
    for (const TExcharg1& company : companies.Companies()) {
        if (!company.fund_company.isEmpty())
            fundCompanies_.Put(company.fund_company, company.company_name);
    }

    tas_.Clear();
    allTas_->Load(' ');
    for (const TProdArg& ta : *allTas_)
        tas_.Put(ta.prodta_no, ta.ta_shortname);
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
        cells[kResultAgreeType] += "  " + agreeTypes_.Get(record.agreeType);
        cells[kResultAcctExchType] += "  " + acctExchTypes_.Get(record.acctExchType);
        cells[kResultSubType] += "  " + subTypes_.Get(record.subType);
        cells[kResultRiskFlag] = FlagCaption(record.riskFlag);
        cells[kResultActiveFlag] = FlagCaption(record.activeFlag);
        cells[kResultProcessing] = FlagCaption(record.processed);
        DescribeTaAndProduct(record, cells);
    }
    for (QString& cell : cells)
        cell = Cell(cell);
    hlvModel->AddRow(cells, QVariant::fromValue(&record));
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
        taName = fundCompanies_.Get(record.taNo);
        FillCompanyFunds(form_, sysnodeVersion_, record.taNo, products);
        if (!IsBlank(record.taNo) && record.taNo != record.acctExchType.mid(1, 2))
            record.note = "账户交易类别与TA名称不匹配";
    } else {
        if (!tas_.ContainsKey(record.taNo))
            record.note = "交易类别:" + record.acctExchType + "下找不到对应的TA名称";
        taName = tas_.Get(record.taNo);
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
        record.note = "交易类别:" + record.acctExchType + "(" + acctExchTypes_.Get(record.acctExchType) +
                      ")中TA名称:" + record.taNo + "(" + taName + ")下没有找到对应的产品名称";
}

void TFrmAgreementModelBatch::ProcessAllRows(WorkbookMarks& marks)
{
    for (int index = 0; index < hlvModel->topLevelItemCount(); ++index) {
        QTreeWidgetItem& row = *hlvModel->topLevelItem(index);
        AgreementModelInfo& record = *row.data(0, Qt::UserRole).value<AgreementModelInfo*>();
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
    if (record.operation == "ADD")
        return ProcessAdd(record);
    if (record.operation == "MOD")
        return ProcessMod(record);
    if (IsBlank(record.modelNo))
        return "模板编号为空，删除失败";
    if (QString unfit = UnfitValue(record); !unfit.isEmpty())
        return unfit;
    QString result;
    SaveRow(TAgreeModel::kDelete, record, result);
    return result;
}

QString TFrmAgreementModelBatch::ProcessAdd(AgreementModelInfo& record)
{
    const QString& type = record.agreeType;
    const bool withSubTypes = type == QString(kTypeWithSubTypes);
    const AccountKind kind = KindOfAccount(record.acctExchType);
    const bool hasTa = kind == AccountKind::FundCompany || kind == AccountKind::ProductTa;
    if (!IsBlank(record.note))
        return record.note;
    if (IsBlank(record.title))
        return "模板标题不能为空";
    if (IsBlank(type))
        return "电子协议类型不能为空";
    if (!agreeTypes_.ContainsKey(type))
        return "未找到电子协议类型" + type;
    if (withSubTypes && IsBlank(record.subType))
        return "电子协议子类不能为空";
    if (!withSubTypes && !IsBlank(record.subType))
        return "协议子类与协议类型不匹配" + record.subType;
    if (withSubTypes && !subTypes_.ContainsKey(record.subType))
        return "未找到电子协议子类" + record.subType;
    if (IsBlank(record.acctExchType))
        return "账户交易类别不能为空";
    if (!acctExchTypes_.ContainsKey(record.acctExchType))
        return "找不到对应的账户交易类别";
    if (!IsYesOrNo(record.riskFlag))
        return "是否需要测评字段数据有误请填写N或Y";
    if (!IsYesOrNo(record.activeFlag))
        return "是否启用字段数据有误请填写N或Y";
    if (!hasTa && !IsBlank(record.taNo))
        return "TA名称必须为空值";
    if (!hasTa && !IsBlank(record.prodCode))
        return "产品名称必须为空值";
    if (QString unfit = UnfitValue(record); !unfit.isEmpty())
        return unfit;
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
    if (IsBlank(record.modelNo))
        return "模板编号为空，修改失败";
    if (!IsYesOrNo(record.riskFlag))
        return "是否需要测评字段数据有误请填写N或Y";
    if (!IsYesOrNo(record.activeFlag))
        return "是否启用字段数据有误请填写N或Y";
    if (QString unfit = UnfitValue(record); !unfit.isEmpty())
        return unfit;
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
    for (const AgreementModelInfo& example : examples) {
        records_.push_back(std::make_unique<AgreementModelInfo>(example));
        AddResultRow(*records_.back(), false);
    }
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

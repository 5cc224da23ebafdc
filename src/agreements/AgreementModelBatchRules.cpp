/*
 * Reads a batch workbook, checks its rows and carries them out on the counter, marking each saved
 * row in the workbook before the next is sent. LoadSettings comes first, then OpenWorkbook and
 * BuildCodeMaps; DescribeTaAndProduct must see a record before ProcessRow does, as its note can
 * refuse an addition. ProcessRow checks the row, makes sure it can be marked, sends it and marks
 * it. Once a mark cannot be written, unmarkable_ holds the reason and the remaining rows are
 * refused unsent. Apart from the opening and describing steps, a method that returns text gives
 * the reason for a failure, with either an empty text or "OK" for success.
 */
#include "agreements/AgreementModelBatchRules.h"

#include "agreements/AgreeModelUpdate.h"
#include "agreements/ClsAgree.h"
#include "counter/AgreementFlow.h"
#include "counter/CounterSession.h"
#include "counter/Parameters.h"
#include "data/AssetFunc.h"
#include "data/ClsExchOf.h"
#include "data/ClsProdArg.h"
#include "formats/Gbk.h"
#include "formats/Paths.h"
#include "formats/Text.h"
#include "tools/Tools.h"

#include <QFileInfo>
#include <QSet>

namespace batch {

// Indexed by Column, so the order must follow that enum. The names are matched against the header
// row and also quoted in messages. The result list, from which the example workbook is exported,
// carries the same captions; a name changed here must change there too.
const char* const kColumnNames[kColumnCount] = {
    "模板编号",     "模板标题", "版本号",       "电子协议类型", "账户交易类别",
    "TA名称",       "产品名称", "上传模板路径", "本地模板路径", "需要风险测评",
    "模板下载地址", "协议子类", "是否启用",     "操作类型",     "数据处理",
};

namespace {

constexpr const char* kUnreadable = "excel导入模板格式错误，请核对后重新导入!";
constexpr const char* kUnwritable = "excel文件无法写入，请核对后重新导入!";

/// What tells the operator why the workbook cannot be imported.
QString RefusalOf(const WorkbookError& error)
{
    // There is no default label, so a compiler can warn when a new kind has no case. kOther leaves
    // the switch and gets the general text for an unreadable workbook.
    switch (error.kind) {
    case WorkbookError::Kind::kNotAFile:
        return "所选的excel不是普通文件，无法导入!";
    case WorkbookError::Kind::kTooLarge:
        return QString("excel文件超过%1MB，无法导入!").arg(kMaxWorkbookMegabytes);
    case WorkbookError::Kind::kInUse:
        return "该excel正被其他程序导入，请待其完成后再导入!";
    case WorkbookError::Kind::kReadOnly:
        return kUnwritable;
    case WorkbookError::Kind::kOther:
        break;
    }
    return kUnreadable;
}

/// A workbook column that a row sends in its template request, and the field that carries it.
struct SentColumn {
    Column column;
    const char* field;
    // A pointer to member, so that UnfitValue can read the value of any entry with one expression,
    // record.*value.
    QString AgreementModelInfo::*value;
    bool fromTemplateOnModify = false; ///< a modification sends the template's own value instead
};

// The order decides which value is reported when several do not fit. The flags are missing because
// they are sent as a single 1 or 0, and the file path because it is put together from two columns
// and checked on its own.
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

bool IsYesOrNo(const QString& flag)
{
    return flag == "Y" || flag == "N";
}

// Compares in upper case only; ReadRows converts the cell before it asks.
bool IsOperation(const QString& operation)
{
    return operation == "ADD" || operation == "MOD" || operation == "DEL";
}

/// Why the counter could not keep the value as it stands, or empty: it keeps a value cut to its field's
/// width, and a character that GBK lacks as '?', so that two titles could become one.
QString UnsendableValue(Column column, const char* field, const QString& value)
{
    const QString name = kColumnNames[column];
    for (qsizetype at = 0; at < value.size();) {
        // A character outside the basic plane takes two UTF-16 units. Tested one unit at a time,
        // its halves would be judged separately and the message would show a broken character.
        const qsizetype size = value[at].isHighSurrogate() && at + 1 < value.size() ? 2 : 1;
        const QStringView character = QStringView(value).sliced(at, size);
        if (!FitsGbk(character))
            return name + "中有无法保存的字符" + character.toString();
        at += size;
    }
    // The width counts GBK bytes, not characters: ten Chinese characters need 20. A value of
    // exactly the field's width still fits.
    const int width = AgreementFieldWidth(agreement_function::kMaintainTemplate, field);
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
        // LoadExistingModel replaces these four values with the template's own before a
        // modification is sent, so what the cells hold cannot harm the request and is no reason to
        // refuse the row.
        if (sent.fromTemplateOnModify && record.operation == "MOD")
            continue;
        if (QString unfit = UnsendableValue(sent.column, sent.field, record.*sent.value); !unfit.isEmpty())
            return unfit;
    }
    return IsBlank(record.localFile) ? QString()
                                     : UnsendableValue(kServerDir, "file_path", StoredFilePath(record));
}

// The tests run from the general to the dependent: the type must be known before its sub-type is
// judged, and a sub-type must be given before it is looked up. The first failure is the one
// reported.
QString CheckAdd(const AgreementModelInfo& record, const CodeMaps& maps)
{
    const QString& type = record.agreeType;
    const bool withSubTypes = type == QString(agreement_template::kTypeWithSubTypes);
    const AccountKind kind = KindOfAccount(record.acctExchType);
    const bool hasTa = kind == AccountKind::FundCompany || kind == AccountKind::ProductTa;
    // Set by DescribeTaAndProduct when the TA or the product does not match the account type. It
    // comes before all other reasons.
    if (!IsBlank(record.note))
        return record.note;
    if (IsBlank(record.title))
        return "模板标题不能为空";
    if (IsBlank(type))
        return "电子协议类型不能为空";
    if (!maps.agreeTypes.Has(type))
        return "未找到电子协议类型" + type;
    // The three tests together allow a sub-type with just one agreement type: there it must be
    // given and known, and with the other types it must be blank.
    if (withSubTypes && IsBlank(record.subType))
        return "电子协议子类不能为空";
    if (!withSubTypes && !IsBlank(record.subType))
        return "协议子类与协议类型不匹配" + record.subType;
    if (withSubTypes && !maps.subTypes.Has(record.subType))
        return "未找到电子协议子类" + record.subType;
    if (IsBlank(record.acctExchType))
        return "账户交易类别不能为空";
    if (!maps.acctExchTypes.Has(record.acctExchType))
        return "找不到对应的账户交易类别";
    if (!IsYesOrNo(record.riskFlag))
        return "是否需要测评字段数据有误请填写N或Y";
    if (!IsYesOrNo(record.activeFlag))
        return "是否启用字段数据有误请填写N或Y";
    // DescribeTaAndProduct looks nothing up for these accounts, so a TA or product given here
    // would reach the counter unchecked.
    if (!hasTa && !IsBlank(record.taNo))
        return "TA名称必须为空值";
    if (!hasTa && !IsBlank(record.prodCode))
        return "产品名称必须为空值";
    return UnfitValue(record);
}

// The note is not consulted, and neither are type, account, TA and product: the row's own values
// for them are replaced by those of the stored template.
QString CheckModify(const AgreementModelInfo& record)
{
    if (IsBlank(record.modelNo))
        return "模板编号为空，修改失败";
    if (!IsYesOrNo(record.riskFlag))
        return "是否需要测评字段数据有误请填写N或Y";
    if (!IsYesOrNo(record.activeFlag))
        return "是否启用字段数据有误请填写N或Y";
    return UnfitValue(record);
}

QString CheckDelete(const AgreementModelInfo& record)
{
    if (IsBlank(record.modelNo))
        return "模板编号为空，删除失败";
    // The number is all a deletion requires, yet the other cells are checked for fit as well,
    // because ModelOf fills the request from the whole row for a deletion too.
    return UnfitValue(record);
}

/// Finds each column in the header row by its name in any letter case, as "ta名称".
bool FindColumns(Sheet& sheet)
{
    // value(0) gives an empty list for a sheet without rows, so the search fails on the first name
    // instead of reading past the end.
    const QStringList header = sheet.cells.rows.value(0);
    for (int column = 0; column < kColumnCount; ++column) {
        const auto named = [&](const QString& name) {
            return name.compare(kColumnNames[column], Qt::CaseInsensitive) == 0;
        };
        // The columns may stand in any order and others may lie between them. Of two columns with
        // the same name the first is used; one missing name refuses the sheet.
        const qsizetype found = std::find_if(header.begin(), header.end(), named) - header.begin();
        if (found == header.size())
            return false;
        sheet.columns[column] = static_cast<int>(found);
    }
    return true;
}

/// Every row counts here, processed or not; a row without a title is no template of any title. Titles that
/// differ only in letter case are one title, as the workbook's queries compare them.
bool HasTwoOfATitle(const Sheet& sheet)
{
    QSet<QString> titles;
    for (int row = 1; row < sheet.cells.rows.size(); ++row) {
        const QString title = sheet.Text(row, kTitle).toCaseFolded();
        if (title.isEmpty())
            continue;
        if (titles.contains(title))
            return true;
        titles.insert(title);
    }
    return false;
}

} // namespace

// The set and the caption map must hold the same codes, so both change here and in Clear.
void CodeCaptions::Put(const QString& code, const QString& caption)
{
    captions_.Put(code, caption);
    codes_.insert(code);
}

void CodeCaptions::Clear()
{
    captions_.Clear();
    codes_.clear();
}

// Valid only after FindColumns has filled columns. Trimming turns the single blank that exported
// lists put in empty cells back into an empty text.
QString Sheet::Text(int row, Column column) const
{
    return Trim(cells.Text(row, columns[column]));
}

// Takes the first sheet and ignores further ones. The columns must be found before the titles are
// compared, since that comparison reads through them. The refusal is set only when nothing is
// returned.
std::optional<Sheet> ReadSheet(const Workbook& workbook, QString& refusal)
{
    if (workbook.sheets.isEmpty()) {
        refusal = "该excel已损坏，无法导入!";
        return std::nullopt;
    }
    Sheet sheet{.cells = workbook.sheets.first()};
    if (!FindColumns(sheet)) {
        refusal = kUnreadable;
        return std::nullopt;
    }
    if (HasTwoOfATitle(sheet)) {
        refusal = "excel文件中存在同一个模板，请核对后重新导入!";
        return std::nullopt;
    }
    return sheet;
}

std::vector<AgreementModelInfo> ReadRows(const Sheet& sheet, const RowDefaults& defaults)
{
    std::vector<AgreementModelInfo> rows;
    for (int row = 1; row < sheet.cells.rows.size(); ++row) {
        const QString processing = sheet.Text(row, kProcessing).toUpper();
        const QString operation = sheet.Text(row, kOperation).toUpper();
        // Only an empty cell or N, in either case, means still open: "n" with "add" is taken as an
        // ADD, while "Y" or any other text skips the row. Rows without one of the three operations
        // are passed over without a message.
        if ((!processing.isEmpty() && processing != "N") || !IsOperation(operation))
            continue;
        // sheetRow keeps the place in the workbook, since skipped rows make it differ from the
        // index in the result: if row 1 is done and row 2 open, index 0 stands for row 2. The
        // designated initializers must follow the order in which the fields are declared.
        rows.push_back({
            .modelNo = sheet.Text(row, kModelNo),
            .title = sheet.Text(row, kTitle),
            .version = sheet.Text(row, kVersion),
            .agreeType = sheet.Text(row, kAgreeType),
            .acctExchType = sheet.Text(row, kAcctExchType),
            .taNo = sheet.Text(row, kTaNo),
            .prodCode = sheet.Text(row, kProdCode),
            .asName = defaults.asName,
            .serverDir = IsBlank(sheet.Text(row, kServerDir)) ? defaults.folder : sheet.Text(row, kServerDir),
            .localFile = sheet.Text(row, kLocalFile),
            .riskFlag = sheet.Text(row, kRiskFlag).toUpper(),
            .activeFlag = sheet.Text(row, kActiveFlag).toUpper(),
            .operation = operation,
            .processed = sheet.Text(row, kProcessing),
            .homePage = sheet.Text(row, kHomePage),
            .subType = sheet.Text(row, kSubType),
            .sheetRow = row,
        });
    }
    return rows;
}

// An empty result lets the row go on. What is neither ADD nor MOD is checked as a deletion, which
// holds because ReadRows admits no fourth operation.
QString CheckRow(const AgreementModelInfo& record, const CodeMaps& maps)
{
    if (record.operation == "ADD")
        return CheckAdd(record, maps);
    if (record.operation == "MOD")
        return CheckModify(record);
    return CheckDelete(record);
}

} // namespace batch

// Carrying a row out on the counter.

namespace {

using namespace batch;
using namespace agreement_template;
using namespace agreement_function;

constexpr const char* kNoSuchTemplate = "145083";
// Shown in the result list, whereas kMark is what goes into the workbook. ReadRows would take
// either one as processed.
constexpr const char* kProcessed = "Y 是";
constexpr const char* kOk = "OK";
constexpr const char* kMark = "Y";

// The template queries of a row. The one for an active duplicate leaves the sub-type unset; the one for the
// template that a row modifies asks by its number alone.
constexpr ParamField<TAgreeModelQuery> kDuplicateQueryParams[] = {
    PARAM_FIELD(TAgreeModelQuery, agree_model_no), PARAM_FIELD(TAgreeModelQuery, acct_exch_type),
    PARAM_FIELD(TAgreeModelQuery, active_flag),    PARAM_FIELD(TAgreeModelQuery, agree_type),
    PARAM_FIELD(TAgreeModelQuery, prodta_no),      PARAM_FIELD(TAgreeModelQuery, prod_code),
    {"action_in", &TAgreeModelQuery::action},
};
constexpr ParamField<TAgreeModelQuery> kExistingQueryParams[] = {
    PARAM_FIELD(TAgreeModelQuery, agree_model_no),
    {"action_in", &TAgreeModelQuery::action},
};

/// What a modification takes from the template on the counter.
constexpr RecordField<TAgreeModel> kExistingFields[] = {
    RECORD_FIELD(TAgreeModel, agree_type), RECORD_FIELD(TAgreeModel, acct_exch_type),
    RECORD_FIELD(TAgreeModel, prodta_no),  RECORD_FIELD(TAgreeModel, prod_code),
    RECORD_FIELD(TAgreeModel, file_path),  RECORD_FIELD(TAgreeModel, file_md5),
    RECORD_FIELD(TAgreeModel, as_name),    RECORD_FIELD(TAgreeModel, agree_sub_type),
};

// The default product travels as a single blank. CheckActiveDuplicate trims both sides, so that
// blank also equals an empty product in the answer.
QString ProductSent(const QString& product)
{
    return Trim(product) == kDefaultProduct ? QString(" ") : product;
}

// Whatever is not Y becomes 0, including the blank flags that a deletion may have.
char FlagCode(const QString& flag)
{
    return flag == "Y" ? '1' : '0';
}

/// The template that the row saves.
TAgreeModel ModelOf(TCounterSession& session, const AgreementModelInfo& record)
{
    TAgreeModel model(session);
    model.agree_type = FirstChar(record.agreeType);
    model.active_flag = FlagCode(record.activeFlag);
    model.need_risk_flag = FlagCode(record.riskFlag);
    model.agree_model_no = record.modelNo;
    model.file_path = record.filePath;
    model.bull_title = record.title;
    model.file_md5 = record.fileMd5;
    model.acct_exch_type = record.acctExchType;
    model.as_name = record.asName;
    model.version = record.version;
    model.prodta_no = record.taNo;
    model.prod_code = ProductSent(record.prodCode);
    model.home_page = record.homePage;
    model.agree_sub_type = record.subType;
    return model;
}

/// The item of `items` with this code, or empty.
QString ItemWithCode(const QStringList& items, const QString& code)
{
    for (const QString& item : items) {
        if (Trim(ItemCode(item)) == Trim(code))
            return item;
    }
    return {};
}

} // namespace

TBatchRules::TBatchRules(TCounterSession& session, bool productSubsystem)
    : session_(session), productSubsystem_(productSubsystem)
{}

TBatchRules::~TBatchRules() = default;

// Has to come before the other steps: BuildCodeMaps and DescribeTaAndProduct use the lists created
// here without testing them, ReadRows takes the defaults for blank cells, and without the exempt
// types the duplicate check would apply to all agreement types.
void TBatchRules::LoadSettings()
{
    products_ = std::make_unique<TProdCodeList>(session_);
    allTas_ = std::make_unique<TProdArgList>(session_);
    GetSysnodeVersion(session_, session_.CommonInfo().BranchNo, '0', sysnodeVersion_);
    exemptTypes_ = ReadExemptTypes(session_);
    defaults_ = {.asName = TFrmModelUpdate::DefaultAsName(), .folder = TFrmModelUpdate::DefaultFolder()};
}

void TBatchRules::BuildCodeMaps()
{
    const TDictionaryService dictionary = session_.GetDictionary();
    const auto fill = [&](CodeCaptions& map, const char* key, const auto& keep) {
        map.Clear();
        for (const QString& item : dictionary.FillList(key)) {
            // An item is the code, a bar and the caption. Only the first bar divides: "1|a|b"
            // gives the code "1" and the caption "a|b".
            const QString code = item.section('|', 0, 0);
            if (keep(code))
                map.Put(code, item.section('|', 1));
        }
    };
    const auto all = [](const QString&) { return true; };
    fill(maps_.agreeTypes, "agree_type", all);
    fill(maps_.subTypes, "agree_sub_type", all);
    // A type that is not offered with the present subsystem is left out, so CheckAdd refuses an
    // addition that names it.
    fill(maps_.acctExchTypes, "acct_exch_type",
         [this](const QString& code) { return IsOfferedAccountType(code, productSubsystem_); });

    maps_.fundCompanies.Clear();
    TExchArgOf companies(session_, false);
    companies.LoadFundCompanies();
    for (const TExcharg1& company : companies.Companies()) {
        if (!company.fund_company.isEmpty())
            maps_.fundCompanies.Put(company.fund_company, company.company_name);
    }

    maps_.tas.Clear();
    // The list itself stays loaded next to the map: DescribeTaAndProduct searches it for the TA's
    // product type.
    allTas_->Load(' ');
    for (const TProdArg& ta : *allTas_)
        maps_.tas.Put(ta.prodta_no, ta.ta_shortname);
}

std::optional<std::vector<AgreementModelInfo>> TBatchRules::OpenWorkbook(const QString& path,
                                                                         QString& refusal)
{
    // The workbook is held from here to the end of the import: a second import of it would save its rows
    // again before either had marked them.
    marks_.reset();
    // Left over from an earlier import, the reason would make ProcessRow refuse every row of this
    // one, and the counts would add up over both.
    unmarkable_.clear();
    saved_ = notSent_ = 0;
    savedUnmarked_ = false;
    WorkbookError error;
    marks_ = WorkbookMarks::Open(path, &error);
    if (!marks_) {
        refusal = RefusalOf(error);
        return std::nullopt;
    }
    const std::optional<Sheet> sheet = ReadSheet(marks_->Read(), refusal);
    if (!sheet) {
        // Each refusal gives up the hold on the workbook, so that it can be corrected and opened
        // again.
        marks_.reset();
        return std::nullopt;
    }
    std::vector<AgreementModelInfo> rows = ReadRows(*sheet, defaults_);
    // Every row that is saved is marked before the next is sent: a workbook that cannot take the marks
    // would be imported again whole.
    QList<int> sheetRows;
    for (const AgreementModelInfo& row : rows)
        sheetRows.append(row.sheetRow);
    // Sheet 0 is the one that ReadSheet has read. Only the open rows are handed over, since no
    // others will be marked. Whatever the cause of a failure, the operator is told that the
    // workbook cannot be written.
    if (!marks_->Prepare(0, sheet->columns[kProcessing], sheetRows, kMark, &error)) {
        marks_.reset();
        refusal = kUnwritable;
        return std::nullopt;
    }
    return rows;
}

// Looks up the names for display and, on the way, leaves a note in the record when TA or product
// do not match. A later finding replaces an earlier one, so with both wrong the note speaks of the
// product.
std::optional<TaAndProduct> TBatchRules::DescribeTaAndProduct(AgreementModelInfo& record)
{
    const AccountKind kind = KindOfAccount(record.acctExchType);
    const bool fundCompany = kind == AccountKind::FundCompany;
    if (!fundCompany && kind != AccountKind::ProductTa)
        return std::nullopt;

    QStringList products;
    TaAndProduct names;
    if (fundCompany) {
        names.taName = maps_.fundCompanies.Get(record.taNo);
        FillCompanyFunds(session_, sysnodeVersion_, record.taNo, products);
        // The two characters after the first one of the account type name the company: "B01"
        // belongs with TA "01", and "02" there would earn the note. A blank TA is let through.
        if (!IsBlank(record.taNo) && record.taNo != record.acctExchType.mid(1, 2))
            record.note = "账户交易类别与TA名称不匹配";
    } else {
        if (!maps_.tas.Has(record.taNo))
            record.note = "交易类别:" + record.acctExchType + "下找不到对应的TA名称";
        names.taName = maps_.tas.Caption(record.taNo);
        // An unknown TA leaves the product list empty, so a product given with it is reported as
        // not found.
        if (const TProdArg* ta = allTas_->FindByTaNo(record.taNo)) {
            products_->Load(ta->prod_type, ta->prodta_no);
            for (const TProdCode& product : *products_)
                products.append(product.prod_code + "|" + product.prod_name);
        }
    }

    names.productItem = ItemWithCode(products, record.prodCode);
    // A blank product and the default one stand for no particular product and need no match.
    if (names.productItem.isEmpty() && record.prodCode != kDefaultProduct && !IsBlank(record.prodCode))
        record.note = "交易类别:" + record.acctExchType + "(" +
                      maps_.acctExchTypes.Caption(record.acctExchType) + ")中TA名称:" + record.taNo + "(" +
                      names.taName + ")下没有找到对应的产品名称";
    return names;
}

QString TBatchRules::ProcessRow(AgreementModelInfo& record)
{
    // After a mark has failed, the rest of the rows are counted as not sent without being checked.
    if (!unmarkable_.isEmpty()) {
        ++notSent_;
        return NotSentText();
    }
    QString result = CheckRow(record, maps_);
    // A row refused here enters neither count and stays unmarked, so the next import reads it
    // again once it has been corrected.
    if (!result.isEmpty())
        return result;
    // A row is sent only while its mark can be written and its cells stand as they were read: one saved
    // and left unmarked would be saved again by the next import of the workbook.
    WorkbookError error{.reason = "excel文件未打开"};
    // Without an open workbook the second test is skipped and the reason set above stands;
    // otherwise CanMark can supply its own.
    if (!marks_ || !marks_->CanMark(record.sheetRow, &error)) {
        unmarkable_ = error.reason;
        ++notSent_;
        return NotSentText();
    }
    result = SendRow(record);
    if (result != kOk)
        return result;
    // Counted before marking, since the counter has the row by now whether or not the mark
    // succeeds.
    ++saved_;
    return MarkRow(record);
}

QString TBatchRules::SendRow(AgreementModelInfo& record)
{
    QString result;
    // A deletion needs no stored template, duplicate check or upload, so it is sent at once.
    if (record.operation == "DEL") {
        SaveRow(TAgreeModel::kDelete, record, result);
        return result;
    }
    // Must precede the duplicate check, which compares the type, account, TA and product that are
    // loaded here.
    if (record.operation == "MOD" && !LoadExistingModel(record))
        return "没有查到模板编号:" + record.modelNo + "的数据，无法修改";
    if (QString duplicate = CheckActiveDuplicate(record); !IsBlank(duplicate))
        return duplicate;
    // Only a modification finds a file stored already.
    if (record.hasFile && !IsBlank(record.localFile))
        return "不允许对已上传文件进行修改";
    // The upload waits until the other reasons for refusal are ruled out, so that a row refused by
    // them leaves no file behind.
    if (!IsBlank(record.localFile)) {
        if (QString failure = UploadRowFile(record); !failure.isEmpty())
            return failure;
    }
    SaveRow(record.operation == "ADD" ? TAgreeModel::kAdd : TAgreeModel::kModify, record, result);
    return result;
}

QString TBatchRules::UploadRowFile(AgreementModelInfo& record)
{
    if (IsBlank(record.asName))
        return "AS名称不能为空";
    // Missing and empty files are told apart before anything is sent, so each gets its own
    // message.
    const QFileInfo file(RealPath(record.localFile));
    if (!file.isFile())
        return "本地模板对应的文件不存在";
    if (file.size() == 0)
        return "本地模板对应的文件大小为0,文件上传失败";
    TAgreeModel model(session_);
    if (!model.UploadFile(file.filePath(), record.asName, Trim(record.serverDir)))
        return "上传电子协议模板文件失败";
    // The model lives only in this method; the record carries the stored path and checksum on to
    // ModelOf.
    record.filePath = model.file_path;
    record.fileMd5 = model.file_md5;
    return {};
}

QString TBatchRules::CheckActiveDuplicate(const AgreementModelInfo& record)
{
    // Only active templates can collide, so a row that is not to be enabled passes, as do the
    // exempt types, which are known by their first character.
    if (exemptTypes_.contains(record.agreeType.left(1)) || record.activeFlag == "N")
        return {};
    const TAgreeModelQuery query{.agree_model_no = QString(),
                                 .acct_exch_type = record.acctExchType,
                                 .agree_type = record.agreeType,
                                 .prodta_no = record.taNo,
                                 .active_flag = '1',
                                 .prod_code = ProductSent(record.prodCode)};
    session_.InitBusiFields();
    WriteParams(session_, query, kDuplicateQueryParams);
    // A failed query is returned like a duplicate: the row is not saved while it is unknown
    // whether one exists.
    if (ExecAgreementFlow(session_, kQueryTemplates, false, false) != 0)
        return FailureText();

    for (const Row& row : session_.Answer()) {
        // A template being modified may be in the answer itself, so its own number is passed over.
        // Another number is a duplicate only if product, type, sub-type, account and TA all agree.
        // The sub-type has to be compared here because the query does not ask for it.
        if (Trim(row.Text("agree_model_no")) != Trim(record.modelNo) &&
            Trim(row.Text("prod_code")) == Trim(query.prod_code) &&
            Trim(row.Text("agree_type")).left(1) == Trim(record.agreeType).left(1) &&
            row.Text("agree_sub_type") == record.subType &&
            row.Text("acct_exch_type") == record.acctExchType &&
            Trim(row.Text("prodta_no")) == Trim(record.taNo))
            return "已启用相同类型模板，请检查后重试";
    }
    return {};
}

bool TBatchRules::LoadExistingModel(AgreementModelInfo& record)
{
    session_.InitBusiFields();
    WriteParams(session_, TAgreeModelQuery{.agree_model_no = record.modelNo}, kExistingQueryParams);
    // A failed query and an empty answer are not told apart; the caller reports both as a template
    // that was not found.
    if (ExecAgreementFlow(session_, kQueryTemplates, false, false) != 0 || session_.Answer().IsEmpty())
        return false;
    TAgreeModel existing(session_);
    ReadInto(existing, session_.Answer().First(), kExistingFields);
    record.agreeType = CharText(existing.agree_type);
    record.acctExchType = existing.acct_exch_type;
    record.taNo = existing.prodta_no;
    record.prodCode = existing.prod_code;
    // Lets SendRow refuse a new file for a template that has one already. Without a new file the
    // old path and checksum go back with the modification, so the template keeps its file.
    record.hasFile = !IsBlank(existing.file_path);
    record.filePath = existing.file_path;
    record.fileMd5 = existing.file_md5;
    // The template keeps its own store and sub-type unless the row gives others.
    if (IsBlank(record.localFile))
        record.asName = existing.as_name;
    if (IsBlank(record.subType))
        record.subType = existing.agree_sub_type;
    return true;
}

bool TBatchRules::SaveRow(int action, AgreementModelInfo& record, QString& result)
{
    result = kOk;
    ModelOf(session_, record).SetSaveParams(action);
    // A deletion may leave the type blank, which the template's character would send as a 0.
    session_.SetFieldValue("agree_type", record.agreeType);
    if (ExecAgreementFlow(session_, kMaintainTemplate, false, false) != 0) {
        // The counter's error number counts only if the channel itself worked and an answer came;
        // otherwise FailureText explains what happened.
        const bool unknown = session_.ChannelFailure().isEmpty() && !session_.Answer().IsEmpty() &&
                             session_.Answer().First().Text("error_no") == kNoSuchTemplate;
        result = unknown ? "没有找到模板编号：" + record.modelNo + "的电子协议模板" : FailureText();
        return false;
    }
    // The counter assigns the number of a new template, and the result list shows it from the
    // record.
    if (action == TAgreeModel::kAdd && !session_.Answer().IsEmpty())
        record.modelNo = session_.Answer().First().Text("agree_model_no");
    // Tells of the save on the counter; the cell in the workbook is written later by MarkRow.
    record.processed = kProcessed;
    return true;
}

QString TBatchRules::FailureText() const
{
    // Without an answer the counter's fields would be those of an earlier one.
    if (!session_.ChannelFailure().isEmpty() || session_.Answer().IsEmpty())
        return IsBlank(session_.ChannelFailure()) ? QString("柜台无应答") : session_.ChannelFailure();
    const Row error = session_.Answer().First();
    // A field that the answer lacks becomes an empty text, so a partial error row still gives a
    // message.
    const auto text = [&](const char* name) { return error.Has(name) ? error.Text(name) : QString(); };
    return "错  误  号:" + text("error_no") + " 错误路径:" + text("error_pathinfo") +
           " 错误信息:" + text("error_info");
}

QString TBatchRules::MarkRow(const AgreementModelInfo& record)
{
    WorkbookError error;
    if (marks_->Mark(record.sheetRow, &error))
        return kOk;
    // No later row is sent: none of them could be marked either.
    unmarkable_ = error.reason;
    // Makes StopText ask the operator to mark the saved row by hand before importing again.
    savedUnmarked_ = true;
    // Imported again as it stands, the row would be saved a second time.
    return "已保存，但excel中该行的数据处理未能标记为Y(" + error.reason +
           ")，请先将该行的数据处理改为Y，再重新导入";
}

QString TBatchRules::NotSentText() const
{
    return "excel中的数据处理已无法标记为Y(" + unmarkable_ + ")，该行未导入，请核对后重新导入";
}

// Empty when the import ran to its end. If the third of five valid rows is saved but cannot be
// marked, the text gives 3 saved and 2 not imported, because the third counts as saved.
QString TBatchRules::StopText() const
{
    if (unmarkable_.isEmpty())
        return {};
    const QString counts = "导入已停止：excel中的数据处理已无法标记为Y(" + unmarkable_ + ")。已保存" +
                           QString::number(saved_) + "行，未导入" + QString::number(notSent_) + "行";
    return counts + (savedUnmarked_ ? "；已保存但未标记的行，请先将其数据处理改为Y，再重新导入!"
                                    : "，请核对后重新导入!");
}

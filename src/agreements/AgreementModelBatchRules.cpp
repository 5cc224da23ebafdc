#include "agreements/AgreementModelBatchRules.h"

#include "agreements/ClsAgree.h"
#include "formats/Gbk.h"
#include "formats/Paths.h"
#include "formats/Text.h"
#include "host/AgreementFunc.h"

#include <QSet>

namespace batch {

const char* const kColumnNames[kColumnCount] = {
    "模板编号",     "模板标题", "版本号",       "电子协议类型", "账户交易类别",
    "TA名称",       "产品名称", "上传模板路径", "本地模板路径", "需要风险测评",
    "模板下载地址", "协议子类", "是否启用",     "操作类型",     "数据处理",
};

namespace {

constexpr const char* kUnreadable = "excel导入模板格式错误，请核对后重新导入!";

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

bool IsYesOrNo(const QString& flag)
{
    return flag == "Y" || flag == "N";
}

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
        const qsizetype size = value[at].isHighSurrogate() && at + 1 < value.size() ? 2 : 1;
        const QStringView character = QStringView(value).sliced(at, size);
        if (!FitsGbk(character))
            return name + "中有无法保存的字符" + character.toString();
        at += size;
    }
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
        if (sent.fromTemplateOnModify && record.operation == "MOD")
            continue;
        if (QString unfit = UnsendableValue(sent.column, sent.field, record.*sent.value); !unfit.isEmpty())
            return unfit;
    }
    return IsBlank(record.localFile) ? QString()
                                     : UnsendableValue(kServerDir, "file_path", StoredFilePath(record));
}

QString CheckAdd(const AgreementModelInfo& record, const CodeMaps& maps)
{
    const QString& type = record.agreeType;
    const bool withSubTypes = type == QString(agreement_template::kTypeWithSubTypes);
    const AccountKind kind = KindOfAccount(record.acctExchType);
    const bool hasTa = kind == AccountKind::FundCompany || kind == AccountKind::ProductTa;
    if (!IsBlank(record.note))
        return record.note;
    if (IsBlank(record.title))
        return "模板标题不能为空";
    if (IsBlank(type))
        return "电子协议类型不能为空";
    if (!maps.agreeTypes.ContainsKey(type))
        return "未找到电子协议类型" + type;
    if (withSubTypes && IsBlank(record.subType))
        return "电子协议子类不能为空";
    if (!withSubTypes && !IsBlank(record.subType))
        return "协议子类与协议类型不匹配" + record.subType;
    if (withSubTypes && !maps.subTypes.ContainsKey(record.subType))
        return "未找到电子协议子类" + record.subType;
    if (IsBlank(record.acctExchType))
        return "账户交易类别不能为空";
    if (!maps.acctExchTypes.ContainsKey(record.acctExchType))
        return "找不到对应的账户交易类别";
    if (!IsYesOrNo(record.riskFlag))
        return "是否需要测评字段数据有误请填写N或Y";
    if (!IsYesOrNo(record.activeFlag))
        return "是否启用字段数据有误请填写N或Y";
    if (!hasTa && !IsBlank(record.taNo))
        return "TA名称必须为空值";
    if (!hasTa && !IsBlank(record.prodCode))
        return "产品名称必须为空值";
    return UnfitValue(record);
}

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
    return UnfitValue(record);
}

/// Finds each column in the header row by its name in any letter case, as "ta名称".
bool FindColumns(Sheet& sheet)
{
    const QStringList header = sheet.cells.rows.value(0);
    for (int column = 0; column < kColumnCount; ++column) {
        const auto named = [&](const QString& name) {
            return name.compare(kColumnNames[column], Qt::CaseInsensitive) == 0;
        };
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

QString Sheet::Text(int row, Column column) const
{
    return Trim(cells.Text(row, columns[column]));
}

std::optional<Sheet> ReadSheet(const QString& path, QString& refusal)
{
    const std::optional<Workbook> workbook = ReadWorkbook(path);
    if (!workbook) {
        refusal = kUnreadable;
        return std::nullopt;
    }
    if (workbook->sheets.isEmpty()) {
        refusal = "该excel已损坏，无法导入!";
        return std::nullopt;
    }
    Sheet sheet{.cells = workbook->sheets.first()};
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
        if ((!processing.isEmpty() && processing != "N") || !IsOperation(operation))
            continue;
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

QString CheckRow(const AgreementModelInfo& record, const CodeMaps& maps)
{
    if (record.operation == "ADD")
        return CheckAdd(record, maps);
    if (record.operation == "MOD")
        return CheckModify(record);
    return CheckDelete(record);
}

} // namespace batch

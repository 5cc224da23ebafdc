/*
 * Checks the batch import's rules on plain records and sheets, with no form and no counter
 * involved. The first test hands records built in memory, together with a small set of codes, to
 * CheckRow and compares the text that comes back; an empty text means that the row passes. The
 * second writes a real workbook to a temporary folder and takes it through ReadWorkbook, ReadSheet
 * and ReadRows, to see which rows are kept and how their cells are cleaned up.
 */
#include "agreements/AgreementModelBatchRules.h"
#include "support/Testing.h"

#include <QTemporaryDir>

namespace {

using namespace batch;

// The cases below depend on what is absent here as much as on what is present: x, g, a1, z01 and
// F01 have no entry, so a row that uses one must be refused.
CodeMaps Maps()
{
    CodeMaps maps;
    for (const char* type : {"1", "3", "@", "G"})
        maps.agreeTypes.Put(type, "类型");
    for (const char* subType : {"01", "A1"})
        maps.subTypes.Put(subType, "子类");
    for (const char* account : {"Z01", "A01", "B01", "S01"})
        maps.acctExchTypes.Put(account, "类别");
    return maps;
}

// A record that passes by itself once title, type and account are good, so a case fails for
// nothing but the value it sets.
AgreementModelInfo Add(const QString& title, const QString& type, const QString& account)
{
    return {.title = title,
            .agreeType = type,
            .acctExchType = account,
            .serverDir = "/home/morvask/AgreeModel/",
            .riskFlag = "N",
            .activeFlag = "N",
            .operation = "ADD"};
}

// Takes the record by value, so the change is made to a copy; it reaches the fields for which Add
// has no parameter.
template <class Change>
AgreementModelInfo With(AgreementModelInfo record, Change change)
{
    change(record);
    return record;
}

TEST(TemplateBatchRules, ARowIsCheckedInTheOrderOfItsRulesWithoutTheCounter)
{
    // Cases that break two rules show the order. A note already on the row wins over its unknown
    // type x. Sub-type 02 is not among the codes either, yet type 1 reports a mismatch, while 09
    // under type @ is reported as not found. Widths count bytes: fifty Chinese characters take
    // exactly 100 and pass.
    const struct {
        AgreementModelInfo record;
        QString result;
    } cases[] = {
        {Add("协议", "1", "Z01"), ""},
        {With(Add("协议", "x", "Z01"), [](auto& r) { r.note = "列表时发现的问题"; }), "列表时发现的问题"},
        {Add(" ", "1", "Z01"), "模板标题不能为空"},
        {Add("协议", "", "Z01"), "电子协议类型不能为空"},
        {Add("协议", "x", "Z01"), "未找到电子协议类型x"},
        // the counter keeps codes of other letter case apart: the dictionary has no such code
        {Add("协议", "g", "Z01"), "未找到电子协议类型g"},
        {With(Add("协议", "@", "Z01"), [](auto& r) { r.subType = "a1"; }), "未找到电子协议子类a1"},
        {Add("协议", "1", "z01"), "找不到对应的账户交易类别"},
        {Add("协议", "@", "Z01"), "电子协议子类不能为空"},
        {With(Add("协议", "1", "Z01"), [](auto& r) { r.subType = "02"; }), "协议子类与协议类型不匹配02"},
        {With(Add("协议", "@", "Z01"), [](auto& r) { r.subType = "09"; }), "未找到电子协议子类09"},
        {Add("协议", "1", ""), "账户交易类别不能为空"},
        {Add("协议", "1", "F01"), "找不到对应的账户交易类别"},
        {With(Add("协议", "1", "Z01"), [](auto& r) { r.riskFlag = "是"; }),
         "是否需要测评字段数据有误请填写N或Y"},
        {With(Add("协议", "1", "Z01"), [](auto& r) { r.activeFlag = ""; }), "是否启用字段数据有误请填写N或Y"},
        {With(Add("协议", "1", "A01"), [](auto& r) { r.taNo = "01"; }), "TA名称必须为空值"},
        {With(Add("协议", "1", "A01"), [](auto& r) { r.prodCode = "510300"; }), "产品名称必须为空值"},
        {With(Add("协议", "1", "S01"), [](auto& r) { r.taNo = "YH1"; }), ""},
        {Add(QString(101, 'a'), "1", "Z01"), "模板标题长度超过100字节"},
        {Add(QString(50, u'满'), "1", "Z01"), ""},
        {Add("表情😀", "1", "Z01"), "模板标题中有无法保存的字符😀"},
        {With(Add("协议", "1", "Z01"),
              [](auto& r) {
                  // The folder's 240 bytes and the five of the file name make 245, still below
                  // 255, so the refusal shows that the rule counts more of the stored path than
                  // these two.
                  r.localFile = "a.doc";
                  r.serverDir = QString(240, 'd');
              }),
         "上传模板路径长度超过255字节"},
        {{.riskFlag = "N", .activeFlag = "N", .operation = "MOD"}, "模板编号为空，修改失败"},
        {{.modelNo = "2026120600000010", .riskFlag = "Y", .activeFlag = "?", .operation = "MOD"},
         "是否启用字段数据有误请填写N或Y"},
        // a modification sends the template's own kind, whatever the row holds
        {{.modelNo = "2026120600000010",
          .agreeType = "很长的类型",
          .acctExchType = "?",
          .riskFlag = "N",
          .activeFlag = "N",
          .operation = "MOD"},
         ""},
        {{.modelNo = "20261206000000101", .riskFlag = "N", .activeFlag = "N", .operation = "MOD"},
         "模板编号长度超过16字节"},
        {{.operation = "DEL"}, "模板编号为空，删除失败"},
        {{.modelNo = "2026120600000010", .title = "删😀", .operation = "DEL"}, "模板标题中有无法保存的字符😀"},
    };
    const CodeMaps maps = Maps();
    for (const auto& c : cases)
        EXPECT_EQ(CheckRow(c.record, maps), c.result)
            << c.record.operation.toStdString() << " " << c.record.title.toStdString();
}

// Five rows go in and three come out: the second is already marked Y and the fourth names no known
// operation, while a blank or lower-case n counts as not yet processed.
TEST(TemplateBatchRules, TheRowsStillToBeProcessedAreRead)
{
    QStringList header;
    for (const char* name : kColumnNames)
        header += name;
    header.swapItemsAt(0, 14); // the columns may stand in any order
    const auto row = [&](const QString& operation, const QString& title, const QString& processing) {
        QStringList cells(header.size());
        cells[header.indexOf("操作类型")] = operation;
        cells[header.indexOf("模板标题")] = title;
        cells[header.indexOf("数据处理")] = processing;
        cells[header.indexOf("需要风险测评")] = "y ";
        return cells;
    };
    const WorkbookSheet cells{.name = "模板",
                              .rows = {header, row("add", " 甲 ", "N"), row("MOD", "乙", "Y"),
                                       row("DEL", "丙", " "), row("UPDATE", "丁", "N"),
                                       row("Del", "戊", "n")}};
    QTemporaryDir folder;
    ASSERT_TRUE(WriteNewWorkbook(folder.filePath("batch.xls"), cells, {}));
    QString refusal;
    const std::optional<Sheet> sheet = ReadSheet(*ReadWorkbook(folder.filePath("batch.xls")), refusal);
    ASSERT_TRUE(sheet) << refusal.toStdString();

    // The second argument fills what the sheet leaves open: the row's upload path is blank, so the
    // record gets this folder.
    const std::vector<AgreementModelInfo> rows = ReadRows(*sheet, {.asName = "svr", .folder = "/默认/"});
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].title, "甲");
    EXPECT_EQ(rows[0].operation, "ADD");
    EXPECT_EQ(rows[0].riskFlag, "Y");
    EXPECT_EQ(rows[0].asName, "svr");
    EXPECT_EQ(rows[0].serverDir, "/默认/");
    // sheetRow counts the header as 0 and skipped rows too, so the last record has index 2 here
    // but sheet row 5.
    EXPECT_EQ(rows[0].sheetRow, 1);
    EXPECT_EQ(rows[1].title, "丙");
    EXPECT_EQ(rows[2].sheetRow, 5);
}

} // namespace

/*
 * Drives the batch import through the form as a clerk would and compares what the result list
 * shows, what is sent to the counter, what the counter stores and how the workbook is marked. The
 * fixture writes the workbook with one Python library and reads it back with another, so the
 * module's own reader is not the sole judge of its own writing. Answers to the boxes are queued
 * with Expect before the button is pressed, because the boxes come up while Press is still
 * running. Tests that need an exact moment hook in through the counter's Delay, which runs code
 * while a request waits for its answer, or through the disk sync of WorkbookMarks, which runs code
 * as a mark is written out.
 */
#include "agreements/ClsAgree.h"
#include "data/ClsProdArg.h"
#include "data/THashMaps.h"
#include "formats/Text.h"
#include "formats/Workbook.h"
#include "support/Records.h"
#include "support/TemplateDesk.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

// Function numbers of the requests: additions, changes and deletions all go out under the first,
// searches under the second. Counting the first kind tells how many rows were really sent.
constexpr int kMaintain = 148200;
constexpr int kQuery = 148201;
constexpr const char* kWithFile = demo::kProductTemplate;
constexpr const char* kWithoutFile = demo::kTrustTemplate;
constexpr const char* kInactive = demo::kInactiveTemplate;
// The text by which the clerk knows the result window. It comes up even after a refused workbook,
// so each path has to expect it and close it.
constexpr const char* kImporting = "电子协议批量导入";

// The result list's columns.
constexpr int kOperation = 0;
// The list is not laid out like kHeader: the operation is column 0 here but index 13 there, so an
// index of one must not be used for the other.
constexpr int kNumber = 1;
constexpr int kTaName = 6;
constexpr int kProduct = 7;
constexpr int kProcessing = 14;
constexpr int kNote = 15;

// Marks are looked up by position in this list, so it has to match the order in which the workbook
// was written. The mark's column is the last, which lets mid(0, 14) remove exactly that one.
const QStringList kHeader = {"模板编号",     "模板标题", "版本号",       "电子协议类型", "账户交易类别",
                             "TA名称",       "产品名称", "上传模板路径", "本地模板路径", "需要风险测评",
                             "模板下载地址", "协议子类", "是否启用",     "操作类型",     "数据处理"};

/// A row of the workbook, by column name; the others stay empty.
using SheetRow = QMap<QString, QString>;

// Each test gets a fresh fixture with the template form opened. The clerk, the counter, the
// desktop and the local folder are inherited from the base.
class TemplateBatch : public TemplateDeskTest {
protected:
    TemplateBatch() { Desk::Open("FrmAgreeModel"); }
    // The hook is static and the lambdas given to it refer to a test's local variables, so it must
    // not outlive the test.
    ~TemplateBatch() override { WorkbookMarks::SetDiskSync({}); }

    /// Writes the workbook with xlwt: the header, then the rows, all as text cells.
    void WriteWorkbook(const QList<SheetRow>& rows, const QStringList& header = kHeader)
    {
        QJsonArray cells{QJsonArray::fromStringList(header)};
        // Cells are taken by the header's names. A key that the header does not have is dropped
        // without a word, so a row must spell its keys as the header does.
        for (const SheetRow& row : rows) {
            QStringList line;
            for (const QString& column : header)
                line.append(row.value(column));
            cells.append(QJsonArray::fromStringList(line));
        }
        // The rows travel as JSON in an argument, header first, so the index in the loop is the
        // row of the sheet. An empty text writes no cell at all, which is how a test gets a truly
        // empty cell instead of one with blank text.
        RunPython(R"(
import json, sys, xlwt
book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('模板')
for r, row in enumerate(json.loads(sys.argv[2])):
    for c, text in enumerate(row):
        if text:
            sheet.write(r, c, text)
book.save(sys.argv[1])
)",
                  {workbook, QString::fromUtf8(QJsonDocument(cells).toJson(QJsonDocument::Compact))});
    }

    /// The cells of the first sheet, as xlrd reads them.
    QList<QStringList> ReadBack(const QString& path)
    {
        // An empty cell comes back as an empty string, not as a gap, so each row has the full
        // width. json.dumps escapes what is beyond ASCII, so the text survives whatever encoding
        // Python's output has.
        const QString json = RunPython(R"(
import json, sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
print(json.dumps([[str(sheet.cell_value(r, c)) for c in range(sheet.ncols)] for r in range(sheet.nrows)]))
)",
                                       {path});
        QList<QStringList> rows;
        for (const QJsonValue& row : QJsonDocument::fromJson(json.toUtf8()).array()) {
            QStringList cells;
            for (const QJsonValue& cell : row.toArray())
                cells.append(cell.toString());
            rows.append(cells);
        }
        return rows;
    }

    /// The marks as this module reads them, from a path that may name an open descriptor.
    static QStringList MarksIn(const QString& path)
    {
        QStringList marks;
        const std::optional<Workbook> read = ReadWorkbook(path);
        // A file that cannot be read gives no rows and therefore an empty list of marks, which
        // then differs from the expected one instead of crashing the test.
        const QList<QStringList> rows = read ? read->sheets.value(0).rows : QList<QStringList>();
        for (int i = 1; i < rows.size(); ++i)
            marks.append(rows[i].value(kHeader.indexOf("数据处理")));
        return marks;
    }

    // The marks as xlrd sees them, one for each row below the header, including rows that the
    // import passes over. That is why the list can be longer than the import's results.
    QStringList Marks()
    {
        QStringList marks;
        const QList<QStringList> rows = ReadBack(workbook);
        for (int i = 1; i < rows.size(); ++i)
            marks.append(rows[i].value(kHeader.indexOf("数据处理")));
        return marks;
    }

    /// Imports the workbook and gives the result list; a box with this text ends an import that stopped.
    QList<QStringList> Import(const QString& stopped = {})
    {
        QList<QStringList> results;
        // Expectations are queued in the order in which the boxes appear: the file dialog, then
        // the box of a stopped import if one is due, then the result window.
        clerk.Expect("打开").ChooseFile(workbook);
        if (!stopped.isEmpty())
            clerk.Expect(stopped).Then([&] { clerk.Screenshot("stopped"); }).Dismiss();
        clerk.Expect(kImporting)
            .Then([&] {
                // The list has to be read here, while its window is still open; by the time Press
                // returns, the window has been closed.
                results = clerk.Rows("hlvModel");
                clerk.Screenshot("results");
            })
            .Press("hbb_close");
        clerk.Press("hbb_batch");
        return results;
    }

    /// Opens the result list's menu and chooses its last item, "导出excel".
    void ExportFromMenu()
    {
        // Queued before the event is sent, because the open menu holds up sendEvent until an item
        // is chosen. With nothing selected, the Up key wraps round to the last item.
        QTimer::singleShot(0, [] {
            QWidget* menu = QApplication::activePopupWidget();
            ASSERT_NE(menu, nullptr);
            QTest::keyClick(menu, Qt::Key_Up);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // A tree widget receives its mouse and menu events through its viewport, so the event goes
        // there and not to the list itself.
        QWidget* list = clerk.Find<QTreeWidget>("hlvModel")->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, {5, 5}, list->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(list, &event);
    }

    // The base class is built first, so local is ready when this path is formed. Tests may point
    // it at another file before they import.
    QString workbook = local.filePath("批量.xls");
};

// Fills each cell that an addition needs in order to pass. TA and product stay empty unless given,
// as some account kinds demand them and others, such as A01, forbid them.
SheetRow Add(const QString& title, const QString& type, const QString& account, const QString& ta = {},
             const QString& product = {})
{
    return {{"操作类型", "ADD"}, {"模板标题", title},   {"电子协议类型", type}, {"账户交易类别", account},
            {"TA名称", ta},      {"产品名称", product}, {"需要风险测评", "N"},  {"是否启用", "N"},
            {"版本号", "1"},     {"数据处理", "N"}};
}

// The value replaces whatever Add put into that column; the row is a copy, so calls can be nested
// to change several cells.
SheetRow With(SheetRow row, const QString& column, const QString& value)
{
    row[column] = value;
    return row;
}

TEST_F(TemplateBatch, EachRowIsCheckedAndOnlyThoseThatPassAreSaved)
{
    struct Case {
        SheetRow row;
        QString note;
    };
    // The cases mix refusals from the row's own values with those that need the counter's TAs and
    // products. The case of a TA's code counts: yh1 is not found, though YH1 passes with the same
    // account kind. One row, at index 11, is good, and it stands among bad ones to show that a
    // refusal does not end the import.
    const Case cases[] = {
        {Add("分类协议甲", "@", "Z01"), "电子协议子类不能为空"},
        {With(Add("产品协议乙", "1", "Z01"), "协议子类", "02"), "协议子类与协议类型不匹配02"},
        {Add("未知类型", "x", "Z01"), "未找到电子协议类型x"},
        {Add("期货协议", "1", "F01"), "找不到对应的账户交易类别"},
        {Add("A股协议", "2", "A01", "01"), "TA名称必须为空值"},
        {Add("A股协议二", "2", "A01", {}, "510300"), "产品名称必须为空值"},
        {Add("基金协议", "1", "B01", "02", "默认"), "账户交易类别与TA名称不匹配"},
        {Add("理财协议", "1", "C01", "ZZ9"), "交易类别:C01下找不到对应的TA名称"},
        {Add("理财协议二", "1", "C01", "CS1", "CS9999"),
         "交易类别:C01(证券理财)中TA名称:CS1(澜石资管)下没有找到对应的产品名称"},
        {With(Add("测评协议", "1", "Z01"), "需要风险测评", "是"), "是否需要测评字段数据有误请填写N或Y"},
        {With(Add("本地文件", "1", "Z01"), "本地模板路径", "/no/such/file.doc"), "本地模板对应的文件不存在"},
        {Add("银行理财协议", "1", "S01", "YH1", "YH0002"), "OK"},
        {Add("", "1", "Z01"), "模板标题不能为空"},
        {Add("  ", "3", "Z01"), "模板标题不能为空"}, // blank titles are no duplicates of each other
        {Add("理财协议三", "1", "S01", "yh1", "默认"), "交易类别:S01下找不到对应的TA名称"},
    };
    QList<SheetRow> rows;
    for (const Case& c : cases)
        rows.append(c.row);
    // Its operation is unknown, so it is missing from the results but still has a mark cell, which
    // accounts for the one extra entry in marks below.
    rows.append(With(Add("不是操作", "1", "Z01"), "操作类型", "UPDATE"));
    WriteWorkbook(rows);

    const QList<QStringList> results = Import();
    ASSERT_THAT(results, SizeIs(std::size(cases)));
    for (int i = 0; i < results.size(); ++i)
        EXPECT_EQ(Trim(results[i].value(kNote)), cases[i].note) << i;

    // A saved row is shown with the names found for its codes and with its new mark, not with the
    // bare text of the workbook.
    const QStringList& saved = results[11];
    EXPECT_EQ(saved.value(kOperation), "新增");
    EXPECT_EQ(saved.value(kTaName), "YH1  青川理财");
    EXPECT_EQ(saved.value(kProduct), "YH0002  青川月月享");
    EXPECT_EQ(saved.value(kProcessing), "Y 是");
    const QString number = saved.value(kNumber);
    EXPECT_EQ(Stored(number, "bull_title"), "银行理财协议");
    EXPECT_EQ(Stored(number, "file_path"), "");
    EXPECT_THAT(counter.Requests(kMaintain), SizeIs(1));

    QStringList marks(std::size(cases) + 1, "N");
    marks[11] = "Y";
    EXPECT_EQ(Marks(), marks);
}

// Values that are too wide or cannot be encoded must be refused, not shortened: a shortened title
// could equal another one, and a shortened number could hit somebody else's template.
TEST_F(TemplateBatch, ARowWithAValueThatItsFieldCannotHoldIsNotSaved)
{
    const QString latin(150, 'a');
    // The file has to exist, or the row would be refused for its missing local file and the length
    // of the upload path would not show.
    const QString file = local.File("协议.doc", "协议正文");
    struct Case {
        SheetRow row;
        QString note;
    };
    // Chinese characters take two bytes each: 改名为 and 49 more make 52 characters, or 104 bytes,
    // and are refused, while fifty make exactly 100 and pass. The number with a 9 added has 17
    // bytes; its first 16 are those of an existing template.
    const Case cases[] = {
        {Add(latin, "1", "Z01"), "模板标题长度超过100字节"},
        // the same first hundred bytes: cut to its width, it would be stored as the title above
        {Add(latin.left(100) + "b", "1", "Z01"), "模板标题长度超过100字节"},
        {Add("表情😀协议", "1", "Z01"), "模板标题中有无法保存的字符😀"},
        {With(Add("版本过长", "1", "Z01"), "版本号", "12345"), "版本号长度超过4字节"},
        {With(Add("地址过长", "1", "Z01"), "模板下载地址", QString(65, 'h')), "模板下载地址长度超过64字节"},
        {With(With(Add("路径过长", "1", "Z01"), "本地模板路径", file), "上传模板路径",
              "/" + QString(240, 'd')),
         "上传模板路径长度超过255字节"},
        {{{"操作类型", "MOD"},
          {"模板编号", kWithoutFile + QString("9")},
          {"模板标题", "编号过长"},
          {"需要风险测评", "N"},
          {"是否启用", "N"}},
         "模板编号长度超过16字节"},
        {{{"操作类型", "MOD"},
          {"模板编号", kWithoutFile},
          {"模板标题", "改名为" + QString(49, u'长')},
          {"需要风险测评", "N"},
          {"是否启用", "N"}},
         "模板标题长度超过100字节"},
        {{{"操作类型", "DEL"}, {"模板编号", kInactive}, {"模板标题", "删除😀"}},
         "模板标题中有无法保存的字符😀"},
        {Add(QString(50, u'满'), "1", "Z01"), "OK"}, // exactly its width
    };
    QList<SheetRow> rows;
    for (const Case& c : cases)
        rows.append(c.row);
    WriteWorkbook(rows);
    // Read before the import, so that the comparison at the end shows the template untouched by
    // the two rows that aim at it.
    const QString title = Stored(kWithoutFile, "bull_title");

    const QList<QStringList> results = Import();
    ASSERT_THAT(results, SizeIs(std::size(cases)));
    for (int i = 0; i < results.size(); ++i)
        EXPECT_EQ(Trim(results[i].value(kNote)), cases[i].note) << i;
    EXPECT_THAT(counter.Requests(kMaintain), SizeIs(1));
    EXPECT_EQ(Stored(results.last().value(kNumber), "bull_title"), QString(50, u'满'));
    // A number cut to its width would have found this template.
    EXPECT_EQ(Stored(kWithoutFile, "bull_title"), title);
    EXPECT_EQ(Stored(kInactive, "agree_model_no"), kInactive);
    // A refused row keeps the cell it had. The rows made by Add hold N, while the three at 6 to 8
    // were written without that cell and stay empty.
    QStringList marks(std::size(cases), "N");
    marks[6] = marks[7] = marks[8] = "";
    marks.last() = "Y";
    EXPECT_EQ(Marks(), marks);
}

// Blanks around a value must not matter, in flags, paths and marks alike, and a bar inside a title
// must not be taken for a separator on the way to the list or the counter.
TEST_F(TemplateBatch, CellsAreTrimmedAndAValueKeepsItsBar)
{
    const QString file = local.File("协议.txt", "协议正文");
    WriteWorkbook({
        With(With(With(Add(" 甲|乙协议 ", "o", "Z01"), "需要风险测评", "Y "), "是否启用", " y"),
             "本地模板路径", file + " "),
        With(With(Add("已处理的协议", "3", "Z01"), "数据处理", "Y"), "需要风险测评", "坏"),
        With(Add("空白处理", "1", "G01"), "数据处理", "  "),
    });
    const QList<QStringList> results = Import();
    // The middle row is already marked Y, so it is passed over before its bad risk flag is looked
    // at. The mark made of two blanks counts as not processed.
    ASSERT_THAT(results, SizeIs(2));
    EXPECT_EQ(results[0].value(2), "甲|乙协议");
    EXPECT_EQ(Trim(results[0].value(kNote)), "OK");
    const QString number = results[0].value(kNumber);
    EXPECT_EQ(Stored(number, "bull_title"), "甲|乙协议");
    EXPECT_EQ(Stored(number, "need_risk_flag"), "1");
    EXPECT_EQ(Stored(number, "active_flag"), "1");
    // The path in the cell ends in a blank; a matching checksum means that the file was found by
    // its trimmed path and was sent.
    EXPECT_EQ(Stored(number, "file_md5"), TAgreeModel::GetLocalFileMd5(file));
    EXPECT_EQ(Trim(results[1].value(kNote)), "OK");
    EXPECT_EQ(Marks(), QStringList({"Y", "Y", "Y"}));
}

// A fault of the workbook as a whole is reported once, in a box, and stops the import before any
// row is sent, even rows that are good in themselves.
TEST_F(TemplateBatch, AWorkbookThatCannotBeImportedSendsNothing)
{
    struct Case {
        std::function<void()> write;
        QString message;
    };
    // Titles are compared without regard to letter case, and a row already marked Y still counts
    // as a duplicate. The third case lacks the column for the marks, the fourth is not a workbook
    // at all.
    const Case cases[] = {
        {[&] {
             WriteWorkbook({Add("同名", "1", "Z01"), With(Add("同名", "3", "Z01"), "数据处理", "Y")});
         },
         "excel文件中存在同一个模板，请核对后重新导入!"},
        {[&] {
             WriteWorkbook({Add("ETF约定书", "1", "Z01"), Add("etf约定书", "3", "Z01")});
         },
         "excel文件中存在同一个模板，请核对后重新导入!"},
        {[&] { WriteWorkbook({Add("缺列", "1", "Z01")}, kHeader.mid(0, 14)); },
         "excel导入模板格式错误，请核对后重新导入!"},
        {[&] { WriteFile(workbook, QByteArray("这不是工作簿").repeated(100)); },
         "excel导入模板格式错误，请核对后重新导入!"},
    };
    for (const Case& c : cases) {
        c.write();
        clerk.Expect("打开").ChooseFile(workbook);
        clerk.Expect(c.message).Dismiss();
        clerk.Expect(kImporting)
            .Then([&] { EXPECT_THAT(clerk.Rows("hlvModel"), IsEmpty()); })
            .Press("hbb_close");
        // Forgets what earlier steps sent, so the check after the press concerns this workbook
        // alone.
        counter.ForgetRequests();
        clerk.Press("hbb_batch");
        EXPECT_THAT(counter.Requests(kMaintain), IsEmpty()) << c.message;
    }
}

TEST_F(TemplateBatch, AColumnIsKnownByItsNameInAnyLetterCase)
{
    QStringList header = kHeader;
    header[header.indexOf("TA名称")] = "ta名称";
    // With adds a second key beside the empty one from Add. The header has just the lower-case
    // spelling, so YH1 is what gets written.
    WriteWorkbook({With(Add("银行理财协议", "1", "S01", {}, "YH0002"), "ta名称", "YH1")}, header);
    const QList<QStringList> results = Import();
    ASSERT_THAT(results, SizeIs(1));
    EXPECT_EQ(Trim(results[0].value(kNote)), "OK");
    EXPECT_EQ(Stored(results[0].value(kNumber), "prodta_no"), "YH1");
}

// Four rows cover a change that works, a change refused because the template already has a file, a
// deletion of an unknown number and a deletion that works.
TEST_F(TemplateBatch, ModifyAndDeleteWorkOnTheCountersTemplate)
{
    // Gives the template a store and a sub-type that the workbook does not mention. If they are
    // still there after the change, the import took them from the counter and did not overwrite
    // them with defaults or blanks.
    counter.Sql("UPDATE agree_models SET as_name = 'svr2', agree_sub_type = '03' WHERE agree_model_no = :n",
                {{"n", kWithoutFile}});
    const QString file = local.File("新.doc", "新正文");
    WriteWorkbook({
        {{"操作类型", "mod"},
         {"模板编号", kWithoutFile},
         {"模板标题", "改名的信托协议"},
         {"电子协议类型", "G"},
         {"账户交易类别", "Z01"},
         {"需要风险测评", "N"},
         {"是否启用", "Y"}},
        {{"操作类型", "MOD"},
         {"模板编号", kWithFile},
         {"模板标题", "换文件"},
         {"本地模板路径", file},
         {"需要风险测评", "N"},
         {"是否启用", "Y"}},
        {{"操作类型", "DEL"}, {"模板编号", "2026999900000000"}},
        {{"操作类型", "DEL"}, {"模板编号", kInactive}},
    });
    const QList<QStringList> results = Import();
    ASSERT_THAT(results, SizeIs(4));
    EXPECT_EQ(Trim(results[0].value(kNote)), "OK");
    EXPECT_EQ(Trim(results[1].value(kNote)), "不允许对已上传文件进行修改");
    EXPECT_EQ(Trim(results[2].value(kNote)), "没有找到模板编号：2026999900000000的电子协议模板");
    EXPECT_EQ(Trim(results[3].value(kNote)), "OK");

    // The workbook's kind of template gives way to the template's own, and so do its store and sub-type.
    EXPECT_EQ(Stored(kWithoutFile, "bull_title"), "改名的信托协议");
    EXPECT_EQ(Stored(kWithoutFile, "agree_type"), "2");
    EXPECT_EQ(Stored(kWithoutFile, "acct_exch_type"), "D01");
    EXPECT_EQ(Stored(kWithoutFile, "prodta_no"), "XT1");
    EXPECT_EQ(Stored(kWithoutFile, "as_name"), "svr2");
    EXPECT_EQ(Stored(kWithoutFile, "agree_sub_type"), "03");
    EXPECT_EQ(Stored(kInactive, "agree_model_no"), "");
    // The two refused rows had no mark to begin with and get none, so they are picked up again by
    // the next import.
    EXPECT_EQ(Marks(), QStringList({"Y", "", "", "Y"}));
}

// Pins the exact fields of each request. A name followed by an equals sign was sent, perhaps with
// an empty value; a bare name was left unset, which is a different thing in a search.
TEST_F(TemplateBatch, EachRequestOfARowCarriesItsValuesAndLeavesTheOthersUnset)
{
    WriteWorkbook({
        With(With(With(Add("新协议", "1", "S01", "YH1", "默认"), "需要风险测评", "Y"), "是否启用", "Y"),
             "模板下载地址", "http://x"),
        {{"操作类型", "MOD"},
         {"模板编号", kWithoutFile},
         {"模板标题", "改名"},
         {"版本号", "2"},
         {"需要风险测评", "N"},
         {"是否启用", "Y"}},
        {{"操作类型", "DEL"}, {"模板编号", kInactive}},
    });
    clerk.Expect("打开").ChooseFile(workbook);
    clerk.Expect(kImporting).Press("hbb_close");
    // Opening the form may already have sent requests; without this they would stand at the head
    // of the list.
    counter.ForgetRequests();
    clerk.Press("hbb_batch");

    QStringList bodies;
    for (const SentRequest& request : counter.Requests()) {
        if (request.functionNo == kMaintain || request.functionNo == kQuery)
            bodies.append(
                request.Values(request.functionNo == kMaintain ? kTemplateFields : kTemplateQueryFields));
    }
    bodies.removeLast(); // the form's search afterwards
    const QString modified = kWithoutFile;
    const QString deleted = kInactive;
    // The addition makes two requests, the change three and the deletion one. The rows that are
    // added and changed are both active, so a search for an active template of the same kind goes
    // ahead of their save. The product 默认 is sent as a single blank, not as an empty value.
    EXPECT_THAT(bodies, ElementsAre(
                            // the active duplicate, then the new template
                            "agree_model_no=, acct_exch_type=S01, active_flag=1, agree_type=1, "
                            "prodta_no=YH1, prod_code= , action_in=0, agree_sub_type",
                            "action_in=1, bull_title=新协议, acct_exch_type=S01, prodta_no=YH1, "
                            "active_flag=1, version=1, file_path=, as_name=filesvr, agree_type=1, "
                            "file_md5=, need_risk_flag=1, agree_model_no=, prod_code= , "
                            "home_page=http://x, agree_sub_type=",
                            // the template as it stands, the active duplicate, the change
                            "agree_model_no=" + modified +
                                ", acct_exch_type, active_flag, agree_type, prodta_no, prod_code, "
                                "action_in=0, agree_sub_type",
                            "agree_model_no=, acct_exch_type=D01, active_flag=1, agree_type=2, "
                            "prodta_no=XT1, prod_code=XT0001, action_in=0, agree_sub_type",
                            "action_in=2, bull_title=改名, acct_exch_type=D01, prodta_no=XT1, "
                            "active_flag=1, version=2, file_path=, as_name=filesvr, agree_type=2, "
                            "file_md5=, need_risk_flag=0, agree_model_no=" +
                                modified + ", prod_code=XT0001, home_page=, agree_sub_type=",
                            // a deletion sends the row's blank cells as they stand
                            "action_in=3, bull_title=, acct_exch_type=, prodta_no=, active_flag=0, "
                            "version=, file_path=, as_name=filesvr, agree_type=, file_md5=, "
                            "need_risk_flag=0, agree_model_no=" +
                                deleted + ", prod_code=, home_page=, agree_sub_type="));
}

// Both rows name the same template. The first is refused for its risk flag and the second deletes
// it, so the mark must be placed by the row of the sheet; a search by number would mark the wrong
// one. Their titles are blank, which does not make them duplicates.
TEST_F(TemplateBatch, TheRowThatSucceededIsMarkedEvenWhenAnotherHasItsKey)
{
    WriteWorkbook({
        {{"操作类型", "MOD"}, {"模板编号", kInactive}, {"需要风险测评", "坏"}, {"是否启用", "N"}},
        {{"操作类型", "DEL"}, {"模板编号", kInactive}},
    });
    const QList<QStringList> results = Import();
    EXPECT_EQ(Trim(results[1].value(kNote)), "OK");
    EXPECT_EQ(Marks(), QStringList({"", "Y"}));
}

// If the program died between two rows, a saved row without its mark would be sent again by the
// next import. The test therefore looks at the file at each query, the first request that a row
// makes.
TEST_F(TemplateBatch, EachSavedRowIsMarkedInTheWorkbookBeforeTheNextIsSent)
{
    // Each row first queries the template, then saves it.
    QList<SheetRow> rows;
    for (int i = 0; i < 6; ++i)
        rows.append({{"操作类型", "MOD"},
                     {"模板编号", kInactive},
                     {"模板标题", QString("逐行约定书%1").arg(i)},
                     {"需要风险测评", "N"},
                     {"是否启用", "N"},
                     {"数据处理", i == 2 ? "" : "N"}}); // an empty cell is marked as well
    // This row fails its own check, so it makes no query. Five rows with a query and the form's
    // search at the end give the six snapshots expected below.
    rows[4]["需要风险测评"] = "坏";
    WriteWorkbook(rows);
    // What the workbook on disk shows whenever a template is queried, and what had been written of it when
    // its data was last put on disk.
    QList<QStringList> shown;
    QList<QStringList> synced;
    // Starts with the marks as written, because the first query comes before any row has been
    // saved or synced.
    QStringList lastSynced = Marks();
    // Reading through the descriptor's entry in /proc shows the very file that is being synced,
    // whichever name it has at that moment. The hook still does the real sync and reports its
    // result, so the import goes on as usual.
    WorkbookMarks::SetDiskSync([&](int descriptor) {
        lastSynced = MarksIn("/proc/self/fd/" + QString::number(descriptor));
        return ::fdatasync(descriptor) == 0;
    });
    // The two callbacks take turns: each takes its snapshot or does nothing, then sets up the
    // other for the next request. They hold each other by reference, so both must live until the
    // import is over.
    std::function<void()> querying;
    std::function<void()> saving = [&] { counter.Delay(kQuery, querying); };
    querying = [&] {
        shown.append(Marks());
        synced.append(lastSynced);
        counter.Delay(kMaintain, saving);
    };
    counter.Delay(kQuery, querying);

    Import();
    // Each line is the file just before the next request. The third cell starts empty and becomes
    // Y like the others; the fifth row stays N because it was refused.
    EXPECT_EQ(shown, QList<QStringList>({{"N", "N", "", "N", "N", "N"},
                                         {"Y", "N", "", "N", "N", "N"},
                                         {"Y", "Y", "", "N", "N", "N"},
                                         {"Y", "Y", "Y", "N", "N", "N"},
                                         {"Y", "Y", "Y", "Y", "N", "N"},
                                         {"Y", "Y", "Y", "Y", "N", "Y"}})) // the form's search afterwards
        << "the workbook on disk at each query of a row";
    EXPECT_EQ(synced, shown) << "a row was sent before the mark of the row before it was put on disk";
    // Index 5 is the fifth row below the header, the refused one: writing marks around it must
    // leave its other cells alone.
    EXPECT_EQ(ReadBack(workbook)[5].value(kHeader.indexOf("需要风险测评")), "坏");
}

// A workbook saved by another office program differs in its inner layout from one made by xlwt,
// and its marks must still be written in place without harm to other cells.
TEST_F(TemplateBatch, AWorkbookThatLibreOfficeWroteIsImportedAndMarked)
{
    WriteWorkbook({Add("办公软件协议甲", "1", "Z01"), With(Add("办公软件协议乙", "3", "Z01"), "数据处理", ""),
                   Add("办公软件协议丙", "x", "Z01")});
    // A profile of its own keeps the conversion apart from a running LibreOffice and from the
    // user's settings.
    const QTemporaryDir profile;
    const QTemporaryDir converted;
    RunProgram("soffice",
               {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless",
                "--convert-to", "xls:MS Excel 97", "--outdir", converted.path(), workbook});
    // QFile::copy does not overwrite, so the first workbook has to go before the converted one can
    // take its name.
    QFile::remove(workbook);
    ASSERT_TRUE(QFile::copy(QDir(converted.path()).filePath(QFileInfo(workbook).fileName()), workbook));

    const QList<QStringList> results = Import();
    ASSERT_THAT(results, SizeIs(3));
    EXPECT_EQ(Trim(results[0].value(kNote)), "OK");
    EXPECT_EQ(Trim(results[1].value(kNote)), "OK");
    EXPECT_EQ(Trim(results[2].value(kNote)), "未找到电子协议类型x");
    EXPECT_EQ(Marks(), QStringList({"Y", "Y", "N"}));
    EXPECT_EQ(ReadBack(workbook)[3].value(kHeader.indexOf("模板标题")), "办公软件协议丙");
}

TEST_F(TemplateBatch, AFailedSendIsNotedWithItsOwnText)
{
    WriteWorkbook({Add("甲协议", "1", "Z01"), Add("乙协议", "3", "Z01")});
    // The fault hits the first save; the second row must still be sent and succeed. The first
    // keeps its N, so a later import can try it again.
    counter.Fail(kMaintain, Fault::Unanswered);
    clerk.Whenever("数据包").Dismiss();
    const QList<QStringList> results = Import();
    ASSERT_THAT(results, SizeIs(2));
    EXPECT_THAT(results[0].value(kNote), HasText("线路故障演练"));
    EXPECT_EQ(Trim(results[1].value(kNote)), "OK");
    EXPECT_EQ(Marks(), QStringList({"N", "Y"}));
}

TEST_F(TemplateBatch, AFailureOfTheSearchAfterwardsIsReported)
{
    WriteWorkbook({Add("甲协议", "1", "Z01")});
    clerk.Expect("打开").ChooseFile(workbook);
    clerk.Expect(kImporting)
        .Then([&] {
            // Done while the result window is open, after the row is saved and before the form
            // searches again, so that the bad date upsets just that search. The import itself has
            // succeeded, as the single save request shows.
            counter.Sql("UPDATE agree_models SET update_date = '无日期' WHERE agree_model_no = :n",
                        {{"n", kInactive}});
        })
        .Press("hbb_close");
    clerk.Expect("不是有效的整数").Dismiss();
    clerk.Press("hbb_batch");
    EXPECT_THAT(counter.Requests(kMaintain), SizeIs(1));
}

TEST_F(TemplateBatch, AWorkbookWithNothingLeftToProcessIsLeftAsItWas)
{
    WriteWorkbook({With(Add("已处理的协议", "1", "Z01"), "数据处理", "Y"),
                   With(Add("不是操作", "1", "Z01"), "操作类型", "UPDATE")});
    // The bytes are compared, not the cells: with no row to process, the file must not even be
    // rewritten with the same content.
    const QByteArray before = ReadFile(workbook);
    EXPECT_THAT(Import(), IsEmpty());
    EXPECT_THAT(counter.Requests(kMaintain), IsEmpty());
    EXPECT_TRUE(ReadFile(workbook) == before) << "the workbook was written again";
}

TEST_F(TemplateBatch, TheExampleCanBeImportedAgain)
{
    const QString example = local.filePath("范例.xls");
    clerk.Expect("另存为").ChooseFile(example);
    clerk.Expect("批量导入模板生成完成！").Dismiss();
    clerk.Press("hbb_Example");

    // The example is a header and one row for each operation. Its unused cells hold a single blank
    // instead of being empty, which the import has to trim away.
    const QList<QStringList> rows = ReadBack(example);
    ASSERT_THAT(rows, SizeIs(4));
    EXPECT_EQ(rows[0], QStringList({"操作类型", "模板编号", "模板标题", "版本号", "电子协议类型",
                                    "账户交易类别", "TA名称", "产品名称", "上传模板路径", "本地模板路径",
                                    "需要风险测评", "模板下载地址", "协议子类", "是否启用", "数据处理"}));
    EXPECT_EQ(rows[1], QStringList({"ADD", " ", "电子协议模板标题", "1", "!", "B01", "01", "123456",
                                    "/home/morvask/AgreeModel/", "d:/1.txt", "N", " ", "!", "N", "N"}));
    EXPECT_EQ(rows[3].mid(0, 3), QStringList({"DEL", "2016112400000008", " "}));

    workbook = example;
    const QList<QStringList> results = Import();
    ASSERT_THAT(results, SizeIs(3));
    // The addition gets as far as the search for its product, so its type, sub-type and account
    // passed on the way. It ends there because the sample's product is not among those of that TA.
    EXPECT_EQ(Trim(results[0].value(kNote)),
              "交易类别:B01(青禾基金)中TA名称:01(青禾基金管理有限公司)下没有找到对应的产品名称");
}

/// Puts a copy of the file as it stands in its place, as a program that saves a file of its own does.
void ReplaceWithCopy(const QString& path)
{
    // The copy has the same bytes but is another file. The rename puts it under the old name in
    // one step, so whoever has the first file open now holds one that the path no longer leads to.
    // ::rename is used because Qt's own rename does not replace an existing file.
    WriteFile(path + ".copy", ReadFile(path));
    EXPECT_EQ(::rename(QFile::encodeName(path + ".copy").constData(), QFile::encodeName(path).constData()),
              0);
}

// Changes nothing but the time of the last modification. The import must not take that for a
// changed workbook, or a harmless touch would stop it.
void Touch(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(QDateTime::currentDateTime().addSecs(90),
                                                                    QFileDevice::FileModificationTime));
}

// A row that is saved but cannot be marked would be saved twice by the next import, so the import
// has to stop sending as soon as it can no longer mark. Each case changes the file at a chosen
// moment, checks what was saved and noted, and then imports again to see that nothing is lost.
TEST_F(TemplateBatch, NoRowIsSentOnceTheWorkbookCanNoLongerBeMarked)
{
    struct Case {
        const char* what;
        int rows;
        int at;           ///< the row, counted from 1, at which the file is changed
        bool whileSaving; ///< else before it is sent, once the mark of the row before is on disk
        std::function<void(const QString&)> change;
        bool changed; ///< the workbook can no longer be marked
    };
    // The first case has 500 rows and changes the file after the hundredth mark, so exactly 100
    // are saved. The second changes it while row 3 is being saved: that row is on the counter but
    // has no mark. The last changes the time alone and must run to its end.
    const Case cases[] = {
        {"replaced by a copy of itself", 500, 101, false, ReplaceWithCopy, true},
        {"replaced by a copy of itself", 6, 3, true, ReplaceWithCopy, true},
        {"rewritten in place", 3, 1, true, [](const QString& path) { WriteFile(path, "已不是工作簿"); },
         true},
        {"touched", 6, 2, true, Touch, false},
    };
    for (const Case& c : cases) {
        const std::string what =
            c.what + std::string(c.whileSaving ? " while a row is saved" : " between rows");
        // The cases share their titles and the counts below go by title, so what the case before
        // left on the counter has to go first.
        counter.Sql("DELETE FROM agree_models WHERE bull_title LIKE '逐行导入%'");
        QList<SheetRow> rows;
        for (int i = 1; i <= c.rows; ++i)
            rows.append(Add(QString("逐行导入%1").arg(i), "1", "Z01"));
        WriteWorkbook(rows);

        // The next save of a template is answered once the file has changed.
        const auto changeWhileSaving = [&] { counter.Delay(kMaintain, [&] { c.change(workbook); }); };
        int marked = 0;
        // Runs after each mark. When the mark of the row before c.at has been synced, it either
        // changes the file at once or arranges for the change to happen during the next save.
        WorkbookMarks::SetDiskSync([&](int descriptor) {
            const bool synced = ::fdatasync(descriptor) == 0;
            if (++marked == c.at - 1)
                c.whileSaving ? changeWhileSaving() : c.change(workbook);
            return synced;
        });
        // No mark comes before the first row, so the hook would never fire for it; the change has
        // to be arranged before the import starts.
        if (c.at == 1)
            changeWhileSaving();
        // Saved, each marked but perhaps the one that was saved as the file changed; the rest not sent.
        const int sent = !c.changed ? c.rows : c.whileSaving ? c.at : c.at - 1;
        const bool savedUnmarked = c.changed && c.whileSaving;
        const QString stopped =
            QString(
                "导入已停止：excel中的数据处理已无法标记为Y(文件已被其他程序改动)。已保存%1行，未导入%2行")
                .arg(sent)
                .arg(c.rows - sent);
        const QList<QStringList> results = Import(c.changed ? stopped : QString());
        // The hook refers to variables of this round of the loop, and the second import below must
        // run without further changes.
        WorkbookMarks::SetDiskSync({});

        ASSERT_THAT(results, SizeIs(c.rows)) << what;
        // With 6 rows and the change during the save of row 3, sent is 3: rows 1 and 2 are noted
        // OK, row 3 as saved but not marked, rows 4 to 6 as not imported. The list shows all six,
        // so the clerk sees where it stopped.
        for (int i = 0; i < c.rows; ++i) {
            const QString note = Trim(results[i].value(kNote));
            if (i < sent - int(savedUnmarked))
                EXPECT_EQ(note, "OK") << what << ", row " << i + 1;
            else if (i < sent)
                EXPECT_THAT(note, HasText("已保存，但excel中该行的数据处理未能标记为Y(文件已被其他程序改动)，"
                                          "请先将该行的数据处理改为Y"))
                    << what;
            else
                EXPECT_THAT(note, HasText("(文件已被其他程序改动)，该行未导入")) << what << ", row " << i + 1;
            EXPECT_EQ(Trim(results[i].value(kProcessing)), i < sent ? "Y 是" : "N")
                << what << ", row " << i + 1;
        }
        EXPECT_THAT(counter.Column("SELECT bull_title FROM agree_models WHERE bull_title LIKE '逐行导入%'"),
                    SizeIs(sent))
            << what;
        if (c.at == 1)
            continue; // nothing of the workbook is left to import

        QStringList marks(c.rows, "N");
        for (int i = 0; i < sent - int(savedUnmarked); ++i)
            marks[i] = "Y";
        EXPECT_EQ(Marks(), marks) << what;
        // A second import sends each row that was not marked, once; only the row that the operator was told
        // of is saved twice.
        const QList<QStringList> again = Import();
        EXPECT_THAT(again, SizeIs(c.rows - sent + int(savedUnmarked))) << what;
        for (const QStringList& row : again)
            EXPECT_EQ(Trim(row.value(kNote)), "OK") << what;
        EXPECT_EQ(Marks(), QStringList(c.rows, "Y")) << what;
        EXPECT_THAT(
            counter.Column("SELECT DISTINCT bull_title FROM agree_models WHERE bull_title LIKE '逐行导入%'"),
            SizeIs(c.rows))
            << what;
        const QStringList twice =
            savedUnmarked ? QStringList{QString("逐行导入%1").arg(c.at)} : QStringList();
        EXPECT_EQ(counter.Column("SELECT bull_title FROM agree_models WHERE bull_title LIKE '逐行导入%' "
                                 "GROUP BY bull_title HAVING count(*) > 1"),
                  twice)
            << what;
    }
}

TEST_F(TemplateBatch, TheResultsAreExportedAndAnEmptyListLeavesAnOldFile)
{
    const QString exported = local.filePath("结果.xls");
    WriteWorkbook({Add("甲协议", "1", "Z01"), Add("乙|协议", "x", "Z01")});
    clerk.Expect("打开").ChooseFile(workbook);
    clerk.Expect(kImporting).Then([&] { ExportFromMenu(); }).Press("hbb_close");
    clerk.Expect("另存为").ChooseFile(exported);
    clerk.Expect("Excel生成完成！").Dismiss();
    clerk.Press("hbb_batch");
    const QList<QStringList> rows = ReadBack(exported);
    ASSERT_THAT(rows, SizeIs(3));
    // The export has one column more than the workbook, the note, so a clerk can see why a row was
    // refused.
    EXPECT_EQ(rows[0].last(), "备注");
    EXPECT_EQ(rows[2].value(2), "乙|协议");
    EXPECT_EQ(rows[2].last(), "未找到电子协议类型x");

    // The refused workbook leaves the result list empty. Even after the clerk agrees to replace
    // the old export, there is nothing to write, and the old file must keep its bytes.
    const QByteArray before = ReadFile(exported);
    WriteWorkbook({Add("同名", "1", "Z01"), Add("同名", "3", "Z01")});
    clerk.Expect("打开").ChooseFile(workbook);
    clerk.Expect("excel文件中存在同一个模板，请核对后重新导入!").Dismiss();
    clerk.Expect(kImporting).Then([&] { ExportFromMenu(); }).Press("hbb_close");
    clerk.Expect("另存为").ChooseFile(exported);
    clerk.Expect("已存在").Yes();
    clerk.Expect("没有数据需要导出,Excel未生成！").Dismiss();
    clerk.Press("hbb_batch");
    EXPECT_EQ(ReadFile(exported), before);
}

/// Counts how often the wait window's clip is painted.
class PaintCounter : public QObject {
public:
    // A filter on the application sees the events of all widgets in this thread, so the wait
    // window need not exist yet when the counting starts.
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }

    int paints = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && receiver->objectName() == "Animate1")
            ++paints;
        // Returning false lets each event go on to its receiver; true would swallow the very
        // painting that is being counted.
        return false;
    }
};

// The import must keep handling paint events while it waits for answers, or the wait window would
// stand still.
TEST_F(TemplateBatch, TheWaitWindowKeepsMovingThroughASlowImport)
{
    QList<SheetRow> rows;
    for (int i = 0; i < 12; ++i)
        rows.append({{"操作类型", "MOD"},
                     {"模板编号", kInactive},
                     {"模板标题", QString("旧版约定书%1").arg(i)},
                     {"需要风险测评", "N"},
                     {"是否启用", "N"}});
    WriteWorkbook(rows);
    // The counter takes its time over each request of a row: the query of the template, then its save.
    std::function<void()> querying;
    // Each callback sleeps and then sets up the other. Twelve rows with two requests of 60 ms each
    // take about 1.4 seconds, long enough for many frames, so five paints are an undemanding lower
    // limit.
    std::function<void()> saving = [&] {
        QThread::msleep(60);
        counter.Delay(kQuery, querying);
    };
    querying = [&] {
        QThread::msleep(60);
        counter.Delay(kMaintain, saving);
    };
    counter.Delay(kQuery, querying);

    const PaintCounter counted;
    const QList<QStringList> results = Import();
    ASSERT_THAT(results, SizeIs(12));
    EXPECT_EQ(Trim(results.last().value(kNote)), "OK");
    EXPECT_GE(counted.paints, 5);
}

// Measures work by counters instead of time, so the result does not depend on the speed of the
// machine.
TEST_F(TemplateBatch, TheCodesOfTheTasAreLookedUpWithWorkLinearInTheirNumber)
{
    // The reads of the answers, the TAs that the list visits and the keys that the code maps handle.
    const auto done = [&] {
        return desktop.Pool().Reads() + TSafeList<TProdArg>::Visits() + THashMap::Visits();
    };
    const auto workFor = [&](int count) {
        counter.Sql("DELETE FROM product_tas WHERE prodta_no LIKE 'BQ%'");
        counter.Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count) "
                    "INSERT INTO product_tas (prodta_no, prod_type, ta_name, ta_shortname, ta_status) "
                    "SELECT printf('BQ%05d', i), '4', '导入理财' || i, '理财' || i, '1' FROM n",
                    {{"count", count}});
        // The number is padded to five digits to match the codes inserted above: 500 gives
        // BQ00500. It is the last TA inserted, and the row can be saved just when that one is
        // found.
        const QString last = QString("BQ%1").arg(count, 5, 10, QChar('0'));
        WriteWorkbook({Add(QString("理财协议%1").arg(count), "1", "S01", last)});
        // Taken after the TAs and the workbook are in place, so the difference covers the import
        // alone.
        const std::int64_t before = done();
        const QList<QStringList> results = Import();
        const std::int64_t work = done() - before;
        EXPECT_EQ(results.value(0).value(kTaName), last + "  理财" + QString::number(count));
        EXPECT_EQ(Trim(results.value(0).value(kNote)), "OK");
        return work;
    };
    // Four times as many TAs may cost about four times the work; a search through all of them for
    // each one would cost about sixteen times as much.
    const std::int64_t small = workFor(500);
    const std::int64_t large = workFor(2000);
    ExpectWorkLinear(small, large, 500, "a row against 500 TAs");
    RecordProperty("work_for_500_tas", std::to_string(small));
    RecordProperty("work_for_2000_tas", std::to_string(large));
}

/// Rows of one kind of template, each a title of its own.
QList<SheetRow> NumberedRows(const QString& title, int count)
{
    QList<SheetRow> rows;
    // The running number is needed, because two equal titles would have the whole workbook
    // refused.
    for (int i = 1; i <= count; ++i)
        rows.append(Add(title + QString::number(i), "1", "Z01"));
    return rows;
}

// Opening a fifo without a writer blocks, /dev/zero never ends, and a file of 6 GB would fill the
// memory. Each must be refused from what the system says of the file, before its content is read.
TEST_F(TemplateBatch, AWorkbookThatIsNoPlainFileIsRefusedAtOnceAndLeftAlone)
{
    const QString fifo = local.filePath("管道.xls");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString device = local.filePath("设备.xls");
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    const QString huge = local.filePath("稀疏.xls");
    {
        QFile file(huge);
        // Setting the size makes a sparse file that takes up hardly any disk space. The shift is
        // done in 64 bits because 6 shifted by 30 does not fit into an int.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64(6) << 30));
    }
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {fifo, "所选的excel不是普通文件，无法导入!"},
        {device, "所选的excel不是普通文件，无法导入!"},
        {huge, "excel文件超过128MB，无法导入!"},
    };
    for (const auto& c : cases) {
        workbook = c.path;
        counter.ForgetRequests();
        clerk.Expect("打开").ChooseFile(workbook);
        clerk.Expect(c.message).Then([&] { clerk.Screenshot("refused"); }).Dismiss();
        clerk.Expect(kImporting)
            .Then([&] { EXPECT_THAT(clerk.Rows("hlvModel"), IsEmpty()); })
            .Press("hbb_close");
        clerk.Press("hbb_batch");
        EXPECT_THAT(counter.Requests(kMaintain), IsEmpty()) << c.message;
    }
    EXPECT_EQ(QFileInfo(huge).size(), qint64(6) << 30);
    // The System filter is needed for the fifo and the link to a device to be listed at all. Three
    // entries mean that no temporary file stayed behind.
    EXPECT_THAT(QDir(local.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), SizeIs(3))
        << "something was left beside the workbooks";
}

TEST_F(TemplateBatch, AFifoPutInTheWorkbooksPlaceStopsTheImportWithoutWaiting)
{
    WriteWorkbook(NumberedRows("管道协议", 3));
    // Runs while the first save waits for its answer, so the fifo is in place when the import
    // comes to mark that row. Opening it in the ordinary way would hang the test; that it ends
    // shows that the import did not wait.
    counter.Delay(kMaintain, [&] {
        QFile::remove(workbook);
        ASSERT_EQ(::mkfifo(QFile::encodeName(workbook).constData(), 0644), 0);
    });
    const QList<QStringList> results =
        Import("导入已停止：excel中的数据处理已无法标记为Y(文件已被其他程序改动)。已保存1行，未导入2行");
    ASSERT_THAT(results, SizeIs(3));
    EXPECT_THAT(results[0].value(kNote), HasText("请先将该行的数据处理改为Y"));
    EXPECT_THAT(results[2].value(kNote), HasText("该行未导入"));
    EXPECT_THAT(counter.Requests(kMaintain), SizeIs(1));
}

/// Holds an open-file lock on the workbook in another process until it is let go.
class OtherProcessLock {
public:
    explicit OtherProcessLock(const QString& path)
    {
        // Open-file locks belong to the open descriptor. A length of 0 covers the file to its end,
        // and the pid field has to be 0 for this kind of lock. The script then waits on its input,
        // which keeps the descriptor and the lock alive.
        process_.start("python3", {"-c", R"(
import fcntl, os, struct, sys
F_OFD_SETLK = 37
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.fcntl(fd, F_OFD_SETLK, struct.pack('hhqqi4x', fcntl.F_WRLCK, 0, 0, 0, 0))
print('locked', flush=True)
sys.stdin.read()
)",
                                   path});
        // The word is printed after the lock is taken, so once it has arrived the workbook is held
        // and the test can go on without a race.
        EXPECT_TRUE(process_.waitForReadyRead(10000) && process_.readAll().startsWith("locked"))
            << process_.readAllStandardError().toStdString();
    }
    ~OtherProcessLock()
    {
        // Closing the input ends the script's read and with it the process; waiting for that makes
        // sure that the lock is gone when the destructor returns.
        process_.closeWriteChannel();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
};

TEST_F(TemplateBatch, AWorkbookThatAnotherImportHoldsIsRefusedAndNothingIsSent)
{
    WriteWorkbook(NumberedRows("并发协议", 2));
    const QByteArray before = ReadFile(workbook);
    // The holder is tried in this process and in another, because classic POSIX locks do not stand
    // in the way of their own process and would let a second import from the same program through.
    for (const bool sameProcess : {true, false}) {
        {
            // These live in the inner block, so the lock is let go at its end, before the next
            // holder or the final import needs the file. A QProcess cannot be copied or moved,
            // hence emplace for the second.
            std::optional<WorkbookMarks> held;
            std::optional<OtherProcessLock> other;
            if (sameProcess)
                held = WorkbookMarks::Open(workbook);
            else
                other.emplace(workbook);
            counter.ForgetRequests();
            clerk.Expect("打开").ChooseFile(workbook);
            clerk.Expect("该excel正被其他程序导入，请待其完成后再导入!")
                .Then([&] { clerk.Screenshot("held"); })
                .Dismiss();
            clerk.Expect(kImporting)
                .Then([&] { EXPECT_THAT(clerk.Rows("hlvModel"), IsEmpty()); })
                .Press("hbb_close");
            clerk.Press("hbb_batch");
            EXPECT_THAT(counter.Requests(kMaintain), IsEmpty()) << sameProcess;
            EXPECT_TRUE(ReadFile(workbook) == before) << sameProcess;
        }
    }
    // Let go, it is imported; an import in progress holds the file that it put in the workbook's place.
    counter.Delay(kMaintain, [&] {
        WorkbookError error;
        EXPECT_FALSE(WorkbookMarks::Open(workbook, &error));
        EXPECT_EQ(error.kind, WorkbookError::Kind::kInUse);
    });
    const QList<QStringList> results = Import();
    ASSERT_THAT(results, SizeIs(2));
    EXPECT_EQ(Trim(results[1].value(kNote)), "OK");
    EXPECT_EQ(Marks(), QStringList({"Y", "Y"}));
}

// The file stays the same one under the same name here, so the change shows in its content alone.
// The import has to compare a row with what it read earlier before it sends that row.
TEST_F(TemplateBatch, ARowWhoseTitleWasChangedInPlaceIsNotSent)
{
    WriteWorkbook(NumberedRows("原来的标题", 4));
    // While the first row is saved, another program writes a new title over the third row's, in place.
    counter.Delay(kMaintain, [&] {
        QByteArray bytes = ReadFile(workbook);
        const QString title = "原来的标题3";
        // The workbook holds the title as UTF-16, so the search is for those bytes. The new title
        // is as long as the old one, and writing over it moves nothing else in the file.
        const QByteArray old(reinterpret_cast<const char*>(title.utf16()), title.size() * 2);
        const QString changed = "改过的标题3";
        const qsizetype at = bytes.indexOf(old);
        ASSERT_GE(at, 0);
        QFile file(workbook);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(at));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(changed.utf16()), changed.size() * 2), old.size());
    });
    // Rows 1 and 2 are saved and marked. Row 3 no longer matches what was read, so neither it nor
    // the unchanged row 4 is sent.
    const QList<QStringList> results =
        Import("导入已停止：excel中的数据处理已无法标记为Y(文件已被其他程序改动)。已保存2行，未导入2行");
    ASSERT_THAT(results, SizeIs(4));
    EXPECT_EQ(Trim(results[0].value(kNote)), "OK");
    EXPECT_EQ(Trim(results[1].value(kNote)), "OK");
    EXPECT_THAT(results[2].value(kNote), HasText("该行未导入"));
    EXPECT_THAT(results[3].value(kNote), HasText("该行未导入"));
    EXPECT_EQ(counter.Column("SELECT bull_title FROM agree_models WHERE bull_title LIKE '%的标题%' "
                             "ORDER BY bull_title"),
              QStringList({"原来的标题1", "原来的标题2"}));
}

TEST_F(TemplateBatch, AMarkThatDoesNotReachTheDiskStopsTheImport)
{
    WriteWorkbook(NumberedRows("落盘协议", 4));
    int synced = 0;
    // Does the real sync and counts it, but reports failure for the second one, as if the mark of
    // row 2 had not reached the disk.
    WorkbookMarks::SetDiskSync([&](int descriptor) { return ::fdatasync(descriptor) == 0 && ++synced != 2; });
    const QList<QStringList> results = Import(
        "导入已停止：excel中的数据处理已无法标记为Y(文件无法写入)。已保存2行，未导入2行；已保存但未标记的行，"
        "请先将其数据处理改为Y，再重新导入!");
    ASSERT_THAT(results, SizeIs(4));
    EXPECT_EQ(Trim(results[0].value(kNote)), "OK");
    EXPECT_EQ(
        Trim(results[1].value(kNote)),
        "已保存，但excel中该行的数据处理未能标记为Y(文件无法写入)，请先将该行的数据处理改为Y，再重新导入");
    for (int i : {2, 3})
        EXPECT_EQ(Trim(results[i].value(kNote)),
                  "excel中的数据处理已无法标记为Y(文件无法写入)，该行未导入，请核对后重新导入")
            << i;
    EXPECT_EQ(Trim(results[1].value(kProcessing)), "Y 是");
    EXPECT_EQ(Trim(results[2].value(kProcessing)), "N");
    // The failure shows after row 2 has been saved, so two requests were sent. The list therefore
    // shows that row as processed, while its note asks the clerk to set the mark by hand.
    EXPECT_THAT(counter.Requests(kMaintain), SizeIs(2));
    EXPECT_EQ(synced, 2) << "a row after the failed mark was marked";
}

TEST_F(TemplateBatch, AWorkbookThatCannotBePreparedForItsMarksIsRefusedWithABox)
{
    // The file that would replace it has no room for its name.
    workbook = local.filePath(QString(247, 'x') + ".xls");
    // The name has 251 bytes, under the usual Linux limit of 255, so this file can be written and
    // chosen, while a name a few characters longer beside it cannot be created.
    WriteWorkbook(NumberedRows("长名协议", 2));
    const QByteArray before = ReadFile(workbook);
    clerk.Expect("打开").ChooseFile(workbook);
    clerk.Expect("excel文件无法写入，请核对后重新导入!").Dismiss();
    clerk.Expect(kImporting).Then([&] { EXPECT_THAT(clerk.Rows("hlvModel"), IsEmpty()); }).Press("hbb_close");
    counter.ForgetRequests();
    clerk.Press("hbb_batch");
    EXPECT_THAT(counter.Requests(kMaintain), IsEmpty());
    // The refusal comes before the first row is sent, so neither the counter nor the workbook has
    // changed and the clerk can simply try again.
    EXPECT_TRUE(ReadFile(workbook) == before);
}

} // namespace

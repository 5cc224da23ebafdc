#include "formats/Gbk.h"
#include "formats/OleContainer.h"
#include "formats/Workbook.h"
#include "support/Mutator.h"
#include "support/Testing.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <functional>

namespace {

constexpr int kMarkedRow = 1;
constexpr int kMarkedColumn = 14;

QByteArray Bytes(const OleBytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())};
}

QByteArray ContainerOf(const char* streamName, const QByteArray& stream)
{
    OleContainer container;
    container.entries.push_back({.name = streamName, .bytes = OleBytes(stream.cbegin(), stream.cend())});
    OleBytes file;
    EXPECT_TRUE(WriteOleContainer(container, file));
    return Bytes(file);
}

QByteArray StreamIn(const QByteArray& file, const char* streamName)
{
    OleContainer container;
    std::string error;
    EXPECT_TRUE(ReadOleContainer(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                 std::size_t(file.size()), container, error))
        << error;
    const OleEntry* stream = container.RootStream(streamName);
    return stream ? Bytes(stream->bytes) : QByteArray();
}

/// A batch import sheet as the module writes its example, with more rows to add when asked.
QByteArray BatchWorkbook(const QString& path, int moreRows = 0)
{
    WorkbookSheet sheet{.name = "批量导入"};
    sheet.rows = {
        {"模板编号", "模板标题", "版本号", "电子协议类型", "账户交易类别", "TA名称", "产品名称",
         "上传模板路径", "本地模板路径", "需要风险测评", "模板下载地址", "协议子类", "是否启用", "操作类型",
         "数据处理"},
        {"", "电子协议模板标题", "1", "!", "B01", "01", "123456", "/home/morvask/AgreeModel/", "d:/1.txt",
         "N", "", "!", "N", "ADD", "N"},
        {"2016112400000007", "新电子协议模板标题", "2", "", "", "", "", "", "", "N", "", "", "N", "MOD", "N"},
        {"2016112400000008", "", "", "", "", "", "", "", "", "", "", "", "", "DEL", ""}};
    for (int row = 0; row < moreRows; ++row)
        sheet.rows += QStringList{"",    QString("电子协议模板标题%1").arg(row),
                                  "1",   "!",
                                  "A01", "",
                                  "",    "",
                                  "",    "N",
                                  "",    "",
                                  "Y",   "ADD",
                                  "N"};
    EXPECT_TRUE(WriteNewWorkbook(path, sheet, {8, 20}));
    return ReadFile(path);
}

/// Numbers of every record kind, a formula, a run of blanks and a second sheet, as another program writes
/// them.
QByteArray XlwtWorkbook(const QString& path)
{
    RunPython(R"(
import sys, xlwt
book = xlwt.Workbook()
sheet = book.add_sheet('模板')
for c, title in enumerate(['模板编号', '模板标题', '版本号']):
    sheet.write(0, c, title)
for r in range(1, 6):
    sheet.write(r, 0, 2016112400000000 + r); sheet.write(r, 1, '标题%d' % r); sheet.write(r, 2, r / 4)
    sheet.write(r, 3, r * 100); sheet.write(r, 4, -r)
sheet.write(6, 0, xlwt.Formula('A2+1')); sheet.write(6, 1, True)
sheet.row(7).write_blanks(0, 6, xlwt.easyxf('font: bold on'))
book.add_sheet('Second').write(2, 1, 'second')
book.save(sys.argv[1])
)",
              {path});
    return ReadFile(path);
}

QByteArray U16(int value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(quint16(value), bytes.data());
    return bytes;
}

QByteArray Record(int id, const QByteArray& data)
{
    return U16(id) + U16(int(data.size())) + data;
}

QByteArray U32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray Bof(int type)
{
    return Record(0x0809, U16(0x0600) + U16(type) + QByteArray(12, '\0'));
}

QByteArray Label(int row, int column, const QByteArray& text)
{
    return Record(0x0204, U16(row) + U16(column) + U16(0) + U16(int(text.size())) + '\0' + text);
}

/// A 97-2003 stream whose sheet entries name these places of the sheets' records.
QByteArray StreamWithSheetsAt(const QList<qsizetype>& starts, const QByteArray& sheets)
{
    QByteArray globals = Bof(0x0005);
    QList<qsizetype> offsetsAt;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        offsetsAt += globals.size() + 4;
        globals += Record(0x0085, U32(0) + U16(0) + char(1) + '\0' + "S");
    }
    globals += Record(0x000A, {});
    for (qsizetype i = 0; i < starts.size(); ++i)
        qToLittleEndian(quint32(globals.size() + starts[i]), globals.data() + offsetsAt[i]);
    return globals + sheets;
}

/// A 5.0/95 stream, whose texts are GBK bytes.
QByteArray Excel95Stream()
{
    const QByteArray bof = Record(0x0809, U16(0x0500) + U16(0x0005) + QByteArray(4, '\0'));
    const QByteArray sheetName = ToGbk(u"协议");
    QByteArray stream = bof + Record(0x0042, U16(936));
    const qsizetype offsetAt = stream.size() + 4;
    stream += Record(0x0085, QByteArray(4, '\0') + U16(0) + char(sheetName.size()) + sheetName);
    stream += Record(0x000A, {});
    qToLittleEndian(quint32(stream.size()), stream.data() + offsetAt);
    const QByteArray title = ToGbk(u"电子协议模板标题");
    stream += Record(0x0809, U16(0x0500) + U16(0x0010) + QByteArray(4, '\0')) +
              Record(0x0204, U16(0) + U16(1) + U16(0) + U16(int(title.size())) + title) +
              Record(0x027E, U16(1) + U16(0) + U16(0) + QByteArray("\x2A\0\0\0", 4)) + Record(0x000A, {});
    return stream;
}

class DamagedWorkbook : public testing::Test {
protected:
    /// Reads the file, then marks it as a batch import marks a row that it has done, once on its own and once
    /// prepared with the row after it. A mark that fails leaves the file; one that is written changes that
    /// cell alone.
    void ReadAndMark(const QByteArray& file)
    {
        WriteFile(path, file);
        WorkbookError error;
        const std::optional<Workbook> before = ReadWorkbook(path, &error);
        if (!before) {
            EXPECT_FALSE(error.reason.isEmpty()) << "refused without a reason";
        }
        const QString refusal = before ? QString() : error.reason;
        if (WriteWorkbookCell(path, 0, kMarkedRow, kMarkedColumn, "Y", &error)) {
            EXPECT_TRUE(before) << "marked a workbook that reading refuses: " << refusal;
            ExpectMarked(before, std::identity());
        } else {
            EXPECT_FALSE(error.reason.isEmpty()) << "not marked, without a reason";
            if (!before) {
                EXPECT_EQ(error.reason, refusal) << "refused for another reason than reading";
            }
            EXPECT_EQ(ReadFile(path), file) << "a mark that failed changed the file";
        }

        WriteFile(path, file);
        std::optional<WorkbookMarks> marks =
            WorkbookMarks::Prepare(path, 0, kMarkedColumn, {kMarkedRow, kMarkedRow + 1}, "Y", &error);
        EXPECT_TRUE(before || !marks) << "prepared a workbook that reading refuses: " << refusal;
        if (!marks) {
            EXPECT_FALSE(error.reason.isEmpty()) << "not prepared, without a reason";
            if (!before) {
                EXPECT_EQ(error.reason, refusal) << "refused for another reason than reading";
            }
            EXPECT_EQ(ReadFile(path), file) << "a preparation that failed changed the file";
            return;
        }
        if (before) {
            const std::optional<Workbook> prepared = ReadWorkbook(path, &error);
            ASSERT_TRUE(prepared) << "preparing made the workbook unreadable: " << error.reason;
            EXPECT_EQ(Trimmed(prepared->sheets.value(0).rows), Trimmed(before->sheets.value(0).rows))
                << "preparing changed a cell";
        }
        const QByteArray prepared = ReadFile(path);
        if (marks->Mark(kMarkedRow, &error))
            ExpectMarked(before, Trimmed);
        else
            EXPECT_EQ(ReadFile(path), prepared) << "a mark that failed changed the file";
    }

    /// The workbook reads as it did, but for the marked cell, when both are seen through `seen`.
    template <class Seen>
    void ExpectMarked(const std::optional<Workbook>& before, Seen seen)
    {
        WorkbookError error;
        const std::optional<Workbook> after = ReadWorkbook(path, &error);
        if (!before || before->sheets.isEmpty())
            return;
        ASSERT_TRUE(after) << "the mark made the workbook unreadable: " << error.reason;
        ASSERT_EQ(after->sheets.size(), before->sheets.size());

        WorkbookSheet expected = before->sheets[0];
        if (expected.rows.size() <= kMarkedRow)
            expected.rows.resize(kMarkedRow + 1);
        if (expected.rows[kMarkedRow].size() <= kMarkedColumn)
            expected.rows[kMarkedRow].resize(kMarkedColumn + 1);
        expected.rows[kMarkedRow][kMarkedColumn] = "Y";
        EXPECT_EQ(seen(after->sheets[0].rows), seen(expected.rows));
        // Two sheet entries may name one sheet, which then shows the mark under both.
        for (qsizetype i = 1; i < after->sheets.size(); ++i) {
            const QList<QStringList> rows = seen(after->sheets[i].rows);
            EXPECT_TRUE(rows == seen(before->sheets[i].rows) || rows == seen(expected.rows)) << "sheet " << i;
        }
    }

    QTemporaryDir folder;
    const QString path = folder.filePath("damaged.xls");
};

TEST_F(DamagedWorkbook, IsReadOrRefusedAndAMarkChangesOnlyItsCell)
{
    const QByteArray batch = BatchWorkbook(folder.filePath("batch.xls"));
    const QByteArray xlwt = XlwtWorkbook(folder.filePath("xlwt.xls"));
    WriteFile(path, ContainerOf("Book", Excel95Stream()));
    ASSERT_EQ(ReadWorkbook(path)->sheets[0].Text(0, 1), "电子协议模板标题");
    ForEachMutant(StreamIn(batch, "Workbook"), 1000, 120,
                  [&](const QByteArray& stream) { ReadAndMark(ContainerOf("Workbook", stream)); });
    ForEachMutant(StreamIn(xlwt, "Workbook"), 11000, 120,
                  [&](const QByteArray& stream) { ReadAndMark(ContainerOf("Workbook", stream)); });
    ForEachMutant(Excel95Stream(), 21000, 120,
                  [&](const QByteArray& stream) { ReadAndMark(ContainerOf("Book", stream)); });
    // The container around the stream, damaged with it: a short stream lies in the container's small
    // blocks, a long one in its large ones.
    ForEachMutant(xlwt, 31000, 120, [&](const QByteArray& file) { ReadAndMark(file); });
    ForEachMutant(BatchWorkbook(folder.filePath("long.xls"), 100), 41000, 50,
                  [&](const QByteArray& file) { ReadAndMark(file); });
}

// Damage that the rounds above once found.
TEST_F(DamagedWorkbook, AMarkNeitherWritesPastAShortRangeNorMovesASheetInsideAnother)
{
    const QByteArray end = Record(0x000A, {});
    // A used range of 6 bytes where 12 are due: what follows it is not the range.
    const QByteArray shortRange =
        Bof(0x0010) + Record(0x0200, QByteArray(6, '\0')) + Label(0, 0, "a") + Label(3, 0, "b") + end;
    ReadAndMark(ContainerOf("Workbook", StreamWithSheetsAt({0}, shortRange)));

    // The second entry names a sheet inside the first one, before the place of the mark.
    const QByteArray head = Bof(0x0010) + Label(0, 0, "a");
    const QByteArray nested = head + Bof(0x0010) + end + Label(3, 0, "b") + end;
    ReadAndMark(ContainerOf("Workbook", StreamWithSheetsAt({0, head.size()}, nested)));
    EXPECT_EQ(ReadWorkbook(path)->sheets.size(), 2);
}

TEST_F(DamagedWorkbook, ASheetEntryMustNameAWorksheet)
{
    // An entry that names the globals' own BOF, or a chart's inside a sheet, would read as an empty sheet
    // and then be marked into what is no worksheet.
    const QByteArray end = Record(0x000A, {});
    const QByteArray head = Bof(0x0010) + Label(0, 0, "a");
    const QByteArray withChart = head + Bof(0x0020) + end + Label(3, 0, "b") + end;
    const qsizetype globals = StreamWithSheetsAt({0, 0}, {}).size();
    for (const qsizetype second : {-globals, head.size()}) {
        const QByteArray file = ContainerOf("Workbook", StreamWithSheetsAt({0, second}, withChart));
        ReadAndMark(file);
        WorkbookError error;
        EXPECT_FALSE(ReadWorkbook(path, &error)) << second;
        EXPECT_FALSE(error.reason.isEmpty());
        EXPECT_EQ(ReadFile(path), file);
    }
}

} // namespace

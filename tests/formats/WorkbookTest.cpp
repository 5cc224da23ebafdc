/*
 * Reads and marks .xls workbooks and has other programs judge the results, so that a misreading
 * shared by the module's reader and writer does not go unseen. The workbooks come from xlwt, from
 * the module itself, or from record builders whose Fixture becomes a stream and then a container
 * file. Reading is compared with xlrd, and some marks with LibreOffice too. A marking test keeps
 * the bytes or cells from before, marks, and compares: a refused mark must leave the file, a
 * written one may change its cell alone. Marks in place need Prepare first, and the object holds
 * the workbook while it lives.
 */
#include "formats/Workbook.h"
#include "formats/Gbk.h"
#include "formats/OleContainer.h"
#include "support/Testing.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <random>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using Rows = QList<QStringList>;

/// Every worksheet as xlrd reads it: its name, then its cells in our way of writing a number.
QList<std::pair<QString, Rows>> ReadWithXlrd(const QString& path)
{
    // With ragged_rows a row is only as long as its own cells. Whole numbers up to 2 ** 53 print
    // as integers and others with 15 significant digits, so 1.5 gives "1.5" and 1e20 gives
    // "1e+20", the form that ReadWorkbook is expected to use. Empty and blank cells both become an
    // empty text.
    const QString answer = RunPython(R"(
import json, sys, xlrd
def text(cell):
    if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
        v = cell.value
        return str(int(v)) if v == int(v) and abs(v) <= 2 ** 53 else '%.15g' % v
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return 'TRUE' if cell.value else 'FALSE'
    if cell.ctype == xlrd.XL_CELL_ERROR:
        return xlrd.error_text_from_code[cell.value]
    return '' if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK) else cell.value
book = xlrd.open_workbook(sys.argv[1], ragged_rows=True)
print(json.dumps([[s.name, [[text(s.cell(r, c)) for c in range(s.row_len(r))] for r in range(s.nrows)]]
                  for s in book.sheets()]))
)",
                                     {path});
    QList<std::pair<QString, Rows>> sheets;
    // Each element of the JSON answer is a pair: the sheet's name at 0 and its rows at 1. An
    // answer that is not JSON gives an empty list, which ExpectSameAsXlrd refuses.
    for (const QJsonValue& sheet : QJsonDocument::fromJson(answer.toUtf8()).array()) {
        Rows rows;
        for (const QJsonValue& row : sheet[1].toArray()) {
            QStringList cells;
            for (const QJsonValue& cell : row.toArray())
                cells += cell.toString();
            rows += cells;
        }
        sheets.emplace_back(sheet[0].toString(), Trimmed(rows));
    }
    return sheets;
}

// Its ASSERT macros leave this function alone, not the test that called it. Callers therefore wrap
// the call in ASSERT_NO_FATAL_FAILURE where going on would make no sense.
void ExpectSameAsXlrd(const QString& path)
{
    WorkbookError error;
    const std::optional<Workbook> workbook = ReadWorkbook(path, &error);
    ASSERT_TRUE(workbook) << error.reason;
    const auto judged = ReadWithXlrd(path);
    ASSERT_EQ(workbook->sheets.size(), judged.size());
    // Without this line two empty lists would agree, and a file in which neither side finds a
    // sheet would pass.
    ASSERT_FALSE(judged.empty());
    for (qsizetype i = 0; i < judged.size(); ++i) {
        EXPECT_EQ(workbook->sheets[i].name, judged[i].first);
        // Both sides go through Trimmed, so a difference in how far a row is stored does not count
        // as a difference in its cells.
        EXPECT_EQ(Trimmed(workbook->sheets[i].rows), judged[i].second) << "sheet " << i;
    }
}

// The body is Python source at the outermost indentation that works on the variable book. It must
// not save the book itself, since the save to path is appended after it.
void WriteWithXlwt(const QString& path, const QString& body)
{
    RunPython("import sys, xlwt\nbook = xlwt.Workbook()\n" + body + "\nbook.save(sys.argv[1])\n", {path});
}

// ----- Files made by hand, for what xlwt cannot write -----

QByteArray U16(int value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(quint16(value), bytes.data());
    return bytes;
}

QByteArray U32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Gives the eight bytes of an IEEE double, lowest byte first, as NUMBER and FORMULA records hold
// them.
QByteArray F64(double value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(std::bit_cast<quint64>(value), bytes.data());
    return bytes;
}

// A record is its id, the size of its data and the data. The size has 16 bits and nothing is split
// here, so a test that needs a long text must build the CONTINUE records by hand.
QByteArray Record(int id, const QByteArray& data)
{
    return U16(id) + U16(int(data.size())) + data;
}

// The six bytes that open a cell record: row, column and the index of its format, which is 0 for
// the cells built here.
QByteArray Cell(int row, int column)
{
    return U16(row) + U16(column) + U16(0);
}

// A text of the 97-2003 format with one byte a character: the count, a flag byte of 0, then the
// characters. The text must be Latin-1, because toLatin1 cannot carry anything else.
QByteArray Narrow(const QString& text)
{
    return U16(int(text.size())) + '\0' + text.toLatin1();
}

// Gives the characters alone, two bytes each. The caller writes the count and the flag byte of 1,
// or just the flag where a CONTINUE record takes up a text again.
QByteArray WideChars(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text)
        bytes += U16(c.unicode());
    return bytes;
}

// The parts of a workbook stream that differ between tests. StreamOf adds the BOF and EOF records
// and the sheet list, so a test writes only the records it is about.
struct Fixture {
    bool biff5 = false;
    QByteArray globals;                           ///< between the BOF and the sheet list
    QList<std::pair<QString, QByteArray>> sheets; ///< records between each sheet's BOF and EOF
};

// The type is 0x0005 for the workbook's globals, 0x0010 for a worksheet and 0x0020 for a chart.
// The data is 8 bytes long in the 5.0/95 format and 16 in the 97-2003 one.
QByteArray Bof(bool biff5, int type)
{
    return Record(0x0809, U16(biff5 ? 0x0500 : 0x0600) + U16(type) + QByteArray(biff5 ? 4 : 12, '\0'));
}

// Writes the globals with one entry per sheet, then the sheets. An entry must hold its sheet's
// offset in the stream, which is unknown until the whole list is written, so the entries start
// with 0 and are filled in by the second loop.
QByteArray StreamOf(const Fixture& fixture)
{
    QByteArray stream = Bof(fixture.biff5, 0x0005) + fixture.globals;
    QList<qsizetype> offsetAt;
    for (const auto& [name, records] : fixture.sheets) {
        // The offset is the first field of the entry's data, and the 4 skips the record's id and
        // size.
        offsetAt += stream.size() + 4;
        // In 5.0/95 the name is GBK bytes and its length counts bytes. In 97-2003 a flag byte
        // comes before the name and the length counts characters without that flag, so the two
        // lengths come from different values.
        const QByteArray encoded = fixture.biff5 ? ToGbk(name) : '\0' + name.toLatin1();
        stream +=
            Record(0x0085, U32(0) + U16(0) + char(fixture.biff5 ? encoded.size() : name.size()) + encoded);
    }
    stream += Record(0x000A, {});
    for (qsizetype i = 0; i < fixture.sheets.size(); ++i) {
        // The stream's size at this moment is the place where the sheet's BOF is about to go.
        qToLittleEndian(quint32(stream.size()), stream.data() + offsetAt[i]);
        stream += Bof(fixture.biff5, 0x0010) + fixture.sheets[i].second + Record(0x000A, {});
    }
    return stream;
}

void SaveStream(const QString& path, const char* name, const QByteArray& stream,
                const QByteArray& summary = "summary")
{
    OleContainer container;
    container.entries.push_back({.name = name, .bytes = OleBytes(stream.cbegin(), stream.cend())});
    // A second stream gives the container something besides the workbook, so that a test can see
    // whether a mark kept it.
    container.entries.push_back(
        {.name = "\x05SummaryInformation", .bytes = OleBytes(summary.cbegin(), summary.cend())});
    OleBytes file;
    ASSERT_TRUE(WriteOleContainer(container, file));
    WriteFile(path, QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size())));
}

void SaveFixture(const QString& path, const Fixture& fixture)
{
    SaveStream(path, fixture.biff5 ? "Book" : "Workbook", StreamOf(fixture));
}

/// The workbook stream of a file.
QByteArray StreamIn(const QString& path)
{
    const QByteArray bytes = ReadFile(path);
    OleContainer container;
    std::string error;
    EXPECT_TRUE(ReadOleContainer(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 std::size_t(bytes.size()), container, error))
        << error;
    // A container without this stream gives an empty array. Files in the 5.0/95 format name theirs
    // "Book", and BookStreamIn handles both.
    const OleEntry* stream = container.RootStream("Workbook");
    return stream ? QByteArray(reinterpret_cast<const char*>(stream->bytes.data()),
                               qsizetype(stream->bytes.size()))
                  : QByteArray();
}

class WorkbookFile : public testing::Test {
protected:
    QString Path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    // Must stay below folder: members are initialised in the order of their declaration, and Path
    // uses the folder.
    const QString path = Path("book.xls");
};

// ----- Reading -----

TEST_F(WorkbookFile, ReadsEveryKindOfCellThatXlwtWrites)
{
    // Enough shared strings of both widths that some are split between records.
    WriteWithXlwt(path, R"(
sheet = book.add_sheet('模板')
sheet.write(0, 0, '模板编号'); sheet.write(0, 1, 123456); sheet.write(0, 2, 1.5); sheet.write(0, 3, -7)
sheet.write(0, 4, 12345678901.25); sheet.write(0, 5, 1e20); sheet.write(0, 6, True)
sheet.write(0, 7, 2016112400000007); sheet.write(0, 9, 'Y ')
sheet.row(1).write_blanks(0, 5, xlwt.easyxf('font: bold on'))
sheet.write(1, 6, 'après')
sheet.write_rich_text(2, 0, ['普通', ('加粗', xlwt.easyxf('font: bold on').font), ' tail'])
for r in range(3, 900):
    sheet.write(r, 0, '电子协议模板标题%d' % r if r % 3 else 'latin %d' % r * 3)
    sheet.write(r, 1, r * 1000)
book.add_sheet('Second').write(4, 2, '第二')
book.add_sheet('空')
)");
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
    const Workbook workbook = *ReadWorkbook(path);
    // Column 8 was never written, so it appears as an empty text that keeps "Y " in column 9. The
    // blank at the end of "Y " is part of the text and stays.
    EXPECT_THAT(workbook.sheets[0].rows[0], ElementsAre("模板编号", "123456", "1.5", "-7", "12345678901.25",
                                                        "1e+20", "TRUE", "2016112400000007", "", "Y "));
    // The runs of a rich text are joined, and their fonts leave no trace in the text.
    EXPECT_EQ(workbook.sheets[0].Text(2, 0), "普通加粗 tail");
    EXPECT_EQ(workbook.sheets[0].Text(899, 0), "电子协议模板标题899");
    EXPECT_EQ(workbook.sheets[1].Text(4, 2), "第二");
    // A sheet without cells answers with an empty text for a place that it does not have.
    EXPECT_EQ(workbook.sheets[2].Text(0, 0), "");
}

/// Shared strings whose characters run on in CONTINUE records that change their width.
QByteArray SplitStrings()
{
    // The table has three strings. The first counts 6 characters: two wide ones here, then "cdef"
    // in one byte each after the CONTINUE's own flag of 0. The second counts 5: "ab", then three
    // wide ones after a flag of 1. A reader that kept the old width across the border, or took the
    // flag for a character, would garble both and lose the start of "end".
    return Record(0x00FC, U32(3) + U32(3) + U16(6) + '\x01' + WideChars("协议")) +
           Record(0x003C, '\0' + QByteArray("cdef") + U16(5) + '\0' + "ab") +
           Record(0x003C, '\x01' + WideChars("c文本") + Narrow("end"));
}

TEST_F(WorkbookFile, ReadsWhatOnlyExcelWrites)
{
    const double pi = 3.14159265358979;
    Fixture fixture;
    fixture.globals = Record(0x0042, U16(1200)) + SplitStrings();
    // A packed number keeps two flags in its low bits: 2 marks an integer and 1 a value in
    // hundredths. So 123456 << 2 | 2 is 123456, and 150 << 2 | 3 is 150 / 100 = 1.5. Without the 2
    // the bits are the top of a double, which is enough for -2.5. A formula result whose last two
    // bytes are 0xFF is no number: a first byte of 0 announces a text in a STRING record, and 1 a
    // Boolean.
    fixture.sheets = {
        {"Cells",
         Record(0x00FD, Cell(0, 0) + U32(0)) + Record(0x00FD, Cell(0, 1) + U32(1)) +
             Record(0x00FD, Cell(0, 2) + U32(2))
             // MULRK: an integer, an integer in hundredths, a float
             + Record(0x00BD, U16(1) + U16(1) + U16(0) + U32(123456 << 2 | 2) + U16(0) + U32(150 << 2 | 3) +
                                  U16(0) + U32(quint32(std::bit_cast<quint64>(-2.5) >> 32)) + U16(3))
             // formula results: a text in a STRING record, which runs on in a CONTINUE; a number; a Boolean
             + Record(0x0006, Cell(2, 0) + QByteArray("\0\0\0\0\0\0\xFF\xFF", 8) + QByteArray(8, '\0')) +
             Record(0x0207, U16(7) + '\0' + "for") + Record(0x003C, '\x01' + WideChars("mula")) +
             Record(0x0006, Cell(2, 1) + F64(pi) + QByteArray(8, '\0')) +
             Record(0x0006, Cell(2, 2) + QByteArray("\x01\0\x01\0\0\0\xFF\xFF", 8) + QByteArray(8, '\0')) +
             Record(0x0205, Cell(2, 3) + QByteArray("\x07\x01", 2))
             // a chart inside the sheet has cells of its own, which are not the sheet's
             + Bof(false, 0x0020) + Record(0x0203, Cell(0, 0) + F64(9)) + Record(0x000A, {}) +
             Record(0x0204, Cell(3, 0) + U16(2) + '\x01' + WideChars("标签"))
             // formulas under the id of the 4.0 format, as some writers still give them
             + Record(0x0406, Cell(2, 4) + F64(7) + QByteArray(8, '\0')) +
             Record(0x0406, Cell(3, 1) + QByteArray("\0\0\0\0\0\0\xFF\xFF", 8) + QByteArray(8, '\0')) +
             Record(0x0207, U16(3) + '\0' + "old")},
    };
    SaveFixture(path, fixture);

    ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
    const WorkbookSheet sheet = ReadWorkbook(path)->sheets[0];
    // The chart's own cell at row 0, column 0 holds 9. It must not replace the sheet's text there.
    EXPECT_THAT(sheet.rows[0], ElementsAre("协议cdef", "abc文本", "end"));
    EXPECT_THAT(sheet.rows[1], ElementsAre("", "123456", "1.5", "-2.5"));
    // A calculated number is shown with 15 significant digits. The error cell holds code 7, which
    // reads as #DIV/0!.
    EXPECT_THAT(sheet.rows[2], ElementsAre("formula", "3.14159265358979", "TRUE", "#DIV/0!", "7"));
    EXPECT_THAT(sheet.rows[3], ElementsAre("标签", "old"));

    // Marks the cell whose formula has the id of the 4.0 format and whose text lies in a STRING
    // record after it. Both have to give way to the new text.
    ASSERT_TRUE(WriteWorkbookCell(path, 0, 3, 1, "Y"));
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
    EXPECT_EQ(ReadWorkbook(path)->sheets[0].Text(3, 1), "Y");
}

TEST_F(WorkbookFile, ReadsExcel95InTheChineseCodePage)
{
    Fixture fixture{.biff5 = true};
    fixture.globals = Record(0x0042, U16(936));
    // This format has no flag byte, and the count before a text is in bytes: the four characters
    // here take 2 + 1 + 2 + 2 = 7.
    const QByteArray title = ToGbk(u"誠|東億");
    // An empty text ends its record.
    fixture.sheets = {{"协议", Record(0x0204, Cell(0, 0) + U16(int(title.size())) + title) +
                                   Record(0x027E, Cell(0, 1) + U32(42 << 2 | 2)) +
                                   Record(0x0204, Cell(1, 0) + U16(0))}};
    SaveFixture(path, fixture);

    ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
    const Workbook workbook = *ReadWorkbook(path);
    EXPECT_EQ(workbook.sheets[0].name, "协议");
    EXPECT_THAT(workbook.sheets[0].rows[0], ElementsAre("誠|東億", "42"));
}

/// A 5.0/95 file of one sheet whose first cell holds these bytes, with a CODEPAGE record when `codePage` is
/// not 0.
Fixture Excel95(int codePage, const QByteArray& text)
{
    Fixture fixture{.biff5 = true};
    // With codePage 0 the record is left out, and the reader has to fall back on a code page of
    // its own, which the tests expect to be GBK.
    if (codePage != 0)
        fixture.globals = Record(0x0042, U16(codePage));
    fixture.sheets = {{"S", Record(0x0204, Cell(0, 0) + U16(int(text.size())) + text)}};
    return fixture;
}

TEST_F(WorkbookFile, ReadsAndMarksExcel95InItsOwnCodePage)
{
    struct Case {
        int codePage; ///< 0 for none
        QByteArray bytes;
        QString text;
        QString mark;
        QString foreign; ///< what the code page cannot carry, if anything
    };
    // The values 1252 and 0x8001 must read the same bytes alike. Each mark uses characters of its
    // own code page, so a writer that put GBK into every file would fail at "Café – “Y”" or "Да".
    const QByteArray western("\x80 \x93x\x94 \x96 \x85 \x8a");
    const Case cases[] = {
        {1252, western, "€ “x” – … Š", "Café – “Y”", "是"},
        {0x8001, western, "€ “x” – … Š", "Y…", "Привет"},
        {1251, "\xcf\xf0\xe8\xe2\xe5\xf2", "Привет", "Да", "是"},
        {1250, "\x8a\x9a\xe8", "Ššč", "Łódź", "Привет"},
        {936, ToGbk(u"誠|東億"), "誠|東億", "是", "😀"},
        {936, ToGbk(u"誠") + "\x80", "誠€", "€是", "😀"},     // the one byte of the code page above ASCII
        {1200, QByteArray("!j\x7fg", 4), "模板", "是😀", {}}, // as another writer gives them
        {0, ToGbk(u"誠|東億"), "誠|東億", "是", "😀"},
    };
    for (const Case& c : cases) {
        SaveFixture(path, Excel95(c.codePage, c.bytes));
        EXPECT_EQ(ReadWorkbook(path)->sheets[0].Text(0, 0), c.text) << c.codePage;
        // The mark goes beside the text, so the next line can show that both survive in one code
        // page.
        ASSERT_TRUE(WriteWorkbookCell(path, 0, 0, 1, c.mark)) << c.codePage;
        EXPECT_THAT(ReadWorkbook(path)->sheets[0].rows[0], ElementsAre(c.text, c.mark)) << c.codePage;
        // xlrd knows neither the station's code page nor UTF-16 in this format, nor the euro of 936.
        if (c.codePage != 0 && c.codePage != 1200 && !(c.codePage == 936 && c.text.contains(u'€'))) {
            ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
        }

        if (c.foreign.isEmpty())
            continue;
        // Taken after the successful mark, so the refused one is compared with a file that already
        // holds "Y" or its like. A replacement character in the file instead of a refusal would
        // count as a failure.
        const QByteArray marked = ReadFile(path);
        WorkbookError error;
        EXPECT_FALSE(WriteWorkbookCell(path, 0, 0, 2, c.foreign, &error)) << c.codePage;
        EXPECT_THAT(error.reason.toStdString(), HasSubstr("代码页"));
        EXPECT_TRUE(ReadFile(path) == marked) << "a refused mark changed the file";
    }
}

TEST_F(WorkbookFile, FindsTheWorkbookStreamByItsNameInAnyLetterCase)
{
    WriteWithXlwt(path, "book.add_sheet('S').write(1, 2, '标题')");
    const QByteArray xlwt = ReadFile(path);
    SaveFixture(path, Excel95(936, ToGbk(u"标题")));
    const QByteArray excel95 = ReadFile(path);
    // The container's directory stores names in UTF-16, so the name has to be searched for in
    // those bytes.
    const auto utf16 = [](const QString& name) {
        return QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    };
    const std::tuple<QByteArray, QString, QString> cases[] = {
        {xlwt, "Workbook", "WORKBOOK"},
        {xlwt, "Workbook", "workbook"},
        {excel95, "Book", "BOOK"},
        {excel95, "Book", "book"},
    };
    for (const auto& [file, name, spelling] : cases) {
        // A single match proves that the replacement below touches the directory entry and no text
        // elsewhere. Old and new spelling have the same length, so nothing in the file moves.
        ASSERT_EQ(file.count(utf16(name)), 1);
        WriteFile(path, QByteArray(file).replace(utf16(name), utf16(spelling)));
        WorkbookError error;
        ASSERT_TRUE(ReadWorkbook(path, &error)) << spelling << ": " << error.reason;
        ASSERT_TRUE(WriteWorkbookCell(path, 0, 1, 3, "Y", &error)) << spelling << ": " << error.reason;
        ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
        EXPECT_EQ(ReadWorkbook(path)->sheets[0].Text(1, 3), "Y") << spelling;
        EXPECT_EQ(ReadFile(path).count(utf16(spelling)), 1) << "the stream keeps its name";
    }
}

TEST_F(WorkbookFile, RefusesWhatItCannotRead)
{
    WorkbookError error;
    const auto refused = [&](const QString& file) {
        // Clearing the error first keeps the reason of an earlier refusal from passing for this
        // one.
        error = {};
        return !ReadWorkbook(file, &error) && !error.reason.isEmpty();
    };
    const QByteArray sheet = Record(0x0204, Cell(0, 0) + Narrow("x"));

    // A record with the id 0x002F says that the file is encrypted. The reason must say so, and the
    // same file must refuse a mark too.
    SaveFixture(path, {.globals = Record(0x002F, U16(1) + QByteArray(52, '\x11')), .sheets = {{"S", sheet}}});
    EXPECT_TRUE(refused(path));
    EXPECT_THAT(error.reason.toStdString(), HasSubstr("加密"));
    EXPECT_FALSE(WriteWorkbookCell(path, 0, 0, 0, "Y"));

    // The count 0xFFFFFFFF must be refused without reserving memory for that many strings. The
    // second text claims 60000 wide characters and has 2 bytes. The last table has one string,
    // while the cell asks for index 5.
    const std::pair<const char*, QByteArray> damaged[] = {
        {"a count of shared strings that no file holds", Record(0x00FC, U32(~0u) + U32(~0u))},
        {"a shared string longer than its records",
         Record(0x00FC, U32(1) + U32(1) + U16(60000) + '\x01' + "ab")},
        {"a string index past the table", Record(0x00FC, U32(1) + U32(1) + Narrow("a"))},
    };
    for (const auto& [what, strings] : damaged) {
        SaveFixture(path, {.globals = strings, .sheets = {{"S", Record(0x00FD, Cell(0, 0) + U32(5))}}});
        EXPECT_TRUE(refused(path)) << what;
    }
    // Columns run from 0 to 255 in this format, so 300 cannot be a place in the sheet.
    SaveFixture(path, {.sheets = {{"S", Record(0x0204, Cell(0, 300) + Narrow("x"))}}});
    EXPECT_TRUE(refused(path)) << "a column past the last";
    // The stream starts with a worksheet's BOF where the workbook's globals are due, so there is
    // no sheet list to follow.
    SaveStream(path, "Workbook", Bof(false, 0x0010) + sheet);
    EXPECT_TRUE(refused(path)) << "a sheet without a workbook";
    // The bytes are a readable workbook. The refusal rests on the stream's name alone.
    SaveStream(path, "WordDocument", StreamOf({.sheets = {{"S", sheet}}}));
    EXPECT_TRUE(refused(path)) << "a document of another kind";

    WriteFile(Path("text.xls"), "模板编号,模板标题\n");
    EXPECT_TRUE(refused(Path("text.xls")));
    WriteFile(Path("empty.xls"), "");
    EXPECT_TRUE(refused(Path("empty.xls")));
    EXPECT_TRUE(refused(Path("none.xls")));
}

TEST_F(WorkbookFile, SurvivesEveryCutAndDamage)
{
    WriteWithXlwt(path, R"(
sheet = book.add_sheet('S')
for r in range(60):
    sheet.write(r, 0, '标题%d' % r); sheet.write(r, 1, r); sheet.write(r, 2, r / 7)
book.add_sheet('T').write(0, 0, 'x')
)");
    const QByteArray file = ReadFile(path);
    const QByteArray stream = StreamIn(path);

    // A stream cut anywhere before the last sheet's end cannot be read.
    const qsizetype end = stream.lastIndexOf(QByteArray("\x0A\0\0\0", 4)) + 4;
    for (qsizetype length = 0; length < end; length += 7) {
        SaveStream(Path("cut.xls"), "Workbook", stream.first(length));
        EXPECT_FALSE(ReadWorkbook(Path("cut.xls"))) << length;
    }
    // Steps of 509 are not a multiple of the container's 512-byte sectors, so the cuts wander
    // through them: 509 is three bytes before a border, 1018 is six.
    for (qsizetype length = 0; length < file.size(); length += 509) {
        WriteFile(Path("short.xls"), file.first(length));
        EXPECT_FALSE(ReadWorkbook(Path("short.xls"))) << length;
    }
    // Damage may or may not be noticed, but it never crashes, hangs or runs out of memory.
    std::mt19937 random(4);
    for (int round = 0; round < 300; ++round) {
        // Odd rounds damage the workbook stream and wrap it in an intact container, so the damage
        // reaches the record reader. Even rounds damage the file and so mostly test the
        // container's own tables and chains.
        QByteArray damaged = round % 2 ? stream : file;
        // Between one and eight bytes are changed. The generator has a fixed seed, so a round that
        // fails does so again with the same bytes.
        for (int i = 0; i < 1 + round % 8; ++i)
            damaged[random() % damaged.size()] = char(random());
        if (round % 2)
            SaveStream(Path("damaged.xls"), "Workbook", damaged);
        else
            WriteFile(Path("damaged.xls"), damaged);
        (void)ReadWorkbook(Path("damaged.xls"));
        (void)WriteWorkbookCell(Path("damaged.xls"), 0, 3, 3, "Y");
    }
}

// ----- Marking a cell -----

/// What xlrd sees of every cell of every sheet, one line per cell with its format, and of the other streams.
QStringList Everything(const QString& path)
{
    // With formatting_info xlrd also reports blank cells, which carry a format and no text, and
    // the format index of each cell. Without it a mark could destroy a neighbouring blank or a
    // format unseen. A cell's line starts with sheet:row:column and ends with its format index,
    // and the tests below rely on both.
    return RunPython(R"(
import sys, xlrd, xlrd.compdoc
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for i, s in enumerate(book.sheets()):
    print(s.name, [(c, info.width, info.xf_index) for c, info in sorted(s.colinfo_map.items())])
    for r in range(s.nrows):
        for c in range(s.row_len(r)):
            if s.cell_type(r, c) != xlrd.XL_CELL_EMPTY:
                print('%d:%d:%d' % (i, r, c), s.cell_type(r, c), repr(s.cell_value(r, c)), s.cell_xf_index(r, c))
doc = xlrd.compdoc.CompDoc(open(sys.argv[1], 'rb').read())
stream = doc.get_named_stream('\x05SummaryInformation')
print(stream and stream.hex())
)",
                     {path})
        .split('\n');
}

QStringList Without(QStringList lines, const QStringList& others)
{
    // removeOne takes away one occurrence per line, so a line that appears twice on one side and
    // once on the other is still reported.
    for (const QString& line : others)
        lines.removeOne(line);
    return lines;
}

struct Mark {
    const char* what;
    int sheet, row, column;
};

TEST_F(WorkbookFile, MarksOneCellAndLeavesAllElseAsItWas)
{
    WriteWithXlwt(path, R"(
money = xlwt.easyxf(num_format_str='#,##0.00')
for name in ('导入', 'Second', 'Third'):
    sheet = book.add_sheet(name)
    sheet.col(1).width = 6000
    for r in range(40):
        sheet.write(r, 0, '%s标题%d' % (name, r), xlwt.easyxf('font: bold on'))
        sheet.write(r, 1, r * 1.25, money)
        sheet.write(r, 2, 'N')
    sheet.row(5).write_blanks(3, 8, xlwt.easyxf('pattern: pattern solid;'))
    sheet.write(50, 7, 'last')
)");
    const Mark marks[] = {
        {"a text cell", 0, 3, 2},
        {"a number cell", 0, 4, 1},
        {"inside a run of blanks", 0, 5, 5},
        {"at a run's start", 0, 5, 3},
        {"at a run's end", 0, 5, 8},
        {"absent, within its row", 0, 6, 9},
        {"absent, in a row of none", 1, 45, 0},
        {"in the last sheet", 2, 50, 7},
    };
    // The marks pile up in one file: each starts from what the one before left, so a mark that
    // upset the stream would also trouble those after it.
    for (const Mark& mark : marks) {
        const QStringList before = Everything(path);
        WorkbookError error;
        ASSERT_TRUE(WriteWorkbookCell(path, mark.sheet, mark.row, mark.column, "Y 是", &error))
            << mark.what << ": " << error.reason;
        ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
        EXPECT_EQ(ReadWorkbook(path)->sheets[mark.sheet].Text(mark.row, mark.column), "Y 是") << mark.what;

        // Only the marked cell's line changes, and the cell keeps its format.
        const QStringList after = Everything(path);
        // The blank at the end belongs to the key. Without it "0:3:2" would also match the cell in
        // column 20.
        const QString cell = QString("%1:%2:%3 ").arg(mark.sheet).arg(mark.row).arg(mark.column);
        const QStringList added = Without(after, before);
        const QStringList removed = Without(before, after);
        ASSERT_EQ(added.size(), 1) << mark.what;
        // The five characters after the key are "1 'Y ", where 1 is xlrd's type for a text. The
        // rest of the line, 是 and the format, is left to the other checks.
        EXPECT_EQ(added[0].left(cell.size() + 5), cell + "1 'Y ") << mark.what;
        // A cell that existed loses its old line, even a blank within a run. An absent one has no
        // line to lose, so the list may be empty.
        ASSERT_LE(removed.size(), 1) << mark.what;
        if (!removed.empty()) {
            EXPECT_TRUE(removed[0].startsWith(cell)) << mark.what;
            // The last word of a line is the format index. A mark that turned the cell's money
            // format or fill into the default would change it.
            EXPECT_EQ(removed[0].split(' ').last(), added[0].split(' ').last()) << mark.what;
        }
    }
}

TEST_F(WorkbookFile, MarksAFormulaAnExcel95FileAndKeepsOtherSheetsIndexes)
{
    // The second sheet's INDEX points at its DBCELL, which moves when the first sheet grows.
    Fixture fixture;
    // Both sheets start with an INDEX record (0x020B) and end with a DBCELL record (0x00D7). In an
    // INDEX the fifth number of four bytes, at offset 16, is the place of a DBCELL counted from
    // the start of the stream.
    fixture.sheets = {
        {"A", Record(0x0200, U32(0) + U32(1) + U16(0) + U16(1) + U16(0)) +
                  Record(0x020B, U32(0) + U32(0) + U32(1) + U32(0) + U32(0)) +
                  Record(0x0006, Cell(0, 0) + QByteArray("\0\0\0\0\0\0\xFF\xFF", 8) + QByteArray(8, '\0')) +
                  Record(0x0207, U16(3) + '\0' + "old") + Record(0x00D7, U32(0))},
        {"B", Record(0x020B, U32(0) + U32(0) + U32(1) + U32(0) + U32(0)) +
                  Record(0x0204, Cell(0, 0) + Narrow("b")) + Record(0x00D7, U32(0))},
    };
    QByteArray stream = StreamOf(fixture);
    const qsizetype indexAt = stream.lastIndexOf(QByteArray("\x0B\x02", 2));
    const qsizetype dbCellAt = stream.lastIndexOf(QByteArray("\xD7\x00\x04\x00", 4));
    // Points the second sheet's INDEX at its DBCELL: 4 bytes for the record's id and size, then 16
    // to the fifth number. The fixture could only write 0 there, since the place is known once the
    // stream is built.
    qToLittleEndian(quint32(dbCellAt), stream.data() + indexAt + 4 + 16);
    SaveStream(path, "Workbook", stream);

    // The new text is longer than the old one, so everything in the second sheet moves and a
    // pointer that was merely copied would miss.
    ASSERT_TRUE(WriteWorkbookCell(path, 0, 0, 0, "marked and longer"));
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
    EXPECT_EQ(ReadWorkbook(path)->sheets[0].Text(0, 0), "marked and longer");
    const QByteArray after = StreamIn(path);
    const qsizetype newIndexAt = after.lastIndexOf(QByteArray("\x0B\x02", 2));
    EXPECT_EQ(after.indexOf(QByteArray("\x0B\x02", 2)), newIndexAt) << "the edited sheet keeps no INDEX";
    // The pointer in the marked file must land on the id of a DBCELL record. The check against the
    // old place below makes sure that the record did move, without which this one would prove
    // nothing.
    const quint32 pointsAt = qFromLittleEndian<quint32>(after.constData() + newIndexAt + 4 + 16);
    EXPECT_EQ(after.mid(pointsAt, 2), QByteArray("\xD7\x00", 2));
    EXPECT_NE(pointsAt, quint32(dbCellAt));

    Fixture old{.biff5 = true};
    old.globals = Record(0x0042, U16(936));
    old.sheets = {{"旧", Record(0x0204, Cell(0, 0) + U16(1) + "N")}};
    SaveFixture(Path("old.xls"), old);
    ASSERT_TRUE(WriteWorkbookCell(Path("old.xls"), 0, 0, 1, "是"));
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(Path("old.xls")));
    EXPECT_THAT(ReadWorkbook(Path("old.xls"))->sheets[0].rows[0], ElementsAre("N", "是"));
}

/// The used range of a sheet and the columns of each of its rows, as DIMENSIONS and ROW records hold them:
/// first and end.
struct Bounds {
    // The end values lie one past the last used place, so rows 2 and 3 are given as 2 and 4.
    int firstRow = 0, endRow = 0, firstColumn = 0, endColumn = 0;
    QMap<int, std::pair<int, int>> rows;

    bool operator==(const Bounds&) const = default;
};

// GoogleTest finds this function by its name and argument and uses it in failure messages. Without
// it a Bounds would be printed as raw bytes.
void PrintTo(const Bounds& bounds, std::ostream* out)
{
    *out << "rows " << bounds.firstRow << ".." << bounds.endRow << ", columns " << bounds.firstColumn << ".."
         << bounds.endColumn;
    for (auto row = bounds.rows.begin(); row != bounds.rows.end(); ++row)
        *out << "; row " << row.key() << ": " << row->first << ".." << row->second;
}

/// The bounds that the first sheet's records give.
Bounds BoundsIn(const QByteArray& stream, bool biff5)
{
    const auto u16 = [&](qsizetype at) { return int(qFromLittleEndian<quint16>(stream.constData() + at)); };
    const auto u32 = [&](qsizetype at) { return int(qFromLittleEndian<quint32>(stream.constData() + at)); };
    Bounds bounds;
    bool inSheet = false;
    // Steps from record to record by the size in each header. It reads the fields without checking
    // their size, so it suits the streams that these tests build and mark, not damaged ones.
    for (qsizetype at = 0; at + 4 <= stream.size(); at += 4 + u16(at + 2)) {
        const int id = u16(at);
        const qsizetype data = at + 4;
        // A worksheet's BOF switches the collecting on. The globals come first, and their records
        // must not be taken for the sheet's.
        if (id == 0x0809)
            inSheet = u16(data + 2) == 0x0010;
        else if (inSheet && id == 0x0200 && biff5)
            bounds = {u16(data), u16(data + 2), u16(data + 4), u16(data + 6), bounds.rows};
        else if (inSheet && id == 0x0200)
            bounds = {u32(data), u32(data + 4), u16(data + 8), u16(data + 10), bounds.rows};
        else if (inSheet && id == 0x0208)
            bounds.rows[u16(data)] = {u16(data + 2), u16(data + 4)};
        else if (inSheet && id == 0x000A)
            break;
    }
    return bounds;
}

TEST_F(WorkbookFile, AMarkOutsideTheUsedRangeWidensTheRangeAndItsRow)
{
    // Rows 2 and 3 of columns 1 and 2 are used.
    const auto sheet = [](bool biff5) {
        // The used range holds its rows in 16 bits in the 5.0/95 format and in 32 bits in the
        // 97-2003 one, while the columns have 16 bits in both. BoundsIn makes the same
        // distinction.
        const QByteArray range = biff5 ? U16(2) + U16(4) : U32(2) + U32(4);
        QByteArray records = Record(0x0200, range + U16(1) + U16(3) + U16(0));
        for (int row : {2, 3})
            records += Record(0x0208, U16(row) + U16(1) + U16(3) + U16(255) + QByteArray(8, '\0'));
        for (int row : {2, 3})
            for (int column : {1, 2})
                records +=
                    Record(0x0204, Cell(row, column) + U16(1) + (biff5 ? "" : QByteArray(1, '\0')) + "x");
        return records;
    };
    const Bounds used{2, 4, 1, 3, {{2, {1, 3}}, {3, {1, 3}}}};
    struct Case {
        int row, column;
        Bounds expected;
    };
    // A mark in column 5 of row 3 raises the end column from 3 to 6, for the sheet and for that
    // row, and leaves row 2 alone. Row 0 and row 9 have no ROW record, so the sheet's range grows
    // and the list of rows stays as it was. The last case lies inside the range and changes
    // nothing.
    const Case cases[] = {
        {3, 5, {2, 4, 1, 6, {{2, {1, 3}}, {3, {1, 6}}}}},
        {2, 0, {2, 4, 0, 3, {{2, {0, 3}}, {3, {1, 3}}}}},
        {0, 0, {0, 4, 0, 3, used.rows}},
        {9, 2, {2, 10, 1, 3, used.rows}},
        {3, 2, used},
    };
    for (const bool biff5 : {false, true}) {
        for (const Case& c : cases) {
            Fixture fixture{.biff5 = biff5, .sheets = {{"S", sheet(biff5)}}};
            if (biff5)
                fixture.globals = Record(0x0042, U16(936));
            SaveStream(path, biff5 ? "Book" : "Workbook", StreamOf(fixture));
            ASSERT_TRUE(WriteWorkbookCell(path, 0, c.row, c.column, "Y"));

            OleContainer container;
            std::string error;
            const QByteArray file = ReadFile(path);
            ASSERT_TRUE(ReadOleContainer(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                         std::size_t(file.size()), container, error));
            const OleEntry& stream = *container.RootStream(biff5 ? "Book" : "Workbook");
            EXPECT_EQ(BoundsIn(QByteArray(reinterpret_cast<const char*>(stream.bytes.data()),
                                          qsizetype(stream.bytes.size())),
                               biff5),
                      c.expected)
                << (biff5 ? "5.0/95, " : "97-2003, ") << c.row << ":" << c.column;
            ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
            EXPECT_EQ(ReadWorkbook(path)->sheets[0].Text(c.row, c.column), "Y");
        }
    }
}

TEST_F(WorkbookFile, AMarkThatCannotBeWrittenLeavesTheFile)
{
    // A cell that anchors a shared formula cannot become a text without breaking the cells that share it.
    SaveFixture(path, {.sheets = {{"S", Record(0x0006, Cell(0, 0) + F64(1) + QByteArray(6, '\0')) +
                                            Record(0x04BC, QByteArray(10, '\0'))}}});
    const QByteArray before = ReadFile(path);
    WorkbookError error;
    EXPECT_FALSE(WriteWorkbookCell(path, 0, 0, 0, "Y", &error));
    EXPECT_FALSE(error.reason.isEmpty());
    // The workbook has one sheet, so index 1 names none, and column 256 is one past the last.
    EXPECT_FALSE(WriteWorkbookCell(path, 1, 0, 0, "Y"));
    EXPECT_FALSE(WriteWorkbookCell(path, 0, 0, 256, "Y"));
    EXPECT_EQ(ReadFile(path), before);
}

// ----- Marking a batch's rows one by one -----

/// Every worksheet as LibreOffice reads it, each saved as text: its rows of cells, by the sheet's name.
QMap<QString, Rows> ReadWithLibreOffice(const QString& path)
{
    // A profile of its own keeps the conversion apart from the user's settings and from an
    // instance that is already running.
    const QTemporaryDir profile;
    const QTemporaryDir out;
    // 44, 34 and 76: comma, quote and UTF-8; -1: every sheet to a file of its own.
    RunProgram("soffice", {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(),
                           "--headless", "--convert-to",
                           "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                           "--outdir", out.path(), path});
    QMap<QString, Rows> sheets;
    // A sheet is saved as the workbook's base name, a hyphen, the sheet's name and ".csv". The
    // prefix and the four characters at the end are cut off again below to get the name back.
    const QString prefix = QFileInfo(path).completeBaseName() + '-';
    for (const QString& file : QDir(out.path()).entryList({"*.csv"}, QDir::Files)) {
        const QString text = QString::fromUtf8(ReadFile(out.filePath(file)));
        Rows rows;
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
            QStringList cells;
            // Splitting at each comma works as long as no text in the test workbooks holds a comma
            // or a line break. Quotes around a cell are removed and doubled quotes inside it
            // become one.
            for (const QString& cell : line.split(','))
                cells += cell.startsWith('"') ? cell.mid(1, cell.size() - 2).replace("\"\"", "\"") : cell;
            rows += cells;
        }
        sheets.insert(file.mid(prefix.size()).chopped(4), Trimmed(rows));
    }
    return sheets;
}

/// The text of every cell as this module reads it, row by row.
Rows CellsOf(const QString& path, int sheet = 0)
{
    // The workbook must be readable, since the result is used without a check. A sheet index past
    // the end gives no rows.
    return Trimmed(ReadWorkbook(path)->sheets.value(sheet).rows);
}

qsizetype BytesThatDiffer(const QByteArray& one, const QByteArray& other)
{
    // A difference in length counts as that many bytes. An inserted byte shifts what follows it
    // and so gives a large number, which is how the limit of 6 in the tests tells a change in
    // place from a rewrite.
    qsizetype differ = std::abs(one.size() - other.size());
    for (qsizetype i = 0; i < std::min(one.size(), other.size()); ++i)
        differ += one[i] != other[i];
    return differ;
}

TEST_F(WorkbookFile, MarksPreparedRowsInPlaceEachOnDiskAtOnce)
{
    // The column to mark holds "N", nothing, a blank with a format, a longer text and a number; the rows
    // are many, so that the stream lies in the container's large blocks.
    WriteWithXlwt(path, R"(
sheet = book.add_sheet('导入')
other = book.add_sheet('Other')
other.write(0, 0, '别的表')
grey = xlwt.easyxf('pattern: pattern solid, fore_colour gray25;')
sheet.write(0, 0, '模板标题'); sheet.write(0, 1, '数据处理'); sheet.write(0, 2, '备注')
for r in range(1, 401):
    sheet.write(r, 0, '标题%d' % r)
    kind = r % 5
    if kind == 0: sheet.write(r, 1, 'N')
    elif kind == 1: sheet.write(r, 1, '', grey)
    elif kind == 2: sheet.write(r, 1, ' n ')
    elif kind == 3: sheet.write(r, 1, 7)
    if r % 7: sheet.write(r, 2, 'note %d' % r)
)");
    const Rows before = CellsOf(path);
    QList<int> rows;
    for (int row = 1; row <= 400; ++row)
        rows += row;
    // A prepared row need not exist in the sheet. Preparing has to make a cell for it that still
    // reads as nothing.
    rows += 450; // past the last row

    WorkbookError error;
    std::optional<WorkbookMarks> marks = WorkbookMarks::Prepare(path, 0, 1, rows, "Y", &error);
    ASSERT_TRUE(marks) << error.reason;
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
    EXPECT_EQ(CellsOf(path), before) << "preparing changed a text";

    Rows expected = before;
    // Taken after preparing, which may change the size. From here on the size must stay the same,
    // because marks go into room that already exists.
    const qsizetype size = ReadFile(path).size();
    // The rows are marked out of order and cover each kind of cell: 5 holds "N", 1 a formatted
    // blank, 2 a longer text, 3 a number and 4 nothing. Row 450 lies past the end, and 200 comes
    // after it to show that going back works.
    for (int row : {5, 1, 2, 3, 4, 400, 450, 200}) {
        const QByteArray unmarked = ReadFile(path);
        ASSERT_TRUE(marks->Mark(row, &error)) << row << ": " << error.reason;
        const QByteArray marked = ReadFile(path);
        EXPECT_EQ(marked.size(), size);
        // A rewrite of the whole file could give the same cells. The small number of changed bytes
        // shows that the mark went into the prepared cell itself.
        EXPECT_LE(BytesThatDiffer(unmarked, marked), 6) << row;
        // Marking row 450 of a sheet with 401 rows makes the expected list grow to 451 rows, and a
        // row with one cell needs a second one before it can hold the mark.
        expected.resize(std::max<qsizetype>(expected.size(), row + 1));
        expected[row].resize(std::max<qsizetype>(expected[row].size(), 2));
        expected[row][1] = "Y";
        EXPECT_EQ(CellsOf(path), Trimmed(expected)) << row;
    }
    EXPECT_FALSE(marks->Mark(0, &error)) << "a row that was not prepared";
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
    const QMap<QString, Rows> judged = ReadWithLibreOffice(path);
    // QMap sorts its keys, so "Other" comes first although it is the second sheet.
    EXPECT_EQ(judged.keys(), QStringList({"Other", "导入"}));
    EXPECT_EQ(judged.value("导入"), Trimmed(expected));
    EXPECT_EQ(judged.value("Other"), CellsOf(path, 1));

    // A program that only touched the file left it as it was; another program's change is noticed and left
    // alone, whether it put a copy in the file's place or wrote into it.
    const QByteArray mine = ReadFile(path);
    {
        // The modification time moves 90 seconds ahead while the bytes stay. A check that went by
        // the time alone would refuse the next mark.
        QFile file(path);
        ASSERT_TRUE(
            file.open(QIODevice::ReadWrite) &&
            file.setFileTime(QDateTime::currentDateTime().addSecs(90), QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(marks->CanMark(6, &error)) << error.reason;
    WriteFile(Path("copy.xls"), mine);
    // rename puts the copy in the place of the existing file in one step, which QFile::rename
    // refuses to do. The bytes are equal, so the refusal that follows must come from the file
    // being another one.
    ASSERT_EQ(::rename(QFile::encodeName(Path("copy.xls")).constData(), QFile::encodeName(path).constData()),
              0);
    EXPECT_FALSE(marks->CanMark(6, &error));
    EXPECT_FALSE(marks->Mark(6, &error));
    EXPECT_THAT(error.reason.toStdString(), HasSubstr("改动"));
    // Now the contents differ as well. The last check shows that the refused mark did not write
    // over the other program's byte.
    WriteFile(path, mine + "x");
    EXPECT_FALSE(marks->Mark(6, &error));
    EXPECT_THAT(error.reason.toStdString(), HasSubstr("改动"));
    EXPECT_TRUE(ReadFile(path) == mine + "x");
}

TEST_F(WorkbookFile, MarksRowsOfSmallAndOldWorkbooksInPlace)
{
    // A stream of a few rows lies in the container's small blocks.
    WorkbookSheet small{.name = "S"};
    // The column to mark holds "N", an empty text and, in the last row, no cell at all.
    small.rows = {{"模板标题", "数据处理"}, {"甲", "N"}, {"乙", ""}, {"丙"}};
    ASSERT_TRUE(WriteNewWorkbook(Path("small.xls"), small, {}));
    Fixture old{.biff5 = true};
    old.globals = Record(0x0042, U16(1252));
    // The text "Caf\xe9" is in code page 1252. A file prepared in any other code page would no
    // longer read the same. This sheet has no row 3, so marking it adds one.
    old.sheets = {{"S", Record(0x0204, Cell(0, 0) + U16(5) + "title") +
                            Record(0x0204, Cell(1, 0) + U16(4) + "Caf\xe9") +
                            Record(0x0204, Cell(1, 1) + U16(1) + "N") +
                            Record(0x0204, Cell(2, 0) + U16(1) + "x")}};
    SaveFixture(Path("old.xls"), old);

    for (const QString& file : {Path("small.xls"), Path("old.xls")}) {
        const Rows before = CellsOf(file);
        WorkbookError error;
        std::optional<WorkbookMarks> marks = WorkbookMarks::Prepare(file, 0, 1, {1, 2, 3}, "Y", &error);
        ASSERT_TRUE(marks) << error.reason;
        EXPECT_EQ(CellsOf(file), before);
        // Row 2 is prepared and never marked. It must go on reading as it did, as it would after
        // an import that was stopped halfway.
        for (int row : {3, 1}) {
            const QByteArray unmarked = ReadFile(file);
            ASSERT_TRUE(marks->Mark(row, &error)) << error.reason;
            EXPECT_LE(BytesThatDiffer(unmarked, ReadFile(file)), 6);
        }
        Rows expected = before;
        expected.resize(4);
        expected[1][1] = "Y";
        // Row 3 has a first cell in one workbook and none in the other. value(0) gives an empty
        // text for the missing one, so one expectation serves both.
        expected[3] = QStringList{expected[3].value(0), "Y"};
        EXPECT_EQ(CellsOf(file), expected) << file;
        ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(file));
        EXPECT_EQ(ReadWithLibreOffice(file).value("S"), expected) << file;
    }
}

TEST_F(WorkbookFile, AWorkbookThatCannotBePreparedIsLeftAsItWas)
{
    SaveFixture(path, {.sheets = {{"S", Record(0x0006, Cell(1, 1) + F64(1) + QByteArray(6, '\0')) +
                                            Record(0x04BC, QByteArray(10, '\0')) +
                                            Record(0x0204, Cell(2, 1) + Narrow("N"))}}});
    const QByteArray before = ReadFile(path);
    WorkbookError error;
    EXPECT_FALSE(WorkbookMarks::Prepare(path, 1, 1, {1}, "Y", &error)) << "no such sheet";
    // The mark has 300 characters, which the module refuses before it changes the file.
    EXPECT_FALSE(WorkbookMarks::Prepare(path, 0, 1, {1}, QString(300, 'Y'), &error)) << "too long a mark";
    EXPECT_FALSE(WorkbookMarks::Prepare(Path("none.xls"), 0, 1, {1}, "Y", &error));
    EXPECT_TRUE(ReadFile(path) == before);

    // The cell that anchors a shared formula cannot be marked; the others can.
    std::optional<WorkbookMarks> marks = WorkbookMarks::Prepare(path, 0, 1, {1, 2}, "Y", &error);
    // One row that cannot be marked does not stop the preparation of the others. Its refusal comes
    // from Mark, with the reason that belongs to that row.
    ASSERT_TRUE(marks) << error.reason;
    EXPECT_FALSE(marks->Mark(1, &error));
    EXPECT_THAT(error.reason.toStdString(), HasSubstr("共享公式"));
    EXPECT_TRUE(marks->Mark(2, &error)) << error.reason;
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
    // Row 0 has no cells. Row 1 still shows the formula's stored result of 1.
    EXPECT_EQ(CellsOf(path), Rows({{}, {"", "1"}, {"", "Y"}}));
}

TEST_F(WorkbookFile, AContinueOfTheSharedStringsThatTakesAByteOfTheNextRecordIsMarkedWholeOrNotAtAll)
{
    // Shared strings enough to go on in a CONTINUE record, which the globals' EOF follows, and a formula,
    // whose record's odd length puts the sheet's records after it at odd places.
    WriteWithXlwt(Path("whole.xls"), R"(
sheet = book.add_sheet('模板')
sheet.write(0, 2, xlwt.Formula('1+1'))
for r in range(330):
    sheet.write(r, 0, '文本%04d' % r); sheet.write(r, 1, 'text%04d' % r)
)");
    QByteArray stream = StreamIn(Path("whole.xls"));
    qsizetype at = 0;
    // Walks the records up to the first CONTINUE, which carries the second part of the shared
    // strings.
    while (at + 4 <= stream.size() && qFromLittleEndian<quint16>(stream.constData() + at) != 0x003C)
        at += 4 + qFromLittleEndian<quint16>(stream.constData() + at + 2);
    ASSERT_LE(at + 4, stream.size()) << "no CONTINUE";
    const quint16 length = qFromLittleEndian<quint16>(stream.constData() + at + 2);
    // The EOF has no data, so it is exactly the four bytes of its id and size. The damage needs it
    // right here, since the longer CONTINUE is to swallow its first byte.
    ASSERT_EQ(stream.mid(at + 4 + length, 4), Record(0x000A, {}));
    // One byte too long, the CONTINUE takes the first of the EOF's. The globals are then walked one byte
    // off: the rest of the EOF and the sheet's BOF read as a record that reaches into the sheet, up to one
    // of its records past the formula, and the walk ends at the sheet's EOF. The strings and the sheet are
    // whole, and xlrd and LibreOffice read every cell as we do, LibreOffice with the formula computed.
    qToLittleEndian(quint16(length + 1), stream.data() + at + 2);
    SaveStream(path, "Workbook", stream);
    const QByteArray damaged = ReadFile(path);
    const Rows whole = CellsOf(Path("whole.xls"));
    // The comparison with the undamaged workbook comes before any mark. If the damaged file were
    // not read whole, the later checks would say nothing about marking.
    ASSERT_EQ(CellsOf(path), whole);
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
    Rows computed = whole;
    // LibreOffice works the formula out, so 1+1 appears as a third cell in row 0. Our own reading
    // has no text for it.
    computed[0] += "2";
    EXPECT_EQ(ReadWithLibreOffice(path).value("模板"), computed);

    // The mark goes into a new cell, so that every record after it moves and the walk one byte off lands
    // elsewhere. A mark is written only into a file that both read whole with it.
    Rows marked = whole;
    // Row 1 has two cells. The empty text fills column 2, so that the mark lands in column 3, the
    // one marked below.
    marked[1] += {"", "Y"};
    // Accepts either outcome, but none in between: a written mark must give the full expected
    // sheet to both readers, and a refused one needs a reason and the very bytes from before.
    const auto expectMarkedOrLeft = [&](bool written, const WorkbookError& error, const QByteArray& before) {
        if (written) {
            WorkbookError unread;
            const std::optional<Workbook> after = ReadWorkbook(path, &unread);
            ASSERT_TRUE(after) << "marked into a workbook that cannot be read: " << unread.reason;
            EXPECT_EQ(Trimmed(after->sheets.value(0).rows), marked);
            ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
        } else {
            EXPECT_FALSE(error.reason.isEmpty());
            EXPECT_TRUE(ReadFile(path) == before);
        }
    };
    WorkbookError error;
    // The error is passed by reference and the mark is written while the arguments are evaluated,
    // so the function sees the reason that this call left.
    expectMarkedOrLeft(WriteWorkbookCell(path, 0, 1, 3, "Y", &error), error, damaged);

    WriteFile(path, damaged);
    std::optional<WorkbookMarks> marks = WorkbookMarks::Prepare(path, 0, 3, {1, 2}, "Y", &error);
    // Refusing to prepare is allowed too, and then the damaged file must still be as it was.
    if (!marks) {
        expectMarkedOrLeft(false, error, damaged);
        return;
    }
    const std::optional<Workbook> ready = ReadWorkbook(path, &error);
    ASSERT_TRUE(ready) << "prepared into a workbook that cannot be read: " << error.reason;
    EXPECT_EQ(Trimmed(ready->sheets.value(0).rows), whole) << "preparing changed a cell";
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
    // A failed mark is compared with the prepared file, not with the damaged one, since preparing
    // has already replaced that.
    const QByteArray prepared = ReadFile(path);
    expectMarkedOrLeft(marks->Mark(1, &error), error, prepared);
}

// ----- What belongs to a cell record -----

TEST_F(WorkbookFile, ANewCellGoesAfterTheRecordsThatBelongToTheFormulaBeforeIt)
{
    // The sheet's last cell is a formula: what follows it is its own, and a reader looks for it right there.
    const QByteArray text =
        Record(0x0006, Cell(1, 0) + QByteArray("\0\0\0\0\0\0\xFF\xFF", 8) + QByteArray(8, '\0'));
    const QByteArray number = Record(0x0006, Cell(1, 0) + F64(2) + QByteArray(8, '\0'));
    const QByteArray string = Record(0x0207, U16(7) + '\0' + "formula");
    // The range that such a record covers: first and last row as 16-bit numbers, then first and
    // last column in one byte each. Here it is the formula's own cell, row 1 and column 0.
    const QByteArray range = U16(1) + U16(1) + '\0' + '\0';
    // In each case the text or number of the formula is followed by records that belong to it. For
    // a shared formula or an array the STRING record comes after the SHRFMLA or ARRAY record, so
    // the new cell may not go directly behind the FORMULA record or before the text.
    const struct {
        const char* what;
        QByteArray records;
        QString result;
    } cases[] = {
        {"a text", text + string, "formula"},
        {"a text that goes on",
         text + Record(0x0207, U16(7) + '\0' + "for") + Record(0x003C, '\0' + QByteArray("mula")), "formula"},
        {"a shared formula's text", text + Record(0x04BC, range + '\0' + '\1' + U16(0)) + string, "formula"},
        {"an array's text", text + Record(0x0221, range + U16(0) + U32(0) + U16(0)) + string, "formula"},
        {"a table's number", number + Record(0x0236, range + QByteArray(10, '\0')), "2"},
    };
    // In reading order both places come directly after the formula's cell, one in the same row and
    // one in the next.
    const Mark marks[] = {{"beside", 0, 1, 1}, {"below", 0, 2, 0}};
    for (const auto& c : cases) {
        for (const Mark& mark : marks) {
            for (const bool prepared : {false, true}) {
                const std::string what =
                    std::string(c.what) + ", " + mark.what + (prepared ? ", prepared" : "");
                SaveFixture(path, {.sheets = {{"S", Record(0x0204, Cell(0, 0) + Narrow("a")) + c.records}}});
                WorkbookError error;
                if (prepared) {
                    std::optional<WorkbookMarks> marks =
                        WorkbookMarks::Prepare(path, 0, mark.column, {mark.row}, "Y", &error);
                    ASSERT_TRUE(marks && marks->Mark(mark.row, &error)) << what << ": " << error.reason;
                } else {
                    ASSERT_TRUE(WriteWorkbookCell(path, 0, mark.row, mark.column, "Y", &error))
                        << what << ": " << error.reason;
                }
                ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path)) << what;
                EXPECT_EQ(ReadWorkbook(path)->sheets[0].Text(1, 0), c.result) << what;
                EXPECT_EQ(ReadWorkbook(path)->sheets[0].Text(mark.row, mark.column), "Y") << what;
                // The formula's records must still stand in the stream as one unbroken run.
                // Reading the right text alone would not prove that.
                EXPECT_TRUE(StreamIn(path).contains(c.records))
                    << what << ": the formula's records were parted";
            }
        }
    }
}

TEST_F(WorkbookFile, ReadsAndMarksAnExcel95TextThatGoesOnInAContinueRecord)
{
    // Excel keeps a cell's text in its record; other writers let a long one go on in the next.
    Fixture fixture{.biff5 = true};
    fixture.globals = Record(0x0042, U16(1252));
    const QByteArray label = "premi\xe8re partie";
    const QByteArray result = "r\xe9sultat";
    // The first text counts 14 bytes, of which 6 are in its own record, "premiè". The formula's
    // text counts 8, with 2 in the STRING record and 6 in the CONTINUE.
    fixture.sheets = {
        {"S", Record(0x0204, Cell(0, 0) + U16(int(label.size())) + label.first(6)) +
                  Record(0x003C, label.sliced(6)) +
                  Record(0x0006, Cell(1, 0) + QByteArray("\0\0\0\0\0\0\xFF\xFF", 8) + QByteArray(8, '\0')) +
                  Record(0x0207, U16(int(result.size())) + result.first(2)) +
                  Record(0x003C, result.sliced(2))}};
    SaveFixture(path, fixture);
    // Both read a formula's text on, and a cell's text as far as its record goes; LibreOffice computes the
    // formula again.
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
    EXPECT_EQ(CellsOf(path), Rows({{"premiè"}, {"résultat"}}));
    EXPECT_EQ(ReadWithLibreOffice(path).value("S").value(0), QStringList{"premiè"});

    // Beside the text, below the formula's, and in place of the text itself.
    for (const Mark& mark : {Mark{"beside", 0, 0, 1}, Mark{"below", 0, 2, 0}, Mark{"in place", 0, 0, 0}}) {
        // The three marks follow each other in one file, so the expected cells are always taken
        // from its present state. After the last of them row 0 holds "Y" twice.
        const Rows before = CellsOf(path);
        WorkbookError error;
        ASSERT_TRUE(WriteWorkbookCell(path, 0, mark.row, mark.column, "Y", &error))
            << mark.what << ": " << error.reason;
        ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path)) << mark.what;
        Rows marked = before;
        marked.resize(std::max<qsizetype>(marked.size(), mark.row + 1));
        marked[mark.row].resize(std::max<qsizetype>(marked[mark.row].size(), mark.column + 1));
        marked[mark.row][mark.column] = "Y";
        EXPECT_EQ(CellsOf(path), marked) << mark.what;
        // Only row 0 is compared here, because LibreOffice computes the formula in row 1 again and
        // need not show the stored text.
        EXPECT_EQ(ReadWithLibreOffice(path).value("S").value(0), marked[0]) << mark.what;
    }
}

// ----- A new workbook -----

TEST_F(WorkbookFile, WritesTextCellsAndWidthsThatXlrdReads)
{
    WorkbookSheet sheet{.name = "结果"};
    sheet.rows = {{"操作类型", "模板编号", "备注"}, {"ADD", "123456", " "}, {"", "", "é"}};
    // The second column cycles through lengths from 0 to 299, so there are empty texts and texts
    // of more than 255 characters. The third holds "0012", which would lose its zeros if it were
    // stored as a number.
    for (int r = 0; r < 3000; ++r)
        sheet.rows += QStringList{QString("电子协议模板标题%1").arg(r), QString(r % 300, 'x'), "0012"};
    ASSERT_TRUE(WriteNewWorkbook(path, sheet, {8, 0, 30}));

    ASSERT_NO_FATAL_FAILURE(ExpectSameAsXlrd(path));
    EXPECT_EQ(Trimmed(ReadWorkbook(path)->sheets[0].rows), Trimmed(sheet.rows));
    // Widths are stored in units of 1/256 of a character: 8 gives 2048 and 30 gives 7680. The 0
    // for the second column means that no width is written, so xlrd lists columns 0 and 2 alone.
    // The format "@" marks a cell as text, which keeps a spreadsheet program from turning an
    // edited "0012" into 12.
    EXPECT_EQ(RunPython(R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = book.sheet_by_index(0)
formats = {book.format_map[book.xf_list[s.cell_xf_index(r, c)].format_key].format_str
           for r in range(s.nrows) for c in range(s.ncols)}
print(sorted(formats), s.cell_type(1, 1) == xlrd.XL_CELL_TEXT,
      [(c, i.width) for c, i in sorted(s.colinfo_map.items())], end='')
)",
                        {path}),
              "['@'] True [(0, 2048), (2, 7680)]");
}

// ----- The file itself -----

TEST_F(WorkbookFile, ReadsOnlyARegularFileOfAWorkbooksSize)
{
    const QString fifo = Path("fifo.xls");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString device = Path("zero.xls");
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    const QString huge = Path("sparse.xls");
    {
        QFile file(huge);
        // Resizing makes a file of 6 GiB with nothing written into it, so on common file systems
        // it takes up almost no space.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64(6) << 30));
    }
    ASSERT_TRUE(QDir().mkdir(Path("folder.xls")));
    using Kind = WorkbookError::Kind;
    const struct {
        QString path;
        Kind kind;
    } cases[] = {
        {fifo, Kind::kNotAFile},
        {device, Kind::kNotAFile},
        {Path("folder.xls"), Kind::kNotAFile},
        {huge, Kind::kTooLarge},
    };
    for (const auto& c : cases) {
        // None of these waits for a writer of the FIFO, and none reads the device or the sparse file.
        WorkbookError error;
        EXPECT_FALSE(ReadWorkbook(c.path, &error)) << c.path;
        EXPECT_EQ(error.kind, c.kind) << c.path;
        // Without a fresh error the kind left by ReadWorkbook would satisfy the check after Open.
        error = {};
        EXPECT_FALSE(WorkbookMarks::Open(c.path, &error)) << c.path;
        EXPECT_EQ(error.kind, c.kind) << c.path;
        EXPECT_FALSE(WriteWorkbookCell(c.path, 0, 0, 0, "Y")) << c.path;
    }
    // A refused mark must not have put a regular file in the place of the FIFO, and the sparse
    // file keeps its size.
    EXPECT_TRUE(QFileInfo(fifo).isSymbolicLink() || !QFileInfo(fifo).isFile());
    EXPECT_EQ(QFileInfo(huge).size(), qint64(6) << 30);
    // The four entries made above and no temporary file. QDir::System is needed for the FIFO to be
    // listed at all.
    EXPECT_THAT(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                testing::SizeIs(4));
}

/// A sheet of titles in the first column and their marks in the second, as xlwt writes it: the titles are
/// shared strings.
void WriteMarkedSheet(const QString& path)
{
    WriteWithXlwt(path, R"(
sheet = book.add_sheet('导入')
sheet.write(0, 0, '模板标题'); sheet.write(0, 1, '数据处理')
for r in range(1, 5):
    sheet.write(r, 0, '标题%d' % r); sheet.write(r, 1, 'N')
)");
}

TEST_F(WorkbookFile, AnImportHoldsItsWorkbookAgainstAnyOther)
{
    WriteMarkedSheet(path);
    std::optional<WorkbookMarks> first = WorkbookMarks::Open(path);
    ASSERT_TRUE(first);
    WorkbookError error;
    // The second attempt comes from the same process and is refused all the same, so the hold does
    // not tell processes apart.
    EXPECT_FALSE(WorkbookMarks::Open(path, &error));
    EXPECT_EQ(error.kind, WorkbookError::Kind::kInUse);
    // Preparing puts a new file in the workbook's place, held before it gets there.
    ASSERT_TRUE(first->Prepare(0, 1, {1, 2}, "Y", &error)) << error.reason;
    error = {};
    EXPECT_FALSE(WorkbookMarks::Open(path, &error));
    EXPECT_EQ(error.kind, WorkbookError::Kind::kInUse);
    // The one-cell function respects the hold as well. It would otherwise replace the file under
    // the import that is marking it.
    EXPECT_FALSE(WriteWorkbookCell(path, 0, 1, 1, "Y", &error));
    EXPECT_EQ(error.kind, WorkbookError::Kind::kInUse);
    EXPECT_TRUE(first->Mark(1, &error)) << error.reason;
    // Destroying the object ends the hold, and the next Open succeeds.
    first.reset();
    EXPECT_TRUE(WorkbookMarks::Open(path, &error)) << error.reason;
}

/// Writes bytes over the file's at the first place where it holds `old`, in place.
void OverwriteInPlace(const QString& path, const QByteArray& old, const QByteArray& replacement)
{
    const qsizetype at = ReadFile(path).indexOf(old);
    ASSERT_GE(at, 0);
    // ReadWrite opens the file without emptying it, so the bytes around the replacement stay and
    // it remains the same file on disk.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(at));
    ASSERT_EQ(file.write(replacement), replacement.size());
}

/// Where the text of the text cell of a row and column, as the module prepares it, lies in the file.
qsizetype LabelTextAt(const QByteArray& file, int row, int column)
{
    const QByteArray place = U16(row) + U16(column);
    // Looks for the id 0x0204 and then for the wanted row and column behind the record's header.
    // The text starts after 4 bytes of header, 6 of cell and 3 for the count and the flag. A match
    // of the two id bytes elsewhere fails the comparison and the search goes on; -1 makes PutByte
    // fail its check.
    for (qsizetype at = file.indexOf("\x04\x02"); at >= 0; at = file.indexOf("\x04\x02", at + 1))
        if (file.mid(at + 4, 4) == place)
            return at + 4 + 6 + 3;
    return -1;
}

/// Writes one byte of the file in place.
void PutByte(const QString& path, qsizetype at, char byte)
{
    ASSERT_GE(at, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(at) && file.putChar(byte));
}

TEST_F(WorkbookFile, EachChangeOfThePreparedFileAloneStopsItsMarks)
{
    // One change at a time, each by itself, with stops telling whether marks must be refused after
    // it. Opening the file for appending without writing leaves the bytes alone and may not stop
    // them.
    const struct {
        const char* what;
        std::function<void()> change;
        bool stops;
    } cases[] = {
        {"touched", [&] { ASSERT_TRUE(QFile(path).open(QIODevice::Append)); }, false},
        {"resized in place",
         [&] {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append) && file.write("x") == 1);
         },
         true},
        {"the row's mark cell rewritten", [&] { PutByte(path, LabelTextAt(ReadFile(path), 3, 1), 'X'); },
         true},
        {"another cell of the row rewritten at its size",
         [&] { OverwriteInPlace(path, WideChars("标题3"), WideChars("题标3")); }, true},
        {"the earlier mark undone", [&] { PutByte(path, LabelTextAt(ReadFile(path), 1, 1), 'N'); }, true},
    };
    // The workbook is written anew for each case, so that no change carries over to the next one.
    for (const auto& c : cases) {
        WriteMarkedSheet(path);
        WorkbookError error;
        std::optional<WorkbookMarks> marks = WorkbookMarks::Prepare(path, 0, 1, {1, 2, 3, 4}, "Y", &error);
        ASSERT_TRUE(marks) << error.reason;
        ASSERT_TRUE(marks->Mark(1, &error)) << error.reason;
        // Row 3 must be markable before the change. Otherwise a refusal afterwards could have any
        // other cause.
        ASSERT_TRUE(marks->CanMark(3, &error)) << c.what << ": " << error.reason;
        c.change();
        // Taken after the change and before Mark, so that the comparison below shows whether the
        // refused mark wrote anything.
        const QByteArray changed = ReadFile(path);
        EXPECT_EQ(marks->CanMark(3, &error), !c.stops) << c.what;
        EXPECT_EQ(marks->Mark(3, &error), !c.stops) << c.what;
        if (c.stops) {
            EXPECT_THAT(error.reason.toStdString(), HasSubstr("改动")) << c.what;
            EXPECT_TRUE(ReadFile(path) == changed) << c.what << ": written after all";
        }
    }
}

TEST_F(WorkbookFile, AReplacedWorkbookKeepsItsModeAndLeavesNothingBeside)
{
    // The file can be read by everyone and written by nobody. Both ways of marking must still work
    // and must give the new file the same mode, 0444.
    WriteMarkedSheet(path);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // What replacements left when the program was ended in the middle, and files that are not its own.
    WriteFile(Path(".book.xls.partial-Ab12Cd"), ReadFile(path).first(600));
    WriteFile(Path(".book.xls.partial-Xy34Zw"), {});
    for (const char* name : {"book.xls.backup", "book.xls.Ab12Cd", ".other.xls.partial-Ab12Cd"})
        WriteFile(Path(name), ReadFile(path));
    // The name has the form of a leftover, but the content is no beginning of a workbook. It must
    // survive, so a leftover may not be recognised by its name alone.
    WriteFile(Path(".book.xls.partial-Qq56Rr"), "another program's own");
    const auto mode = [&] {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        return status.st_mode & 07777;
    };

    WorkbookError error;
    std::optional<WorkbookMarks> marks = WorkbookMarks::Prepare(path, 0, 1, {1, 2}, "Y", &error);
    ASSERT_TRUE(marks) << error.reason;
    EXPECT_EQ(mode(), 0444U);
    EXPECT_TRUE(marks->Mark(2, &error)) << error.reason;
    marks.reset();
    ASSERT_TRUE(WriteWorkbookCell(path, 0, 1, 1, "Y", &error)) << error.reason;
    EXPECT_EQ(mode(), 0444U);
    EXPECT_EQ(CellsOf(path).value(1).value(1), "Y");
    EXPECT_EQ(CellsOf(path).value(2).value(1), "Y");
    // The two leftovers of this workbook, one cut short and one empty, are gone. Files with other
    // names and those of another workbook remain, and no new temporary file has joined them.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({".book.xls.partial-Qq56Rr", ".other.xls.partial-Ab12Cd", "book.xls",
                           "book.xls.Ab12Cd", "book.xls.backup"}));
}

TEST_F(WorkbookFile, AWorkbookOfWhichNoRowCanBePreparedIsNotWritten)
{
    // Both cells anchor a shared formula.
    const QByteArray formula = Record(0x04BC, QByteArray(10, '\0'));
    SaveFixture(path,
                {.sheets = {{"S", Record(0x0006, Cell(1, 1) + F64(1) + QByteArray(6, '\0')) + formula +
                                      Record(0x0006, Cell(2, 1) + F64(2) + QByteArray(6, '\0')) + formula}}});
    const QByteArray before = ReadFile(path);
    WorkbookError error;
    std::optional<WorkbookMarks> marks = WorkbookMarks::Prepare(path, 0, 1, {1, 2}, "Y", &error);
    // Prepare still succeeds, and the refusal comes row by row. There is nothing to write in this
    // case, so the file must keep its bytes.
    ASSERT_TRUE(marks) << error.reason;
    EXPECT_FALSE(marks->CanMark(1, &error));
    EXPECT_THAT(error.reason.toStdString(), HasSubstr("共享公式"));
    EXPECT_FALSE(marks->Mark(2, &error));
    EXPECT_TRUE(ReadFile(path) == before) << "rewritten with nothing to mark";
}

/// The ids of the records of the first sheet, from its BOF through its EOF.
QList<int> SheetRecords(const QByteArray& stream)
{
    QList<int> ids;
    bool inSheet = false;
    for (qsizetype at = 0; at + 4 <= stream.size();
         at += 4 + qFromLittleEndian<quint16>(stream.constData() + at + 2)) {
        const int id = qFromLittleEndian<quint16>(stream.constData() + at);
        // The type of a BOF lies 6 bytes from the start of the record: 4 for the header and 2 for
        // the version. The chart and globals types do not start the list.
        if (id == 0x0809 && qFromLittleEndian<quint16>(stream.constData() + at + 6) == 0x0010)
            inSheet = true;
        // Adding the id before the check for the EOF puts that record into the list too.
        if (inSheet)
            ids += id;
        if (inSheet && id == 0x000A)
            break;
    }
    return ids;
}

QByteArray BookStreamIn(const QString& path)
{
    const QByteArray bytes = ReadFile(path);
    OleContainer container;
    std::string error;
    EXPECT_TRUE(ReadOleContainer(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 std::size_t(bytes.size()), container, error));
    // A 5.0/95 workbook is found under "Book". For any other the lookup falls back to StreamIn,
    // which expects "Workbook".
    const OleEntry* stream = container.RootStream("Book");
    return stream ? QByteArray(reinterpret_cast<const char*>(stream->bytes.data()),
                               qsizetype(stream->bytes.size()))
                  : StreamIn(path);
}

TEST_F(WorkbookFile, AMarkedCellTakesAlongWhatBelongedToIt)
{
    // A 5.0/95 text that goes on in a CONTINUE record, and a cell that two FORMULA records give, each with
    // its text in a STRING record: the mark leaves none of them behind it.
    Fixture old{.biff5 = true};
    old.globals = Record(0x0042, U16(1252));
    // The count of 9 covers "long" here and "-tail" in the CONTINUE. If the mark replaced the
    // first record alone, the CONTINUE would be left behind a text that does not need it.
    old.sheets = {{"S", Record(0x0204, Cell(0, 0) + U16(9) + "long") + Record(0x003C, "-tail") +
                            Record(0x0204, Cell(1, 0) + U16(1) + "x")}};
    const QByteArray text = QByteArray("\0\0\0\0\0\0\xFF\xFF", 8) + QByteArray(8, '\0');
    Fixture formulas;
    // Both formulas name row 0, column 0. If the mark replaced one of them, the other would still
    // give that cell a second value.
    formulas.sheets = {{"S", Record(0x0006, Cell(0, 0) + text) + Record(0x0207, Narrow("first")) +
                                 Record(0x0006, Cell(0, 0) + text) + Record(0x0207, Narrow("second")) +
                                 Record(0x0204, Cell(1, 0) + Narrow("x"))}};
    // The expected list is the BOF, the marked text, the untouched "x" and the EOF. A CONTINUE,
    // FORMULA or STRING record that stayed behind would appear in it.
    const struct {
        const char* what;
        Fixture fixture;
        QList<int> records; ///< of the sheet once marked
    } cases[] = {
        {"a 5.0/95 text that goes on", old, {0x0809, 0x0204, 0x0204, 0x000A}},
        {"two formulas of one cell", formulas, {0x0809, 0x0204, 0x0204, 0x000A}},
    };
    for (const auto& c : cases) {
        // The one-cell function and a prepared mark reach the cell by different calls, and both
        // must clear away the same records.
        for (const bool prepared : {false, true}) {
            SaveFixture(path, c.fixture);
            WorkbookError error;
            if (prepared) {
                std::optional<WorkbookMarks> marks = WorkbookMarks::Prepare(path, 0, 0, {0}, "Y", &error);
                ASSERT_TRUE(marks && marks->Mark(0, &error)) << c.what << ": " << error.reason;
            } else {
                ASSERT_TRUE(WriteWorkbookCell(path, 0, 0, 0, "Y", &error)) << c.what << ": " << error.reason;
            }
            EXPECT_EQ(SheetRecords(BookStreamIn(path)), c.records)
                << c.what << (prepared ? ", prepared" : "");
            EXPECT_EQ(CellsOf(path), Rows({{"Y"}, {"x"}})) << c.what;
        }
    }
}

} // namespace

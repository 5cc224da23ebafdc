/*
 * Exports a small list view to an .xls file and reads the result back with Python's xlrd, so that
 * a separate reader judges cells, formats and widths. The fixture fills three columns and three
 * rows before each test. ExportListViewToExcel is called directly for content and overwriting,
 * where trouble shows as a result or an Error. ExportListForOperator is tested through the message
 * boxes it raises, and each box is announced before the call that raises it.
 */
#include "dialogs/ListExport.h"
#include "controls/ListView.h"
#include "formats/Errors.h"
#include "support/Desk.h"

using testing::ElementsAre;

namespace {

class ListExportTest : public FormTest {
protected:
    ListExportTest()
    {
        list.SetColumns({{"操作类型"}, {"模板标题"}, {"备注"}});
        AddListItem(list, "ADD|电子协议模板标题|OK");
        AddListItem(list, "MOD|誠|")->setCheckState(0, Qt::Checked);
        // One text for three columns: the two missing cells must still come out as empty text
        // cells.
        AddListItem(list, "DEL")->setCheckState(0, Qt::Unchecked);
    }

    /// The cells, their formats and the column widths, as xlrd reads them.
    static QString Judged(const QString& path)
    {
        // The formats and column widths are only loaded with formatting_info=True. An .xls file
        // stores widths in 1/256 of a character, hence the division.
        return RunPython(R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = book.sheet_by_index(0)
for r in range(s.nrows):
    print([(s.cell_value(r, c), book.format_map[book.xf_list[s.cell_xf_index(r, c)].format_key].format_str)
           for c in range(s.ncols)])
print([(c, info.width // 256) for c, info in sorted(s.colinfo_map.items())], end='')
)",
                         {path});
    }

    /// A box with the caption of every export message.
    void ExpectBox(const QString& message)
    {
        clerk.Expect(message)
            .Then([this] { EXPECT_EQ(clerk.Surface()->windowTitle(), "提示..."); })
            .Dismiss();
    }

    TZq08ListView list{&form};
    const QTemporaryDir folder;
    // Built from folder, so it must be declared after it.
    const QString path = folder.filePath("导出.xls");
};

TEST_F(ListExportTest, WritesTextCellsAsWideAsTheLongestText)
{
    ASSERT_EQ(ExportListViewToExcel(list, path, 0, "39", '0'), ListExport::Written);
    EXPECT_EQ(Judged(path), "[('操作类型', '@'), ('模板标题', '@'), ('备注', '@')]\n"
                            "[('ADD', '@'), ('电子协议模板标题', '@'), ('OK', '@')]\n"
                            "[('MOD', '@'), ('誠', '@'), ('', '@')]\n"
                            "[('DEL', '@'), ('', '@'), ('', '@')]\n"
                            "[(0, 8), (1, 16), (2, 4)]");

    // Only checked rows, but the widths still count every row.
    ASSERT_EQ(ExportListViewToExcel(list, path, 0, "0", '1'), ListExport::Written);
    // Column 1 stays 16 wide for the eight characters of the unchecked ADD row, although the
    // longest text written there is now the heading, which needs 8.
    EXPECT_EQ(Judged(path), "[('操作类型', '@'), ('模板标题', '@'), ('备注', '@')]\n"
                            "[('MOD', '@'), ('誠', '@'), ('', '@')]\n"
                            "[(0, 8), (1, 16), (2, 4)]");
}

TEST_F(ListExportTest, KeepsAnExistingFileUnlessToldToReplaceIt)
{
    WriteFile(path, "old");
    // With 1 as third argument an existing file is an Error, and it must be raised before a byte
    // is written; 0 replaces the file.
    EXPECT_THROW(ExportListViewToExcel(list, path, 1, "39", '0'), Error);
    EXPECT_EQ(ReadFile(path), "old");
    ASSERT_EQ(ExportListViewToExcel(list, path, 0, "39", '0'), ListExport::Written);
    EXPECT_NE(ReadFile(path), "old");
}

TEST_F(ListExportTest, TellsTheOperatorWhatCameOfIt)
{
    ExpectBox("Excel生成完成！");
    ExportListForOperator(list, path);
    // Three list rows and the heading make four.
    EXPECT_THAT(
        RunPython("import sys, xlrd; print(xlrd.open_workbook(sys.argv[1]).sheet_by_index(0).nrows)", {path}),
        "4\n");

    // An old file of that name does not make an empty list look exported.
    WriteFile(path, "old");
    list.clear();
    ExpectBox("没有数据需要导出,Excel未生成！");
    ExportListForOperator(list, path);
    EXPECT_EQ(ReadFile(path), "old");

    // A list that no sheet can hold leaves the old file whole.
    QList<TZq08ListView::Column> columns(300, {"列"});
    list.SetColumns(columns);
    // Without a row the export would end with the box for an empty list. An .xls sheet holds 256
    // columns, so 300 must fail.
    list.AddRow({"a"});
    ExpectBox("Excel未生成！错误信息:");
    ExportListForOperator(list, path);
    EXPECT_EQ(ReadFile(path), "old");
}

} // namespace

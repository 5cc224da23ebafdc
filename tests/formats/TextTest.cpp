/*
 * Checks the text layer below the file formats: the GBK conversion, the mapping of paths and
 * proposed file names, and the INI reader and writer. Python's codec judges the whole GBK table,
 * while the other tests use short hand-made cases. The INI test depends on the conversion, because
 * its file is written as GBK bytes and read back through IniFile.
 */
#include "formats/Gbk.h"
#include "formats/IniFile.h"
#include "formats/Paths.h"
#include "support/Testing.h"

#include <QTemporaryDir>

using testing::ElementsAre;

TEST(Gbk, AgreesWithPythonOnEveryCharacter)
{
    // A pair counts when Python turns it into exactly one character and still yields something
    // when errors are ignored. The second condition drops pairs that became a lone replacement
    // character.
    const QStringList answer = RunPython(R"(
pairs = (bytes([lead, trail]) for lead in range(0x81, 0xFF) for trail in range(0x40, 0xFF))
known = [pair for pair in pairs if len(pair.decode('gbk', 'replace')) == 1 and pair.decode('gbk', 'ignore')]
print(b''.join(known).hex(), b''.join(known).decode('gbk'), sep='\n', end='')
)")
                                   .split('\n');
    ASSERT_EQ(answer.size(), 2);
    const QByteArray bytes = QByteArray::fromHex(answer[0].toLatin1());
    // More than 20000 pairs must have come through, so a nearly empty answer cannot pass.
    ASSERT_GT(bytes.size(), 40000);
    EXPECT_TRUE(FromGbk(bytes) == answer[1]);
    EXPECT_TRUE(ToGbk(answer[1]) == bytes);
}

TEST(Gbk, CountsAndCutsInBytesWithoutSplittingACharacter)
{
    EXPECT_EQ(GbkLength(u"a珅b"), 4);
    // Two bytes would end inside 珅, which is therefore left out; three bytes hold it whole. A
    // negative limit gives an empty text.
    EXPECT_EQ(GbkLeft(u"a珅b", 2), "a");
    EXPECT_EQ(GbkLeft(u"a珅b", 3), "a珅");
    EXPECT_EQ(GbkLeft(u"a珅b", -1), "");
}

TEST(Gbk, CarriesTheEuroInItsOneByte)
{
    // The literal is split because a hex escape would otherwise take the digit 5 as part of
    // itself.
    EXPECT_EQ(FromGbk("\x80"
                      "5\xD6\xD0"),
              u"€5中");
    EXPECT_EQ(ToGbk(u"€5中"), "\x80"
                              "5\xD6\xD0");
    EXPECT_TRUE(FitsGbk(u"€"));
    EXPECT_EQ(GbkLength(u"€中"), 3);
    EXPECT_EQ(GbkLeft(u"€中", 2), u"€");
}

TEST(Gbk, SurvivesWhatItCannotCarry)
{
    EXPECT_FALSE(FitsGbk(u"한"));
    EXPECT_EQ(ToGbk(u"a한"), "a?");
    EXPECT_EQ(FromGbk("a\xD6"), "a\uFFFD");
    // A comma cannot be the second byte of a pair, so it survives and the lead byte alone is
    // replaced.
    EXPECT_EQ(FromGbk("\xD6,"), "\uFFFD,");
    EXPECT_EQ(FromGbkBuffer(QByteArrayView("ab\0cd", 5)), "ab");
}

TEST(Paths, FindsStationPathsWhateverTheirSpelling)
{
    const QTemporaryDir folder;
    WriteFile(folder.filePath("Trade/Biz/report.so"), "");
    // Parts that exist are found in any letter case and .DLL stands for .so. In the next check,
    // New does not exist and keeps its spelling; after that, a drive letter becomes a folder
    // beside the program.
    EXPECT_EQ(RealPath(folder.path() + "\\trade\\BIZ\\Report.DLL"), folder.filePath("Trade/Biz/report.so"));
    EXPECT_EQ(RealPath(folder.path() + "/TRADE\\\\New\\"), folder.filePath("Trade/New/"));
    EXPECT_EQ(RealPath("D:\\Cards\\"), ExeDir() + "D/Cards/");
}

TEST(Paths, RefusesNamesThatLeaveTheirFolder)
{
    for (const char* name : {"", " ", ".", "..", "a/b", "a\\b", "a\nb"})
        EXPECT_FALSE(IsSafeFileName(name)) << name;
    EXPECT_TRUE(IsSafeFileName("誠..doc"));

    // A title proposed as a local file's name.
    const std::pair<const char*, const char*> titles[] = {
        {"../../x", "____x"},
        {"稳盈/季季红\\合订本", "稳盈_季季红_合订本"},
        {"..", "_"},
        {"a\nb", "a_b"},
        {"誠 v1.2", "誠 v1.2"},
        {".profile", "_profile"},
    };
    for (const auto& [title, name] : titles) {
        EXPECT_EQ(PlainFileName(title), name) << title;
        EXPECT_TRUE(IsSafeFileName(PlainFileName(title))) << title;
    }
}

TEST(Paths, AProposedNameFitsOnDiskWithItsExtensionWhole)
{
    const QString fourBytes = QString::fromUcs4(U"😀");
    const struct {
        QString title;
        QString extension;
        QString name;
    } cases[] = {
        {QString(300, u'前'), ".txt", QString(83, u'前') + ".txt"},
        // No character is split: "a" and 62 of four bytes take 249 of the 251 bytes left.
        {"a" + fourBytes.repeated(70), ".doc", "a" + fourBytes.repeated(62) + ".doc"},
        {QString("前") + QChar(0) + "后", ".txt", "前_后.txt"},
        {"", ".txt", "_.txt"},
        {"合同", QString(".d") + QChar(7) + "c", "合同.d_c"},
        {"合同", "." + QString(300, 'x'), "_." + QString(253, 'x')},
    };
    for (const auto& c : cases) {
        // The limit is 255 bytes of UTF-8, not characters. With ".txt" 251 bytes are left, and 83
        // characters of three bytes take 249. An extension too long by itself is cut, and the
        // title shrinks to "_".
        const QString name = ProposedFileName(c.title, c.extension);
        EXPECT_EQ(name, c.name) << c.title;
        EXPECT_LE(name.toUtf8().size(), 255) << c.title;
        EXPECT_TRUE(IsSafeFileName(name)) << c.title;
    }
}

TEST(IniFile, ReadsGbkAndKeepsTheRestWhenWriting)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("a.ini");
    // The second byte of 慮 is that of ']'.
    WriteFile(
        path,
        ToGbk(u"; 注释\r\n[考慮]\r\nName = 珅,a;b\\ \r\nname=second\r\nBlank=\" \"\r\n[B]\r\nn=12\r\n"));

    EXPECT_TRUE(IniFile(path).WriteString("b", "N", "13"));

    const IniFile ini(path);
    // The first of two keys that differ in case wins, and the blank at the line's end is trimmed.
    // Quotes keep the blank in the next check.
    EXPECT_EQ(ini.ReadString("考慮", "NAME"), "珅,a;b\\");
    EXPECT_EQ(ini.ReadString("考慮", "Blank"), " ");
    EXPECT_THAT(ini.ReadKeys("考慮"), ElementsAre("Name", "Blank"));
    EXPECT_EQ(ini.ReadInteger("B", "n", 0), 13);
    // A value that is no number gives the caller's default.
    EXPECT_EQ(ini.ReadInteger("考慮", "Name", 7), 7);
    EXPECT_THAT(FromGbk(ReadFile(path)), HasText("; 注释"));
    EXPECT_EQ(IniFile(folder.filePath("none.ini")).ReadString("B", "n", "default"), "default");
}

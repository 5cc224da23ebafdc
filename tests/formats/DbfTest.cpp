/*
 * Creates dBase tables with CreateDBF, fills them through TZqDBF and has the dbfread library judge
 * the result, so that the module's writer is not checked by its own reader alone. Byte checks
 * cover what dbfread would hide: header size, record count, padding and end mark. The fixture
 * gives each test a fresh temporary folder, and a test creates its table there before opening it.
 * Further tests spoil a table, hold its lock from another process, or use two handles on one file,
 * and look at the error text and the record position that follow.
 */
#include "formats/Errors.h"
#include "formats/ZqDBF.h"
#include "support/Testing.h"

#include <QProcess>
#include <QTemporaryDir>

using testing::ElementsAre;

namespace {

// Each entry reads name|type|width. With the deletion flag, the widths add up to the size of one
// record.
const QStringList kCardFields = {"name|C|32",     "id_no|C|40",    "gender|C|2",   "birthday|N|8",
                                 "id_addr|C|64",  "national|C|10", "id_begin|N|8", "id_end|N|8",
                                 "police|C|32",   "photo|C|128",   "front|C|128",  "back|C|128",
                                 "photomd5|C|32", "frontmd5|C|32", "backmd5|C|32"};

class Dbf : public testing::Test {
protected:
    QString Table(const QString& name = "card.dbf") const { return folder.filePath(name); }

    /// What dbfread makes of the table: the field names, then one line per record.
    QString ReadBack(const QString& file) const
    {
        // Strict decoding makes the script fail on a character that was cut in half, instead of
        // hiding it.
        return RunPython(R"(
import sys, dbfread
table = dbfread.DBF(sys.argv[1], encoding='gbk', char_decode_errors='strict')
print('|'.join(table.field_names))
for record in table:
    print('|'.join(repr(value) for value in record.values()))
)",
                         {file});
    }

    QTemporaryDir folder;
};

TEST_F(Dbf, TheCardTableIsOneOthersCanReadAndEndsAfterItsRecord)
{
    ASSERT_TRUE(CreateDBF(Table(), kCardFields));
    QByteArray bytes = ReadFile(Table());
    // A header block of 32 bytes, 15 field descriptors of 32 bytes and one terminator: 32 + 480 +
    // 1 = 513. The next lines check the version byte and that terminator, 0x0D at offset 512.
    EXPECT_EQ(bytes.size(), 513);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes.at(512), '\x0D');

    TZqDBF table;
    table.SetFileName(Table());
    table.Open();
    table.Append();
    table.GetField(0).SetAsString("李思源");
    table.GetField(1).SetAsString("990101198607110124");
    table.GetField(2).SetAsString("女");
    table.GetField(3).SetAsInteger(19860711);
    // Cut to its 64 bytes, never inside a character: 31 characters of two bytes and the odd byte a blank.
    table.GetField(4).SetAsString("a" + QString(40, u'珅'));
    table.GetField(6).SetAsString("123");
    table.Post();
    table.Close();

    bytes = ReadFile(Table());
    // The file is the header, one deletion flag byte, the field widths in order and the end mark
    // 0x1A. A missing pad blank in any field would show up here.
    EXPECT_EQ(bytes.size(), 513 + 1 + 32 + 40 + 2 + 8 + 64 + 10 + 8 + 8 + 32 + 3 * 128 + 3 * 32 + 1);
    EXPECT_EQ(bytes.back(), '\x1A');
    // The record count lies at offset 4 as a little-endian number of four bytes, and Post must
    // have raised it from 0 to 1.
    EXPECT_EQ(bytes.mid(4, 4), QByteArray("\x01\0\0\0", 4));
    // Skipping the flag and the first six fields leads to id_begin. A number is right-aligned in
    // its width, so 123 in 8 bytes takes five blanks before it.
    EXPECT_EQ(bytes.mid(513 + 1 + 32 + 40 + 2 + 8 + 64 + 10, 8), "     123");

    const QStringList lines = ReadBack(Table()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "name|id_no|gender|birthday|id_addr|national|id_begin|id_end|police|photo|front|back|"
                        "photomd5|frontmd5|backmd5");
    // A text field that was never set reads back as an empty string, and a number field as None.
    EXPECT_THAT(lines[1], HasText("'李思源'|'990101198607110124'|'女'|19860711|'a" + QString(31, u'珅') +
                                  "'|''|123|None|''"));
}

TEST_F(Dbf, ANameCutInsideACharacterLosesThatCharacterAndAnExistingTableStays)
{
    // Ten bytes would end with the first half of 珅.
    ASSERT_TRUE(CreateDBF(Table(), {"abcdefghi珅|C|4", "n|N"}));
    const QByteArray created = ReadFile(Table());
    // The name slot has 11 bytes, so ten can carry text. Nine letters and a character of two bytes
    // need 11; the character goes as a whole and two zero bytes remain.
    EXPECT_EQ(created.mid(32, 11), QByteArray("abcdefghi\0\0", 11));
    // The second descriptor starts at 64, with width and decimals at its bytes 16 and 17. "n|N"
    // names neither, so both are 0 and the record length at offset 10 is 1 + 4 + 0 = 5.
    EXPECT_EQ(created.mid(64 + 16, 2), QByteArray("\0\0", 2));
    EXPECT_EQ(created.mid(10, 2), QByteArray("\x05\0", 2));

    EXPECT_TRUE(CreateDBF(Table(), kCardFields));
    // Creating over an existing table reports success and keeps the old fields, byte for byte.
    EXPECT_EQ(ReadFile(Table()), created);
}

TEST_F(Dbf, ABrokenTableIsRefusedWithItsReason)
{
    const auto openFails = [&](const QByteArray& content, const QString& reason) {
        WriteFile(Table(), content);
        TZqDBF table;
        table.SetFileName(Table());
        try {
            table.Open();
            ADD_FAILURE() << "opened: " << reason;
        } catch (const Error& error) {
            EXPECT_EQ(QString::fromStdString(error.what()), Table() + reason);
        }
        EXPECT_FALSE(table.Active());
        EXPECT_THROW(table.Append(), Error);
    };
    ASSERT_TRUE(CreateDBF(Table("good.dbf"), {"name|C|8", "code|C|4"}));
    const QByteArray good = ReadFile(Table("good.dbf"));

    openFails(good.left(20), "不是有效的DBF文件");
    QByteArray noFields = good;
    // Offset 8 holds the header length. 33 bytes are the 32 of the header block and a terminator,
    // which leaves room for no field.
    noFields[8] = 33;
    openFails(noFields, "的字段个数无效");
    openFails(good.left(40), "的字段个数错误");
    // The fields need 13 bytes of each record; the header claims 6.
    QByteArray overrun = good;
    overrun[10] = 6;
    openFails(overrun, "不是有效的DBF文件");
}

TEST_F(Dbf, ALockThatAnotherProgramHoldsIsAwaitedThenRefused)
{
    ASSERT_TRUE(CreateDBF(Table(), {"name|C|8"}));
    QProcess holder;
    // The locked range starts at byte 1073741824, far past the data of this small table, so the
    // file can still be read while the lock is held.
    holder.start("python3", {"-c", R"(
import fcntl, sys, time
with open(sys.argv[1], 'r+b') as table:
    fcntl.lockf(table, fcntl.LOCK_EX, 3221225472, 1073741824)
    print('locked', flush=True)
    time.sleep(float(sys.argv[2]))
)",
                             Table(), "6"});
    // The holder prints its line after it has the lock. Without this wait Open could come first
    // and succeed.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), "locked");

    // The wait is timed by a clock of the test's own, which each pause between two tries moves on.
    constexpr int kPause = 10;
    qint64 now = 0;
    TZqDBF table([&] { now += kPause; }, [&] { return now; });
    table.SetFileName(Table());
    EXPECT_THROW(
        try { table.Open(); } catch (const Error& error) {
            EXPECT_EQ(QString::fromStdString(error.what()), Table() + "加锁失败");
            throw;
        },
        Error);
    // Time moves by 10 a pause, so Open must give up at the first reading that reaches the limit.
    EXPECT_GE(now, TZqDBF::kLockTimeout);
    EXPECT_LT(now, TZqDBF::kLockTimeout + kPause);
    holder.kill();
    holder.waitForFinished();

    // Once the other program lets go, the table opens.
    table.Open();
    EXPECT_TRUE(table.Active());
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_TRUE(table.Eof());
}

} // namespace

namespace {

TEST_F(Dbf, ARecordThatAnotherWriterAppendedIsFoundAndNoneBeyondIt)
{
    ASSERT_TRUE(CreateDBF(Table(), {"name|C|4", "n|N|3"}));
    TZqDBF reader;
    reader.SetFileName(Table());
    reader.Open();
    EXPECT_THROW(reader.SetFileName(Table("other.dbf")), Error);

    TZqDBF writer;
    writer.SetFileName(Table());
    writer.Open();
    for (int n : {7, 42}) {
        writer.Append();
        writer.GetField(1).SetAsInteger(n);
        writer.Post();
    }
    EXPECT_EQ(writer.RecNo(), 2);

    // The reader opened an empty table, so Go must look at the file again to find record 2.
    reader.Go(2);
    EXPECT_FALSE(reader.Eof());
    EXPECT_EQ(reader.RecNo(), 2);
    EXPECT_EQ(reader.RecordCount(), 2);
    reader.Go(3);
    EXPECT_TRUE(reader.Eof());
    EXPECT_FALSE(reader.Bof());
    reader.Go(0);
    EXPECT_TRUE(reader.Bof());
    EXPECT_EQ(reader.RecNo(), 1);

    writer.Close();
    EXPECT_THROW(writer.GetField(0), Error);
    EXPECT_EQ(ReadBack(Table()).split('\n', Qt::SkipEmptyParts).mid(1), QStringList({"''|7", "''|42"}));
}

} // namespace

namespace {

TEST_F(Dbf, AHeaderSpoiledWhileTheTableIsOpenMovesNoRecord)
{
    ASSERT_TRUE(CreateDBF(Table(), {"name|C|4", "n|N|3"}));
    TZqDBF table;
    table.SetFileName(Table());
    table.Open();
    table.Append();
    table.GetField(1).SetAsInteger(7);
    table.Post();

    // Another program writes a record length of 2 over the 8 that the fields need.
    QByteArray bytes = ReadFile(Table());
    bytes[10] = 2;
    WriteFile(Table(), bytes);
    table.Append();
    table.GetField(1).SetAsInteger(42);
    table.Post();
    table.Go(2);
    // This change is never posted, so Close drops it and the record still reads 42.
    table.GetField(1).SetAsInteger(43);
    table.Close();

    EXPECT_EQ(ReadBack(Table()).split('\n', Qt::SkipEmptyParts).mid(1), QStringList({"''|7", "''|42"}));
}

} // namespace

#include "formats/Errors.h"
#include "formats/ZqDBF.h"
#include "support/Mutator.h"
#include "support/Testing.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <limits>

namespace {

const QStringList kCardFields = {"name|C|32",     "id_no|C|40",    "gender|C|2",   "birthday|N|8",
                                 "id_addr|C|64",  "national|C|10", "id_begin|N|8", "id_end|N|8",
                                 "police|C|32",   "photo|C|128",   "front|C|128",  "back|C|128",
                                 "photomd5|C|32", "frontmd5|C|32", "backmd5|C|32"};

constexpr qsizetype kHeaderSize = 32;

/// What the header of a table says.
struct Header {
    explicit Header(const QByteArray& file)
        : records(qFromLittleEndian<quint32>(file.constData() + 4)),
          length(qFromLittleEndian<quint16>(file.constData() + 8)),
          recordLength(qFromLittleEndian<quint16>(file.constData() + 10))
    {}

    quint32 records;
    int length;
    int recordLength;
};

class DamagedDbf : public testing::Test {
protected:
    /// A new table of these fields with as many records, each of every field set.
    QByteArray TableOf(const QStringList& fields, int records)
    {
        const QString file = folder.filePath(QString("table%1.dbf").arg(records));
        EXPECT_TRUE(CreateDBF(file, fields));
        TZqDBF table;
        table.SetFileName(file);
        table.Open();
        for (int n = 0; n < records; ++n) {
            table.Append();
            for (int i = 0; i < table.FieldCount(); ++i)
                table.GetField(i).SetAsString(QString("李思源%1").arg(n));
            table.Post();
        }
        return ReadFile(file);
    }

    /// Opens the table and goes through it, then appends a record as a card read does. A table that cannot
    /// be used is refused with a message that names it; an append that is made lies after the records that
    /// the header counts, and leaves the bytes before it as they were.
    void OpenAndAppend(const QByteArray& file)
    {
        WriteFile(path, file);
        TZqDBF table;
        table.SetFileName(path);
        const auto refused = [&](const Error& error) {
            EXPECT_TRUE(QString::fromStdString(error.what()).startsWith(path)) << error.what();
        };
        try {
            table.Open();
        } catch (const Error& error) {
            refused(error);
            EXPECT_FALSE(table.Active());
            return;
        }
        const int last = table.RecordCount();
        for (const int n : {0, 1, 2, last, last < std::numeric_limits<int>::max() ? last + 1 : last}) {
            try {
                table.Go(n);
            } catch (const Error& error) {
                refused(error);
            }
        }

        table.Append();
        for (int i = 0; i < table.FieldCount(); ++i) {
            TZqDBF::TField& field = table.GetField(i);
            (void)field.Name();
            field.SetAsInteger(-2147483647);
            field.SetAsString("李思源" + QString(300, u'珅'));
        }
        const Header header(file);
        try {
            table.Post();
        } catch (const Error& error) {
            refused(error);
            EXPECT_EQ(ReadFile(path).sliced(kHeaderSize), file.sliced(kHeaderSize)) << "refused, yet written";
            return;
        }
        table.Close();

        // The record and the end mark follow the records that were there; the bytes after them stay.
        const QByteArray written = ReadFile(path);
        const qint64 end = header.length + qint64(header.records) * header.recordLength;
        ASSERT_GE(end, header.length) << "appended inside the header";
        ASSERT_LE(end, file.size()) << "appended past the end of the file";
        EXPECT_EQ(Header(written).records, header.records + 1);
        EXPECT_EQ(written.mid(kHeaderSize, end - kHeaderSize), file.mid(kHeaderSize, end - kHeaderSize));
        EXPECT_EQ(written.mid(end, 1), " ");
        EXPECT_EQ(written.mid(end + header.recordLength, 1), "\x1A");
        EXPECT_EQ(written.mid(end + header.recordLength + 1), file.mid(end + header.recordLength + 1));
    }

    QTemporaryDir folder;
    const QString path = folder.filePath("damaged.dbf");
};

TEST_F(DamagedDbf, IsRefusedOrAppendedToAfterItsRecords)
{
    ForEachMutant(TableOf(kCardFields, 1), 1000, 300, [&](const QByteArray& file) { OpenAndAppend(file); });
    ForEachMutant(TableOf({"name|C|4", "n|N|3"}, 3), 2000, 300,
                  [&](const QByteArray& file) { OpenAndAppend(file); });
}

// Damage that the rounds above once found: a header that counts records the file does not hold.
TEST_F(DamagedDbf, ARecordIsNotAppendedAfterRecordsThatAreNotThere)
{
    const QByteArray table = TableOf(kCardFields, 1);
    QByteArray huge = table;
    qToLittleEndian<quint32>(0x7FFFFFFF, huge.data() + 4);
    for (const QByteArray& file : {table.first(table.size() - 100), huge}) {
        OpenAndAppend(file);
        EXPECT_EQ(ReadFile(path), file);
    }
}

} // namespace

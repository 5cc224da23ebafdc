/*
 * Checks the MD5 digest of files against known values, against the md5sum program and against the
 * same data fed in pieces. Each test has a temporary folder of its own, in which Digest and Md5sum
 * look up the same file by name.
 */
#include "formats/Errors.h"
#include "support/Testing.h"
#include "tools/Filemd5.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Expected for an empty file and equally for one that cannot be opened.
constexpr const char* kEmptyDigest = "d41d8cd98f00b204e9800998ecf8427e";

class FileDigest : public testing::Test {
protected:
    QString Digest(const QString& name) const { return MD5DigestToHex(GetFileMD5(folder.filePath(name))); }

    QString DigestOf(const QByteArray& content) const
    {
        // Each call overwrites the same file, so Digest("file") and Md5sum("file") afterwards
        // speak of the latest content.
        WriteFile(folder.filePath("file"), content);
        return Digest("file");
    }

    QString Md5sum(const QString& name) const
    {
        // md5sum prints the digest, a space and then the name; the part before the first space is
        // kept.
        return RunProgram("md5sum", {folder.filePath(name)}).section(' ', 0, 0);
    }

    static QByteArray RandomBytes(qsizetype size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& byte : bytes)
            byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
        return bytes;
    }

    const QTemporaryDir folder;
};

TEST_F(FileDigest, GivesTheValuesOfTheStandard)
{
    const std::pair<QByteArray, const char*> vectors[] = {
        {"", kEmptyDigest},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [message, digest] : vectors)
        EXPECT_EQ(DigestOf(message), digest) << message.constData();
}

TEST_F(FileDigest, FillsTheLastBlockAsMd5sumDoes)
{
    // The closing fill needs a further block from 56 bytes on.
    for (const int size : {55, 56, 63, 64, 65, 119, 120, 128}) {
        // Called for the file it writes. The fill adds at least nine bytes: 55 + 9 is exactly one
        // block of 64, while 56 spills into a second, as 120 does into a third after 119.
        DigestOf(RandomBytes(size));
        EXPECT_EQ(Digest("file"), Md5sum("file")) << size << " bytes";
    }
}

TEST_F(FileDigest, AgreesWithMd5sumOnALargeFile)
{
    // The 17 bytes over leave a partly filled block at the end.
    WriteFile(folder.filePath("large"), RandomBytes(3 * 1024 * 1024 + 17));
    EXPECT_EQ(Digest("large"), Md5sum("large"));
}

TEST_F(FileDigest, IsTheSameWhateverPiecesTheDataComesIn)
{
    const QByteArray data = RandomBytes(1000);
    MD5Context context;
    MD5Init(context);
    MD5Update(context, data.constData(), data.size());
    MD5Digest whole;
    MD5Final(context, whole);

    MD5Init(context);
    qsizetype done = 0;
    // The first four pieces add up to one block of 64. Then comes a whole block, one with a byte
    // over, and 130 bytes that start inside a block. Together they make 330, and the remaining 670
    // follow after the loop.
    for (const qsizetype piece : {0, 1, 62, 1, 64, 65, 130, 7}) {
        MD5Update(context, data.constData() + done, piece);
        done += piece;
    }
    MD5Update(context, data.constData() + done, data.size() - done);
    MD5Digest pieces;
    MD5Final(context, pieces);

    EXPECT_EQ(MD5DigestToHex(pieces), MD5DigestToHex(whole));
    WriteFile(folder.filePath("data"), data);
    EXPECT_EQ(MD5DigestToHex(whole), Md5sum("data"));
}

TEST_F(FileDigest, AFileThatCannotBeReadCountsAsEmpty)
{
    QDir(folder.path()).mkdir("folder");
    WriteFile(folder.filePath("empty"), "");
    // The digest alone does not tell these three cases apart.
    for (const char* name : {"missing", "folder", "empty"})
        EXPECT_EQ(Digest(name), kEmptyDigest) << name;
}

// Unlike a file that cannot be opened, one that opens and then fails must not pass for an empty or
// shorter file.
TEST_F(FileDigest, AFileThatFailsWhileItIsReadRaises)
{
    // Opens, and refuses to read what the process has not mapped, such as its first page.
    EXPECT_THROW(GetFileMD5("/proc/self/mem"), Error);
}

TEST_F(FileDigest, OpensAFileByItsChineseName)
{
    WriteFile(folder.filePath("证券账户协议珅.doc"), "abc");
    // The digest of "abc" shows that the file was found, since a name that did not open would give
    // kEmptyDigest.
    EXPECT_EQ(Digest("证券账户协议珅.doc"), "900150983cd24fb0d6963f7d28e17f72");
}

} // namespace

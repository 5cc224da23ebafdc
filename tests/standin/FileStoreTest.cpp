/*
 * Asks the counter's file store for pieces of files and checks that paths through links, and names
 * that are no plain file, are refused. The fixture prepares a station in a temporary folder and
 * calls the counter in the same process, with Fetch and Upload filling in the fields of their
 * requests. The tests change the store's folder directly on disk, one of them from a second thread
 * while requests are running.
 */
#include "support/Testing.h"

#include "standin/counter/Counter.h"
#include "standin/desktop/Station.h"

#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <future>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace standin;

namespace {

constexpr int kStorePiece = 709997;
constexpr int kFileInfo = 709998;
constexpr int kFetchPiece = 709999;
constexpr int kBadPath = 709101;
constexpr int kNoSuchFile = 709102;

class StandInFileStore : public testing::Test {
protected:
    /// The answer's return code, and its first field.
    std::pair<int, QVariant> Ask(int functionNo, const QList<std::pair<PacketField, QVariant>>& values)
    {
        Packet request;
        auto& row = request.rows.emplace_back();
        for (const auto& [field, value] : values) {
            request.fields.append(field);
            row.append(field.Pack(value));
        }
        const ChannelMessage answer = counter.Handle(
            {.functionNo = functionNo, .destination = "AgreeModel#0", .body = request.Encode()});
        const Packet packet = Packet::Decode(answer.body).value();
        // value(0) gives a default field or cell when the answer has none, so an answer without
        // rows does not break the test.
        return {answer.returnCode, packet.fields.value(0).Unpack(packet.rows.value(0).value(0))};
    }

    std::pair<int, QVariant> Fetch(const QString& dir, const QString& name)
    {
        // One request from position 0 is enough, since the files of these tests are far shorter
        // than 10240 bytes.
        return Ask(kFetchPiece, {{{"Dir", PacketField::String, 256}, dir},
                                 {{"FileName", PacketField::String, 256}, name},
                                 {{"Postion", PacketField::Integer}, 0},
                                 {{"Count", PacketField::Integer}, 10240},
                                 {{"StoreServer", PacketField::String, 1}, "0"}});
    }

    int Upload(const QString& dir, const QString& name, const QByteArray& content)
    {
        // The whole content goes in a single piece, which is why Count and FileSize are the same.
        return Ask(kStorePiece, {{{"Dir", PacketField::String, 256}, dir},
                                 {{"FileName", PacketField::String, 256}, name},
                                 {{"Postion", PacketField::Integer}, 0},
                                 {{"Count", PacketField::Integer}, int(content.size())},
                                 {{"Data", PacketField::Raw, int(content.size()) + 10}, content},
                                 {{"StoreServer", PacketField::String, 1}, "0"},
                                 {{"LocalFileName", PacketField::String, 256}, "合同.doc"},
                                 {{"FileSize", PacketField::Integer}, int(content.size())}})
            .first;
    }

    // The order of the members matters: each path is built from the one before it, and the counter
    // is destroyed before its folder is removed.
    const QTemporaryDir folder;
    const QString station = PrepareStation(folder.path());
    const QString store = station + "FileStore/";
    Counter counter{station};
};

// The store opens each step through the folder before it, so a folder that becomes a link between a check
// and an open still leads nowhere outside.
TEST_F(StandInFileStore, AFolderSwappedForALinkLeadsNowhereOutside)
{
    const QTemporaryDir outside;
    WriteFile(outside.filePath("x.doc"), "secret");
    WriteFile(store + "a/x.doc", "inside");
    QDir().mkpath(store + "b");
    QFile::link(outside.path(), store + "link");

    // Swaps the folder a and the link, and back, until the requests are done.
    std::atomic<bool> done = false;
    std::thread swapper([&] {
        // The names are encoded once before the loop, which leaves only the renames inside it.
        const QByteArray a = QFile::encodeName(store + "a");
        const QByteArray aside = QFile::encodeName(store + "aside");
        const QByteArray link = QFile::encodeName(store + "link");
        while (!done) {
            // After the second rename the name a is the link that leads outside; the third gives
            // the link its own name back, and the fourth restores the real folder. Between the
            // renames a is missing for a moment, so a request may also fail, and the test does not
            // count how many succeed.
            std::rename(a.constData(), aside.constData());
            std::rename(link.constData(), a.constData());
            std::rename(a.constData(), link.constData());
            std::rename(aside.constData(), a.constData());
        }
    });

    int read = 0;
    int written = 0;
    for (int i = 0; i < 5000; ++i) {
        const auto [result, data] = Fetch("/a/", "x.doc");
        // Only a successful answer with the content of the outside file counts; "inside" and
        // errors are both allowed.
        read += result == 0 && data.toByteArray() == "secret";
        Upload("/a/", "new.doc", "escaped");
        // remove returns true only if the file was there, so it counts an upload that got outside
        // and clears it away for the next round.
        written += QFile::remove(outside.filePath("new.doc"));
    }
    // The thread ends only when it sees this flag, so it must be set before join.
    done = true;
    swapper.join();

    EXPECT_EQ(read, 0);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(ReadFile(outside.filePath("x.doc")), "secret");
}

TEST_F(StandInFileStore, RefusesWhatIsNoFileOrFolder)
{
    QDir().mkpath(store + "a");
    const QByteArray fifo = QFile::encodeName(store + "a/pipe.doc");
    // Opening a pipe for writing normally blocks until somebody opens it for reading, which is how
    // a store that does not check the kind of file would hang.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);

    // Were the store to wait for a reader, this one comes after a while and lets it go on.
    auto upload = std::async(std::launch::async, [&] { return Upload("/a/", "pipe.doc", "content"); });
    if (upload.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        QFile reader(QString::fromLocal8Bit(fifo));
        reader.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        // The reader stays open until the upload has ended. Without it the future's destructor
        // would wait for a blocked thread.
        upload.wait();
    }
    // An upload that had to be released by the reader and then succeeded fails here.
    EXPECT_NE(upload.get(), 0);
    EXPECT_NE(Fetch("/a/", "pipe.doc").first, 0);
}

// A folder step that is a link is refused, whether the link leads to a folder or nowhere; only a step that
// does not exist makes the file one that the store does not have.
TEST_F(StandInFileStore, RefusesAFolderStepThatIsALink)
{
    const QTemporaryDir outside;
    WriteFile(outside.filePath("x.doc"), "secret");
    QFile::link(outside.path(), store + "link");
    // Nothing is ever created at "gone", so this link leads nowhere.
    QFile::link(outside.filePath("gone"), store + "dangling");
    const auto info = [&](const QString& dir) {
        return Ask(kFileInfo, {{{"Dir", PacketField::String, 256}, dir},
                               {{"FileName", PacketField::String, 256}, "x.doc"},
                               {{"Version", PacketField::Integer}, 2},
                               {{"StoreServer", PacketField::String, 1}, "0"}})
            .first;
    };
    const std::pair<const char*, int> folders[] = {
        {"/link/", kBadPath}, {"/dangling/", kBadPath}, {"/missing/", kNoSuchFile}};
    for (const auto& [dir, result] : folders) {
        EXPECT_EQ(Fetch(dir, "x.doc").first, result) << dir;
        // Asking about a file that does not exist is no error: for /missing/ Fetch gives
        // kNoSuchFile, but the file information gives 0. For both links the two requests give
        // kBadPath.
        EXPECT_EQ(info(dir), result == kNoSuchFile ? 0 : result) << dir;
    }
}

} // namespace

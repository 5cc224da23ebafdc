/*
 * Sends files to the file store and fetches them back, then compares the bytes, the requests, the
 * reported progress and the result codes. Transfers go in pieces of 10240 bytes: an upload sends
 * them one after another, while a download first asks for the file's information and then fetches
 * piece by piece. The store's files lie in a folder of the test station, so a test can plant, read
 * or damage them directly. Faults and prepared answers are set on the counter before the transfer
 * they should hit. Most tests share one store path, one local folder and one progress list through
 * the fixture.
 */
#include "counter/AgreementFlow.h"
#include "filestore/UFileMgr.h"
#include "support/Desk.h"

#include <QRandomGenerator>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

constexpr int kStorePiece = 709997;
constexpr int kFileInfo = 709998;
constexpr int kFetchPiece = 709999;

// Random content makes a swapped, repeated or missing piece show up as a difference, and covers
// bytes that are not text. The loop sets every byte, so none stays uninitialized.
QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return bytes;
}

class FileStore : public FormTest {
protected:
    /// The file as the store keeps it in the station.
    QString Stored(const QString& storedPath) const
    {
        return desktop.ExecutableFolder() + "FileStore" + storedPath;
    }
    QString Stored(const StorePath& path) const { return Stored(path.dir + path.name); }

    QString Local(const QString& name) const { return local.filePath(name); }

    // Writes the content to a local file first, as the upload reads from disk. The result is the
    // upload's own code, and filePath receives the path that the store answers with.
    int Upload(const QByteArray& content, QString& filePath, const StoreService& to)
    {
        WriteFile(Local("合同.doc"), content);
        return UploadStoreFile(form.Session(), to, Local("合同.doc"), kPath, filePath, Record());
    }

    int Download(const StorePath& path = kPath, const StoreService& from = kService)
    {
        // A value that no file time here has, so a test can tell whether the download set it; a
        // failed information request sets it to 0.
        fileTime = -1;
        return DownloadStoreFile(form.Session(), from, path, Local("下载.doc"), fileTime, Record());
    }

    /// Ends a transfer that would go on for ever.
    TransferProgress Record()
    {
        // Each transfer starts a new list, so progress describes the latest one only. The callback
        // keeps a pointer to this fixture and must not outlive it.
        progress.clear();
        return [this](int remaining) {
            progress.append(remaining);
            // The longest transfer here reports four values, so more than a hundred means that it
            // makes no headway. The exception turns an endless loop into a failed test.
            if (progress.size() > 100)
                throw std::runtime_error("the transfer does not end");
        };
    }

    // Gives one field of every request with this number, in the order sent, so that a test can
    // compare a whole transfer at once.
    QList<int> Sent(int functionNo, const char* field) const
    {
        QList<int> values;
        for (const SentRequest& request : counter.Requests(functionNo))
            values.append(request.Value(field).toInt());
        return values;
    }

    static inline const StoreService kService{.name = "AgreeModel"};
    static inline const StorePath kPath{"/home/morvask/AgreeModel/", "20260105143012123.doc"};

    const QTemporaryDir local;
    QList<int> progress;
    int fileTime = -1;
};

TEST_F(FileStore, UploadsInPiecesAndDownloadsTheSameBytes)
{
    const QByteArray content = RandomBytes(25000);
    QString filePath;
    ASSERT_EQ(Upload(content, filePath, kService), 0);

    // The caller chose the path, so the store has none to tell and answers with a single space.
    EXPECT_EQ(filePath, " ");
    // What remains is reported before the first piece and after each one: 25000 - 10240 = 14760,
    // 14760 - 10240 = 4520, then 0.
    EXPECT_THAT(progress, ElementsAre(25000, 14760, 4520, 0));
    EXPECT_EQ(ReadFile(Stored(kPath)), content);
    const SentRequest first = counter.Requests(kStorePiece).first();
    EXPECT_EQ(first.Dump(),
              "Dir S256=/home/morvask/AgreeModel/, FileName S256=20260105143012123.doc, Postion I=0, "
              "Count I=10240, Data R10250, StoreServer S1=0, LocalFileName S256=合同.doc, FileSize I=25000");
    EXPECT_THAT(Sent(kStorePiece, "Postion"), ElementsAre(0, 10240, 20480));
    EXPECT_THAT(Sent(kStorePiece, "Count"), ElementsAre(10240, 10240, 4520));
    EXPECT_THAT(Sent(kStorePiece, "FileSize"), ElementsAre(25000, 25000, 25000));
    // The Data field is declared ten bytes larger than its piece: R10250 for 10240 bytes, R4530
    // for the last 4520.
    EXPECT_EQ(counter.Last(kStorePiece).packet.fields[4].TypeText(), "R4530");
    EXPECT_EQ(counter.Last(kStorePiece).Value("Data").toByteArray(), content.mid(20480));

    // Without this the upload's requests would be counted in the list of functions below.
    counter.ForgetRequests();
    ASSERT_EQ(Download(), 0);
    EXPECT_EQ(ReadFile(Local("下载.doc")), content);
    EXPECT_EQ(fileTime, QFileInfo(Stored(kPath)).lastModified().toSecsSinceEpoch());
    EXPECT_THAT(progress, ElementsAre(25000, 14760, 4520, 0));
    EXPECT_THAT(counter.Functions(), ElementsAre(kFileInfo, kFetchPiece, kFetchPiece, kFetchPiece));
    EXPECT_EQ(counter.Last(kFileInfo).Dump(),
              "Dir S256=/home/morvask/AgreeModel/, "
              "FileName S256=20260105143012123.doc, Version I=2, StoreServer S1=0");
    EXPECT_EQ(counter.Last(kFetchPiece).Dump(),
              "Dir S256=/home/morvask/AgreeModel/, FileName S256=20260105143012123.doc, Postion I=20480, "
              "Count I=10240, Version I=2, Encrypt I=0, StoreServer S1=0");
    EXPECT_THAT(Sent(kFetchPiece, "Postion"), ElementsAre(0, 10240, 20480));

    for (const SentRequest& request : counter.Requests()) {
        // The service name, then "#" and its number, which is 0 when the service sets none.
        EXPECT_EQ(request.destination, "AgreeModel#0");
        EXPECT_EQ(request.timeout, 50000);
        EXPECT_EQ(request.sysNode, 1);
    }
}

// A transfer addresses its requests to the file service on the same session that business requests
// use. That destination must not stay behind, or the next business request would go to the store.
TEST_F(FileStore, BusinessRequestsThatFollowReachTheCounterItself)
{
    QString filePath;
    ASSERT_EQ(Upload("模板", filePath, kService), 0);
    ExecAgreementFlow(form.Session(), 148201, /*showError*/ false, /*check*/ false);
    EXPECT_EQ(counter.Last(148201).destination, "");
}

TEST_F(FileStore, DownloadsAsManyPiecesAsTheSizeNeeds)
{
    // The edge of a piece: exactly 10240 bytes need one request and no empty second one, while one
    // byte more needs a second request at position 10240 for that single byte.
    const struct {
        int size;
        QList<int> positions;
        QList<int> progress;
    } cases[] = {
        {10240, {0}, {10240, 0}},
        {10241, {0, 10240}, {10241, 1, 0}},
    };
    for (const auto& test : cases) {
        const QByteArray content = RandomBytes(test.size);
        WriteFile(Stored(kPath), content);
        counter.ForgetRequests();
        EXPECT_EQ(Download(), 0);
        EXPECT_EQ(ReadFile(Local("下载.doc")), content);
        EXPECT_EQ(Sent(kFetchPiece, "Postion"), test.positions);
        EXPECT_EQ(progress, test.progress);
    }
}

// A file that is missing and one that is empty both end after the information request. The local
// file must not be opened for writing before that, or the earlier copy would be lost.
TEST_F(FileStore, WithNothingToDownloadTheLocalFileIsLeftAlone)
{
    WriteFile(Local("下载.doc"), "earlier");
    EXPECT_EQ(Download(), file_store::kPieceFailed);

    WriteFile(Stored(kPath), "");
    EXPECT_EQ(Download(), file_store::kPieceFailed);

    EXPECT_THAT(counter.Functions(), ElementsAre(kFileInfo, kFileInfo));
    EXPECT_THAT(progress, IsEmpty());
    EXPECT_EQ(ReadFile(Local("下载.doc")), "earlier");
}

TEST_F(FileStore, AFailedInformationRequestGivesItsOwnResult)
{
    WriteFile(Stored(kPath), "content");
    counter.Fail(kFileInfo, Fault::CounterError);
    // The counter's own error code is passed on unchanged, unlike a failed piece, which gives
    // kPieceFailed whatever the cause.
    EXPECT_EQ(Download(), CounterProbe::kInjectedError);

    counter.Fail(kFileInfo, Fault::NotSent);
    clerk.Expect("数据包发送失败").Dismiss();
    EXPECT_EQ(Download(), kRequestFailed);

    EXPECT_THAT(counter.Requests(kFetchPiece), IsEmpty());
    EXPECT_EQ(fileTime, 0);
    EXPECT_FALSE(QFile::exists(Local("下载.doc")));
}

TEST_F(FileStore, AFailedPieceEndsTheDownloadAndWhatArrivedStays)
{
    const QByteArray content = RandomBytes(25000);
    WriteFile(Stored(kPath), content);
    const std::pair<Fault, const char*> faults[] = {
        {Fault::CounterError, nullptr},           {Fault::NotSent, "数据包发送失败"},
        {Fault::AnswerLost, "数据包接收失败"},    {Fault::Garbage, "应答报文校验失败"},
        {Fault::GarbledBody, "应答内容无法解析"},
    };
    for (const auto& [fault, box] : faults) {
        // Skipping one request lets the first piece through, so the fault hits the second.
        counter.Fail(kFetchPiece, fault, 1, /*skip*/ 1);
        // An error that the counter itself reports raises no box here; the transmission faults
        // each have theirs.
        if (box)
            clerk.Expect(box).Dismiss();
        EXPECT_EQ(Download(), file_store::kPieceFailed) << box;
        // Only the first piece arrived, and it stays on disk; the local file is neither removed
        // nor filled up.
        EXPECT_EQ(ReadFile(Local("下载.doc")), content.left(10240)) << box;
        EXPECT_THAT(progress, ElementsAre(25000, 14760)) << box;
        counter.Heal();
    }
}

TEST_F(FileStore, APieceTooShortOrTooLongFailsTheDownload)
{
    WriteFile(Stored(kPath), RandomBytes(25000));
    // An empty piece would never bring the transfer forward, and 10241 is one byte more than was
    // asked for. Either is refused before it is written, so the local file exists but is empty.
    for (const int pieceSize : {0, 10241}) {
        counter.Answer(kFetchPiece, standin::Table::Of({{"Data", QByteArray(pieceSize, 'x')}}));
        EXPECT_EQ(Download(), file_store::kPieceFailed) << pieceSize;
        EXPECT_EQ(ReadFile(Local("下载.doc")), "") << pieceSize;
    }
}

TEST_F(FileStore, AFailedPieceEndsTheUpload)
{
    const QByteArray content = RandomBytes(25000);
    QString filePath;
    counter.Fail(kStorePiece, Fault::CounterError, 1, /*skip*/ 1);
    EXPECT_EQ(Upload(content, filePath, kService), file_store::kPieceFailed);
    EXPECT_EQ(filePath, " ");
    EXPECT_THAT(progress, ElementsAre(25000, 14760));
    // The store keeps the piece that it took before the failure.
    EXPECT_EQ(ReadFile(Stored(kPath)), content.left(10240));

    counter.Fail(kStorePiece, Fault::AnswerLost);
    clerk.Expect("数据包接收失败").Dismiss();
    EXPECT_EQ(Upload(content, filePath, kService), file_store::kPieceFailed);
    // Two requests from the first upload and one from the second, which stops at its first piece
    // because no answer came.
    EXPECT_THAT(counter.Requests(kStorePiece), SizeIs(3));
}

TEST_F(FileStore, AFileThatShrinksWhileItIsSentFailsTheUpload)
{
    WriteFile(Local("合同.doc"), RandomBytes(25000));
    QString filePath;
    TransferProgress record = Record();
    // Acts on the report after the first piece, when 14760 bytes remain. The file then ends at
    // 10240, just where the second piece should start, so there is nothing left to read and no
    // second request is sent.
    const auto shrink = [&](int remaining) {
        if (remaining < 25000)
            QFile::resize(Local("合同.doc"), 10240);
        record(remaining);
    };
    EXPECT_EQ(UploadStoreFile(form.Session(), kService, Local("合同.doc"), kPath, filePath, shrink),
              file_store::kPieceBroken);
    EXPECT_THAT(counter.Requests(kStorePiece), SizeIs(1));
}

TEST_F(FileStore, AnEmptyLocalFileSendsNothingAndAMissingOneFails)
{
    QString filePath = "before";
    WriteFile(Local("empty.doc"), "");
    EXPECT_EQ(UploadStoreFile(form.Session(), kService, Local("empty.doc"), kPath, filePath, Record()), 0);
    EXPECT_EQ(filePath, " ");
    // Even an empty file reports its progress once, with nothing remaining, and counts as a
    // success.
    EXPECT_THAT(progress, ElementsAre(0));

    filePath = "before";
    EXPECT_EQ(UploadStoreFile(form.Session(), kService, Local("missing.doc"), kPath, filePath),
              file_store::kCannotOpen);
    // When the local file cannot be opened, the caller's path is left as it was; the empty file
    // above did replace it with a space.
    EXPECT_EQ(filePath, "before");
    EXPECT_THAT(counter.Requests(), IsEmpty());
}

// In this mode the first piece goes out without a path, and the store's answer names the file. The
// later pieces must carry that path, or they would not join the first one in the same file.
TEST_F(FileStore, TheStoreCanNameTheFile)
{
    const QByteArray content = RandomBytes(25000);
    QString filePath;
    ASSERT_EQ(Upload(content, filePath, {.name = "AgreeModel", .mode = file_store::kStoreNames}), 0);

    const StorePath named = SplitStorePath(filePath);
    EXPECT_THAT(named.dir.toStdString(), testing::MatchesRegex("/store/[0-9]{8}/"));
    EXPECT_TRUE(named.name.endsWith(".doc")) << filePath;
    EXPECT_EQ(ReadFile(Stored(filePath)), content);

    const QList<SentRequest> pieces = counter.Requests(kStorePiece);
    ASSERT_THAT(pieces, SizeIs(3));
    // One space for the folder and one for the name.
    EXPECT_EQ(pieces[0].Text("Dir") + pieces[0].Text("FileName"), "  ");
    EXPECT_EQ(pieces[0].Text("StoreServer"), "1");
    for (const SentRequest& piece : pieces.mid(1))
        EXPECT_EQ(piece.Text("Dir") + piece.Text("FileName"), filePath);
}

TEST_F(FileStore, AStoreNamedUploadNeedsAPathWithFolderAndName)
{
    // A blank answer gives no path at all. The second has no folder and the third no name, so
    // neither could address the next piece.
    const std::pair<const char*, int> answers[] = {
        {" ", file_store::kNoStoredPath},
        {"20260105.doc", file_store::kBadStoredPath},
        {"/store/", file_store::kBadStoredPath},
    };
    for (const auto& [storedPath, result] : answers) {
        counter.Answer(kStorePiece, standin::Table::Of({{"file_path", storedPath}}));
        counter.ForgetRequests();
        QString filePath;
        EXPECT_EQ(
            Upload(RandomBytes(20000), filePath, {.name = "AgreeModel", .mode = file_store::kStoreNames}),
            result);
        // The caller still receives the answer as it came, even when it cannot be used.
        EXPECT_EQ(filePath, storedPath);
        EXPECT_THAT(counter.Requests(kStorePiece), SizeIs(1));
    }
}

TEST_F(FileStore, NoPathLeadsOutOfTheStoresFolder)
{
    const QString station = desktop.ExecutableFolder();
    const QTemporaryDir outside;
    // Each path would end outside the store's folder if followed: by climbing with "..", also with
    // a backslash, or through a link. "/link/new/" would need a folder created behind the link.
    const StorePath paths[] = {
        {"/../", "escaped"}, {"/a/../../", "escaped"}, {"/", "../escaped"},       {"/", "..\\escaped"},
        {"/..", "escaped"},  {"/link/", "escaped"},    {"/link/new/", "escaped"}, {"/link/", "secret"},
        {"/", "secret.doc"}, {"/", "dangling.doc"},
    };
    // Links inside the store, to a folder, a file and nothing yet, all outside it.
    WriteFile(outside.filePath("secret"), "secret");
    // The folder must exist before links can be placed in it; no upload has created it yet.
    QDir().mkpath(station + "FileStore");
    QFile::link(outside.path(), station + "FileStore/link");
    QFile::link(outside.filePath("secret"), station + "FileStore/secret.doc");
    QFile::link(outside.filePath("dangling"), station + "FileStore/dangling.doc");
    for (const StorePath& path : paths) {
        QString filePath;
        WriteFile(Local("合同.doc"), "content");
        EXPECT_EQ(UploadStoreFile(form.Session(), kService, Local("合同.doc"), path, filePath),
                  file_store::kPieceFailed)
            << path.dir << path.name;
        // Removes what an earlier round may have left, so the check below speaks of this path
        // alone.
        QFile::remove(Local("下载.doc"));
        EXPECT_NE(Download(path), 0) << path.dir << path.name;
        EXPECT_FALSE(QFile::exists(Local("下载.doc"))) << path.dir << path.name;
    }
    EXPECT_FALSE(QFile::exists(station + "escaped"));
    EXPECT_FALSE(QFile::exists(station + "../escaped"));
    // Only the planted file may be there: no "escaped", no "new", and no "dangling", which writing
    // through the dangling link would have created.
    EXPECT_THAT(QDir(outside.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                ElementsAre("secret"));
    EXPECT_EQ(ReadFile(outside.filePath("secret")), "secret");
}

TEST_F(FileStore, TheDestinationNamesTheServiceInAtMost254Bytes)
{
    // The limit is applied to the finished text and counts bytes, not characters. For 300 letters
    // the "#0" is cut off along with the surplus letters. The Chinese character takes two bytes,
    // so 127 of the 130 fill the 254 bytes exactly.
    const std::pair<StoreService, QString> services[] = {
        {{.name = "AgreeModel", .number = 3}, "AgreeModel#3"},
        {{.name = QString(300, 'a')}, QString(254, 'a')},
        {{.name = QString(130, u'珅')}, QString(127, u'珅')},
    };
    for (const auto& [service, destination] : services) {
        GetStoreFileInfo(form.Session(), service, kPath);
        EXPECT_EQ(counter.Last(kFileInfo).destination, destination);
    }
}

TEST(SplitStorePath, SplitsAtTheLastSlash)
{
    // The slash stays with the folder, so folder and name joined give the path again. A missing
    // part is empty, but a path that is empty or blank gives a single space for both, the form in
    // which the requests send an absent path.
    const struct {
        const char* path;
        const char* dir;
        const char* name;
    } cases[] = {
        {"/home/morvask/AgreeModel/协议 一.doc", "/home/morvask/AgreeModel/", "协议 一.doc"},
        {"x.doc", "", "x.doc"},
        {"/home/morvask/", "/home/morvask/", ""},
        {"", " ", " "},
        {"   ", " ", " "},
    };
    for (const auto& test : cases) {
        const StorePath split = SplitStorePath(test.path);
        EXPECT_EQ(split.dir, test.dir) << test.path;
        EXPECT_EQ(split.name, test.name) << test.path;
    }
}

} // namespace

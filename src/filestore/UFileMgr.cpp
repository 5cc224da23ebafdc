/*
 * Moves files to and from the file store in pieces, over the counter session's own channel. Each
 * request is built by one of the three piece or information functions and goes out through
 * SendToStore, which addresses the store for that one request. The answer stays in the session, so
 * it has to be read before the next request is sent. DownloadStoreFile and UploadStoreFile loop
 * over the pieces, turn exceptions from a step into result codes and report the bytes that remain.
 */
#include "filestore/UFileMgr.h"

#include "counter/CounterSession.h"
#include "formats/Errors.h"
#include "formats/Gbk.h"
#include "formats/Paths.h"
#include "formats/Text.h"

#include <QFile>
#include <QScopeGuard>

#include <climits>

using namespace file_store;

namespace {

constexpr int kStorePiece = 709997;
constexpr int kStoredFileInfo = 709998;
constexpr int kFetchPiece = 709999;

constexpr int kStoreVersion = 2;
constexpr int kDestinationBytes = 254; // and its terminating zero, in the channel's block of 255
constexpr int kNameWidth = 256;

/// The store expects a raw field to be declared so much wider than its bytes.
constexpr int kRawMargin = 10;

/// Runs one step of a transfer; false when it raised. A silent abort is no failure of the step: it ends the
/// whole operation.
template <class Step>
bool Succeeds(Step step)
{
    try {
        step();
        return true;
    } catch (const SilentAbort&) {
        // Rethrown so that the caller's loop does not mistake it for a failed piece and return a
        // code. Anything not derived from std::exception passes through as well.
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

void Notify(const TransferProgress& onProgress, int remaining)
{
    // Calling an empty std::function would throw, and the callback is optional.
    if (onProgress)
        onProgress(remaining);
}

/// Sends one file-store request. The destination holds for this request only, so that the session's business
/// requests that follow reach the counter itself.
int SendToStore(TCounterSession& session, const Request& request, const StoreService& service)
{
    SetStoreDestination(session, service.name, service.number);
    // Set up before sending, so the destination is cleared on an exception too.
    const auto clear = qScopeGuard([&session] { session.GetPacker().SetDestination(QString(), 0); });
    return request.Send(
        {.sysNode = session.CommonInfo().SysID, .showError = false, .fill = false, .timeout = kTimeout});
}

/// The return code that the store put into its answer, once the channel has brought one.
int StoreResult(TCounterSession& session, int sendResult)
{
    // The answer is looked at only when sending gave 0; otherwise the send code is the result.
    return sendResult != 0 ? sendResult : session.GetBiz2Unpacker().GetReturnCode();
}

/// The stored file's size, -1 when the answer has no row or no usable size.
int StoredSize(TCounterSession& session, int& fileTime)
{
    int size = -1;
    Succeeds([&] {
        const AnswerRows rows = session.Answer();
        if (rows.IsEmpty())
            return;
        const Row row = rows.First();
        // Read before the time: if reading the time raises, the size is still returned and
        // fileTime keeps the caller's value.
        size = row.Int("Size");
        fileTime = row.Has("Time") ? StrToIntDef(Trim(row.Text("Time")), 0) : 0;
    });
    return size;
}

} // namespace

void SetStoreDestination(TCounterSession& session, const QString& serviceName, int number)
{
    // The name "abc" with the number 2 gives "abc#2".
    const QString destination = serviceName + '#' + QString::number(number);
    session.GetPacker().SetDestination(GbkLeft(destination, kDestinationBytes), 0);
}

int UploadFilePiece(TCounterSession& session, const StoreService& service, const StorePath& path,
                    int position, const QByteArray& piece, const QString& localFileName, int fileSize,
                    QString& filePath)
{
    const int count = static_cast<int>(piece.size());
    Request request(session, kStorePiece);
    request.Str("Dir", kNameWidth, path.dir)
        .Str("FileName", kNameWidth, path.name)
        .Int("Postion", position)
        .Int("Count", count)
        .Raw("Data", count + kRawMargin, piece)
        .Char("StoreServer", service.mode)
        .Str("LocalFileName", kNameWidth, localFileName)
        .Int("FileSize", fileSize);
    const int sent = SendToStore(session, request, service);
    // Without an answer filePath is left untouched.
    if (sent != 0)
        return sent;

    const AnswerRows rows = session.Answer();
    const bool named = !rows.IsEmpty() && rows.First().Has("file_path");
    // An answer without a row or without this field empties the path, which UploadStoreFile finds
    // before it sends a further piece.
    filePath = named ? rows.First().Text("file_path") : QString();
    return StoreResult(session, sent);
}

int GetStoreFileInfo(TCounterSession& session, const StoreService& service, const StorePath& path)
{
    Request request(session, kStoredFileInfo);
    request.Str("Dir", kNameWidth, path.dir)
        .Str("FileName", kNameWidth, path.name)
        .Int("Version", kStoreVersion)
        .Char("StoreServer", service.mode);
    return StoreResult(session, SendToStore(session, request, service));
}

int DownloadFilePiece(TCounterSession& session, const StoreService& service, const StorePath& path,
                      int position, int count, int encrypt, QByteArray& piece)
{
    Request request(session, kFetchPiece);
    request.Str("Dir", kNameWidth, path.dir)
        .Str("FileName", kNameWidth, path.name)
        .Int("Postion", position)
        .Int("Count", count)
        .Int("Version", kStoreVersion)
        .Int("Encrypt", encrypt)
        .Char("StoreServer", service.mode);
    // Both a failed send and a refusal by the store become -1, and piece then keeps its former
    // content.
    if (StoreResult(session, SendToStore(session, request, service)) != 0)
        return -1;

    piece.clear();
    // No row means no bytes, which is 0 and not an error here; DownloadStoreFile decides that it
    // is one.
    if (session.Answer().IsEmpty())
        return 0;
    const QVariant data = session.GetBiz2Unpacker().Field(0).GetValue();
    // An invalid value is let through and gives an empty piece below; a value of another type is
    // refused rather than converted to bytes.
    if (data.isValid() && data.typeId() != QMetaType::QByteArray)
        return -1;
    if (data.toByteArray().size() > count)
        return -1;
    piece = data.toByteArray();
    return static_cast<int>(piece.size());
}

int DownloadStoreFile(TCounterSession& session, const StoreService& service, const StorePath& path,
                      const QString& localFileName, int& fileTime, const TransferProgress& onProgress,
                      int encrypt)
{
    // Set first, so that every early return leaves 0 and not the caller's old value.
    fileTime = 0;
    int result = 0;
    if (!Succeeds([&] { result = GetStoreFileInfo(session, service, path); }))
        return kCannotOpen;
    // The store's own code goes to the caller unchanged.
    if (result != 0)
        return result;
    // Reads the answer to the information request, so it must come before the first piece is
    // fetched.
    const int size = StoredSize(session, fileTime);
    // Covers both -1, no usable size, and 0, an empty file. The local file has not been opened
    // yet, so an existing one survives.
    if (size <= 0)
        return kPieceFailed;

    Notify(onProgress, size);
    QFile file(localFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw Error("无法创建文件" + localFileName + "：" + file.errorString());

    QByteArray piece;
    // The position advances by what arrived, so a short piece is followed up from where it ended.
    // With 25000 bytes in full pieces the positions are 0, 10240 and 20480, the last piece brings
    // 4520, and the progress reports 25000, 14760, 4520 and 0.
    for (int done = 0; done < size;) {
        int received = -1;
        if (!Succeeds([&] {
                received = DownloadFilePiece(session, service, path, done, kPieceSize, encrypt, piece);
            }))
            return kPieceFailed;
        // A store that runs out of bytes before the size it gave has lost part of the file.
        if (received <= 0 || file.write(piece) != received)
            return kPieceFailed;
        done += received;
        Notify(onProgress, size - done);
    }
    return 0;
}

int UploadStoreFile(TCounterSession& session, const StoreService& service, const QString& localFile,
                    const StorePath& path, QString& filePath, const TransferProgress& onProgress)
{
    QFile file(localFile);
    // The size and the positions travel as int, so a larger file cannot be described to the store.
    // This return comes before the guard below exists, which leaves filePath as it was.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.size() > INT_MAX)
        return kCannotOpen;

    const int size = static_cast<int>(file.size());
    const QString localName = ExtractFileName(localFile);
    QString stored;
    // Runs at every return from here on, also after a failure, so the caller learns the path that
    // the store had named by then.
    const auto handBack = qScopeGuard([&] { filePath = service.mode == kStoreNames ? stored : " "; });

    Notify(onProgress, size);
    QByteArray piece;
    // An empty local file skips the loop: no request is sent and the result is 0.
    for (int sent = 0; sent < size;) {
        // Back to full size each time, because the last read may have cut the buffer to fewer
        // bytes.
        piece.resize(kPieceSize);
        const qint64 count = file.read(piece.data(), kPieceSize);
        // Also a file that became shorter since it was measured: what it lacks would never be sent.
        if (count <= 0)
            return kPieceBroken;
        piece.resize(count);

        StorePath target = path;
        if (service.mode == kStoreNames && sent == 0) {
            // The store has not named the file yet, so the first piece carries a single blank for
            // folder and name.
            target = {" ", " "};
        } else if (service.mode == kStoreNames) {
            // From the second piece on, the path comes from the previous answer; without one there
            // is nowhere to add the piece.
            if (IsBlank(stored))
                return kNoStoredPath;
            target = SplitStorePath(stored);
            // A stored path of "c.dat" ends here, since it has no folder; "a/b/c.dat" goes on as
            // "a/b/" and "c.dat".
            if (IsBlank(target.dir) || IsBlank(target.name))
                return kBadStoredPath;
        }

        int result = 0;
        if (!Succeeds([&] {
                result = UploadFilePiece(session, service, target, sent, piece, localName, size, stored);
            }))
            return kPieceBroken;
        // The store's own code is not passed on here, unlike that of the information request in a
        // download.
        if (result != 0)
            return kPieceFailed;
        sent += static_cast<int>(count);
        Notify(onProgress, size - sent);
    }
    return 0;
}

StorePath SplitStorePath(const QString& path)
{
    if (IsBlank(path))
        return {" ", " "};
    // Without a slash the index is -1, so the folder becomes empty and the name is the whole path.
    const qsizetype slash = path.lastIndexOf('/');
    return {path.left(slash + 1), path.mid(slash + 1)};
}

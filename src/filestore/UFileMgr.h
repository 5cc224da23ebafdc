#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class TCounterSession;

// The file store, which the counter's channel reaches as a named service. Files move in pieces, one request
// and one answer each, and a transfer holds one piece in memory. Nothing here shows a message: the caller
// words the result, and only the send path reports a request that got no answer.

namespace file_store {

constexpr int kPieceSize = 10240;
constexpr int kTimeout = 50000;

// Who names a stored file, as StoreServer tells the store.
constexpr char kCallerNames = '0';
constexpr char kStoreNames = '1'; ///< each answer gives the file's path, which the later pieces carry

// What a transfer gives besides 0 and the information request's own code.
/// Upload: the local file cannot be read, or is too large for the store. Download: asking for it raised.
constexpr int kCannotOpen = -1;
constexpr int kPieceFailed = -2;   ///< a piece failed; download: also no such file, or an empty one
constexpr int kPieceBroken = -3;   ///< upload: reading or sending a piece raised, or the file ended early
constexpr int kNoStoredPath = -6;  ///< upload, kStoreNames: the store named no file
constexpr int kBadStoredPath = -7; ///< upload, kStoreNames: the named file has no folder or no name

} // namespace file_store

/// How a stored file is reached: the channel service that holds it (for a template its as_name), the number
/// after "#" in the destination, and who names the file.
struct StoreService {
    QString name;
    int number = 0;
    char mode = file_store::kCallerNames;
};

/// A file on the store. The folder ends with "/", so that the two together give the whole path.
struct StorePath {
    QString dir;
    QString name;
};

/// Called before the first piece with the whole size, then after each piece with the bytes still to move.
using TransferProgress = std::function<void(int remaining)>;

/// Addresses the session's next request to the service: "name#number", cut to 254 GBK bytes.
void SetStoreDestination(TCounterSession& session, const QString& serviceName, int number);

/// Stores one piece at `position`. The answer's return code; once the store answered, `filePath` receives the
/// stored path that the answer names.
int UploadFilePiece(TCounterSession& session, const StoreService& service, const StorePath& path,
                    int position, const QByteArray& piece, const QString& localFileName, int fileSize,
                    QString& filePath);
/// The answer's return code; the answer stays open in the session, with Size and Time in its row.
int GetStoreFileInfo(TCounterSession& session, const StoreService& service, const StorePath& path);
/// The number of bytes received into `piece`, or -1. A piece longer than asked is none.
int DownloadFilePiece(TCounterSession& session, const StoreService& service, const StorePath& path,
                      int position, int count, int encrypt, QByteArray& piece);

/// Writes the stored file into the local one, which it creates or replaces; after a failure that holds what
/// had arrived. `fileTime` is the store's time of the file, or 0. Raises when the local file cannot be
/// created.
int DownloadStoreFile(TCounterSession& session, const StoreService& service, const StorePath& path,
                      const QString& localFileName, int& fileTime, const TransferProgress& onProgress = {},
                      int encrypt = 0);
/// Stores the local file. `filePath` receives the path that the store gave, or a single blank when the
/// caller names the file; it stays as it was when the local file cannot be read.
int UploadStoreFile(TCounterSession& session, const StoreService& service, const QString& localFile,
                    const StorePath& path, QString& filePath, const TransferProgress& onProgress = {});

/// Splits at the last "/". A blank path gives a single blank for each part.
StorePath SplitStorePath(const QString& path);

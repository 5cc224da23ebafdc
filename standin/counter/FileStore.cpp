#include "formats/Paths.h"
#include "formats/Text.h"
#include "standin/counter/Functions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

// The file store. It keeps its files in the station's folder FileStore, where a stored path such as
// "/home/morvask/AgreeModel/x.doc" lies as FileStore/home/morvask/AgreeModel/x.doc.

namespace standin {
namespace {

constexpr int kNoService = 709100;
constexpr int kBadPath = 709101;
constexpr int kNoSuchFile = 709102;
constexpr int kBadPiece = 709103;
constexpr int kCannotWrite = 709104;

/// The most that one piece may ask for, so that no request makes the store read a whole file at once.
constexpr int kLargestPiece = 1024 * 1024;

/// Where the store puts the files that it names itself.
constexpr const char* kOwnFolder = "/store/";

constexpr const char* kStoreNames = "1";

QString Root(const Call& call)
{
    return call.stationFolder + "FileStore/";
}

void RequireService(const Call& call)
{
    if (IsBlank(call.destination))
        throw Refusal{kNoService, "未指定文件服务"};
}

/// The folder as the store's answers write it: from the root, with a final "/".
QString FolderOf(const QString& dir)
{
    const QStringList steps = dir.split('/', Qt::SkipEmptyParts);
    return steps.isEmpty() ? "/" : '/' + steps.join('/') + '/';
}

/// Whether a real path lies in the real folder, or is that folder.
bool LiesIn(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + '/');
}

/// Where the steps lead from the store's real folder when every link on the way is followed. Empty when one
/// of them leads out of it, or to nothing: a file made through a link to nothing is made where it points.
QString Followed(const QString& realRoot, const QStringList& steps)
{
    QString path = realRoot;
    for (const QString& step : steps) {
        path += '/' + step;
        const QFileInfo info(path);
        if (info.isSymLink())
            path = info.canonicalFilePath();
        if (path.isEmpty() || !LiesIn(path, realRoot))
            return {};
    }
    return path;
}

/// The real file for a folder and name of the store, its folders made when `makeFolders`. Refuses any that
/// would lead out of the store's folder, by a step or by a link.
QString StoredFile(const Call& call, const QString& dir, const QString& name, bool makeFolders = false)
{
    const QStringList steps = dir.split('/', Qt::SkipEmptyParts);
    const auto refuse = [&] { return Refusal{kBadPath, "文件路径不合法：" + dir + name}; };
    if (!IsSafeFileName(name) || !std::all_of(steps.begin(), steps.end(), IsSafeFileName))
        throw refuse();

    QDir().mkpath(Root(call));
    const QString realRoot = QFileInfo(Root(call)).canonicalFilePath();
    const QString folder = realRoot.isEmpty() ? QString() : Followed(realRoot, steps);
    if (folder.isEmpty())
        throw refuse();
    // The folders are made where the links lead; the whole path is then followed as it stands now.
    if (makeFolders)
        QDir().mkpath(folder);
    QString file = Followed(realRoot, steps + QStringList{name});
    if (file.isEmpty())
        throw refuse();
    return file;
}

QString StoredFile(const Call& call)
{
    return StoredFile(call, call.Text("Dir"), call.Text("FileName"));
}

/// A name of the store's own making for a file that arrives: the time, a serial number and the extension.
QString NewName(const Call& call)
{
    const QString extension = ExtractFileExt(call.Text("LocalFileName"));
    return QDateTime::currentDateTime().toString("yyyyMMddhhmmsszzz") + QString::number(call.NextSerialNo()) +
           (IsSafeFileName(extension) ? extension : QString());
}

/// 709997: one piece of a file, which follows the pieces before it. The first piece replaces the file.
Table StorePiece(Call& call)
{
    RequireService(call);
    const bool storeNames = call.Text("StoreServer") == kStoreNames;
    const int position = call.Int("Postion");
    QString dir = call.Text("Dir");
    QString name = call.Text("FileName");
    if (storeNames && position == 0) {
        dir = kOwnFolder + QDate::currentDate().toString("yyyyMMdd");
        name = NewName(call);
    }
    const QString path = StoredFile(call, dir, name, true);

    const QByteArray data = call.values.value("Data").toByteArray();
    const bool fits = call.Int("Count") == data.size() && position + data.size() <= call.Int("FileSize");
    if (position < 0 || !fits || (position > 0 && QFileInfo(path).size() != position))
        throw Refusal{kBadPiece, "文件分片与已收到的内容不衔接"};

    QFile file(path);
    const auto mode = position == 0 ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append;
    if (!file.open(mode) || file.write(data) != data.size())
        throw Refusal{kCannotWrite, "文件无法写入：" + file.errorString()};
    return Table::Of({{"file_path", FolderOf(dir) + name}});
}

/// 709998: the size and time of a stored file, or no row when there is none.
Table StoredFileInfo(Call& call)
{
    RequireService(call);
    const QFileInfo file(StoredFile(call));
    Table answer{.columns = {"Size", "Time"}};
    if (file.isFile())
        answer.rows.append({file.size(), QString::number(file.lastModified().toSecsSinceEpoch())});
    return answer;
}

/// 709999: a piece of a stored file; none after its end.
Table FetchPiece(Call& call)
{
    RequireService(call);
    const int position = call.Int("Postion");
    const int count = call.Int("Count");
    if (position < 0 || count <= 0 || count > kLargestPiece)
        throw Refusal{kBadPiece, "文件分片的位置或长度不合法"};

    const QString path = StoredFile(call);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw Refusal{kNoSuchFile, "文件不存在：" + call.Text("Dir") + call.Text("FileName")};
    file.seek(position);
    return Table::Of({{"Data", file.read(count)}});
}

} // namespace

void ServeFileStore(Counter& counter)
{
    counter.Serve(709997, StorePiece);
    counter.Serve(709998, StoredFileInfo);
    counter.Serve(709999, FetchPiece);
}

} // namespace standin

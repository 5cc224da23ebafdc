#include "formats/Paths.h"
#include "formats/Text.h"
#include "standin/counter/Functions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

/// An open file or folder of the system, closed with its owner.
class Descriptor {
public:
    /// Takes what open() gave, and with -1 the reason.
    explicit Descriptor(int fd) : fd_(fd), error_(fd < 0 ? errno : 0) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)), error_(other.error_) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        error_ = other.error_;
        return *this;
    }
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    int Fd() const { return fd_; }
    int Error() const { return error_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
    int error_;
};

/// A stored file, opened beneath the store's folder.
struct StoredFile {
    Descriptor file;
    struct stat status {};
};

[[noreturn]] void RefusePath(const QString& dir, const QString& name)
{
    throw Refusal{kBadPath, "文件路径不合法：" + dir + name};
}

/// The store's folder of these steps, its folders made when `makeFolders`. Each step is opened through the
/// folder before it and never through a link, so that no folder swapped for a link meanwhile, and no link
/// at all, leads out of the store. Not open when a step is missing or is no folder; its Error() says which.
Descriptor OpenFolder(const Call& call, const QStringList& steps, bool makeFolders)
{
    QDir().mkpath(Root(call));
    Descriptor folder(::open(QFile::encodeName(Root(call)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const QString& step : steps) {
        if (!folder)
            break;
        const QByteArray name = QFile::encodeName(step);
        if (makeFolders)
            ::mkdirat(folder.Fd(), name.constData(), 0755);
        folder = Descriptor(
            ::openat(folder.Fd(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return folder;
}

/// The regular file for a folder and name of the store, opened with `flags` beneath the store's folder and
/// through no link. Refuses any other path, and a FIFO or a device, which could keep the store waiting for
/// ever. Null when the file or one of its folders does not exist, and `flags` makes nothing.
std::optional<StoredFile> OpenStored(const Call& call, const QString& dir, const QString& name, int flags)
{
    const QStringList steps = dir.split('/', Qt::SkipEmptyParts);
    if (!IsSafeFileName(name) || !std::all_of(steps.begin(), steps.end(), IsSafeFileName))
        RefusePath(dir, name);

    const bool makes = (flags & O_CREAT) != 0;
    const Descriptor folder = OpenFolder(call, steps, makes);
    if (!folder && folder.Error() == ENOENT && !makes)
        return std::nullopt;
    if (!folder)
        RefusePath(dir, name);
    StoredFile stored{.file = Descriptor(::openat(folder.Fd(), QFile::encodeName(name).constData(),
                                                  flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644))};
    if (!stored.file && stored.file.Error() == ENOENT)
        return std::nullopt;
    if (!stored.file || ::fstat(stored.file.Fd(), &stored.status) != 0 || !S_ISREG(stored.status.st_mode))
        RefusePath(dir, name);
    return stored;
}

std::optional<StoredFile> OpenStored(const Call& call)
{
    return OpenStored(call, call.Text("Dir"), call.Text("FileName"), O_RDONLY);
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
    const QByteArray data = call.values.value("Data").toByteArray();
    const bool fits = call.Int("Count") == data.size() && position + data.size() <= call.Int("FileSize");
    const auto refuse = [] { return Refusal{kBadPiece, "文件分片与已收到的内容不衔接"}; };
    if (position < 0 || !fits)
        throw refuse();
    // The size that must follow on is that of the file which is written, whatever the folder holds meanwhile.
    const std::optional<StoredFile> stored = OpenStored(call, dir, name, O_WRONLY | O_CREAT);
    if (!stored)
        throw Refusal{kCannotWrite, "文件无法写入：" + dir + name};
    if (position > 0 && stored->status.st_size != position)
        throw refuse();

    const int fd = stored->file.Fd();
    if ((position == 0 && ::ftruncate(fd, 0) != 0) ||
        ::pwrite(fd, data.constData(), data.size(), position) != data.size())
        throw Refusal{kCannotWrite, "文件无法写入：" + QString::fromLocal8Bit(std::strerror(errno))};
    return Table::Of({{"file_path", FolderOf(dir) + name}});
}

/// 709998: the size and time of a stored file, or no row when there is none.
Table StoredFileInfo(Call& call)
{
    RequireService(call);
    const std::optional<StoredFile> stored = OpenStored(call);
    Table answer{.columns = {"Size", "Time"}};
    if (stored) {
        answer.rows.append(
            {qint64(stored->status.st_size), QString::number(qint64(stored->status.st_mtim.tv_sec))});
    }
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

    const std::optional<StoredFile> stored = OpenStored(call);
    if (!stored)
        throw Refusal{kNoSuchFile, "文件不存在：" + call.Text("Dir") + call.Text("FileName")};
    QByteArray data(count, Qt::Uninitialized);
    const ssize_t read = ::pread(stored->file.Fd(), data.data(), count, position);
    data.resize(std::max<ssize_t>(read, 0));
    return Table::Of({{"Data", data}});
}

} // namespace

void ServeFileStore(Counter& counter)
{
    counter.Serve(709997, StorePiece);
    counter.Serve(709998, StoredFileInfo);
    counter.Serve(709999, FetchPiece);
}

} // namespace standin

#include "formats/Workbook.h"

#include "formats/Biff.h"
#include "formats/OleContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kUnreadable = "文件无法读取";
const char* const kUnwritable = "文件无法写入";
const char* const kNoWorkbook = "不是Excel工作簿";
const char* const kChanged = "文件已被其他程序改动";
const char* const kNotAFile = "不是普通文件";
const char* const kInUse = "文件正被其他程序导入";
const char* const kNotReadBack = "改写后的工作簿无法完整读回";

using Kind = WorkbookError::Kind;

bool Fail(WorkbookError* error, const QString& reason, Kind kind = Kind::kOther)
{
    if (error)
        *error = {.reason = reason, .kind = kind};
    return false;
}

QByteArray NativePath(const QString& path)
{
    return QFile::encodeName(path);
}

/// Opens the file without ever waiting, as a FIFO or a device would have an open wait, and keeps only a
/// regular file of a size that a workbook can have. It is looked at before it is opened, so that no device
/// is opened at all, and again once open, for what was put in its place in between.
bool OpenRegular(const QString& path, int access, FileDescriptor& file, WorkbookError* error)
{
    const auto refused = [&](const struct stat& status) {
        if (!S_ISREG(status.st_mode))
            return !Fail(error, kNotAFile, Kind::kNotAFile);
        if (status.st_size > kMaxWorkbookBytes)
            return !Fail(error, QString("文件超过%1MB").arg(kMaxWorkbookMegabytes), Kind::kTooLarge);
        return false;
    };
    struct stat status {};
    if (::stat(NativePath(path).constData(), &status) != 0)
        return Fail(error, kUnreadable);
    if (refused(status))
        return false;
    file.Reset(::open(NativePath(path).constData(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen())
        return access == O_RDONLY ? Fail(error, kUnreadable) : Fail(error, kUnwritable, Kind::kReadOnly);
    const bool known = ::fstat(file.Get(), &status) == 0;
    if (known && !refused(status))
        return true;
    file.Reset(-1);
    return known ? false : Fail(error, kUnreadable);
}

/// The whole file, read through its descriptor.
bool ReadAll(int descriptor, OleBytes& bytes, WorkbookError* error)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return Fail(error, kUnreadable);
    if (status.st_size > kMaxWorkbookBytes)
        return Fail(error, QString("文件超过%1MB").arg(kMaxWorkbookMegabytes), Kind::kTooLarge);
    bytes.resize(std::size_t(status.st_size));
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t read = ::pread(descriptor, bytes.data() + done, bytes.size() - done, off_t(done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return Fail(error, kUnreadable);
        done += std::size_t(read);
    }
    return true;
}

bool ReadContainer(const OleBytes& bytes, OleContainer& container, WorkbookError* error)
{
    std::string reason;
    if (!ReadOleContainer(bytes.data(), bytes.size(), container, reason))
        return Fail(error, kNoWorkbook);
    return true;
}

/// The workbook stream of either format.
OleEntry* WorkbookStream(OleContainer& container)
{
    OleEntry* stream = container.RootStream(biff::kStream8);
    return stream ? stream : container.RootStream(biff::kStream5);
}

QByteArrayView View(const OleBytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())};
}

/// The workbook in a container's bytes, and with `places` where its cells lie in its stream.
std::optional<Workbook> ReadBytes(const OleBytes& bytes, WorkbookError* error,
                                  biff::CellPlaces* places = nullptr, std::string* streamName = nullptr)
{
    OleContainer container;
    if (!ReadContainer(bytes, container, error))
        return std::nullopt;
    const OleEntry* stream = WorkbookStream(container);
    if (!stream) {
        Fail(error, kNoWorkbook);
        return std::nullopt;
    }
    if (streamName)
        *streamName = stream->name;
    QString reason;
    std::optional<Workbook> workbook = biff::Read(View(stream->bytes), reason, places);
    if (!workbook)
        Fail(error, reason);
    return workbook;
}

/// The locks are of the open file, not of the process: they hold between two imports of one process as
/// between processes, and go with the descriptor. Where the file system gives no locks at all, the file is
/// taken as it is.
bool Lock(int descriptor)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(descriptor, F_OFD_SETLK, &lock) == 0)
        return true;
    return errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS;
}

/// Whether the path still names the open file.
bool StillAt(const QString& path, int descriptor)
{
    struct stat there {};
    struct stat open {};
    return ::stat(NativePath(path).constData(), &there) == 0 && ::fstat(descriptor, &open) == 0 &&
           there.st_dev == open.st_dev && there.st_ino == open.st_ino;
}

/// Opens the file for reading and writing and locks it. Another import may just have put its prepared file
/// in the place of the one opened: that one is looked at again.
bool OpenLocked(const QString& path, FileDescriptor& file, WorkbookError* error)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!OpenRegular(path, O_RDWR, file, error))
            return false;
        if (!Lock(file.Get()))
            return Fail(error, kInUse, Kind::kInUse);
        if (StillAt(path, file.Get()))
            return true;
    }
    return Fail(error, kInUse, Kind::kInUse);
}

/// So that the renamed file is still the file's after a crash.
bool SyncFolder(const QString& path)
{
    const FileDescriptor folder(
        ::open(NativePath(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.IsOpen() && ::fsync(folder.Get()) == 0;
}

bool WriteAll(int descriptor, const OleBytes& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::pwrite(descriptor, bytes.data() + done, bytes.size() - done, off_t(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += std::size_t(written);
    }
    return true;
}

/// The name of a file that replaces this one while it is written: hidden beside it, of a name that no one
/// else gives a file, so that what an ended replacement left is known for the module's own.
QByteArray NewFileTemplate(const QString& path)
{
    const QFileInfo file(path);
    return NativePath(file.dir().filePath("." + file.fileName() + ".partial-XXXXXX"));
}

/// Whether the file begins as a compound file does, or holds nothing yet.
bool IsContainerOrEmpty(int descriptor)
{
    static constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    char head[8] = {};
    const ssize_t read = ::pread(descriptor, head, sizeof head, 0);
    return read == 0 || (read == sizeof head && std::equal(head, head + sizeof head, kSignature));
}

/// The files that a replacement left beside the workbook when the program was ended while it wrote one. A
/// file still being written is locked.
void RemoveLeftovers(const QString& path)
{
    const QFileInfo workbook(path);
    const QRegularExpression leftover("^\\." + QRegularExpression::escape(workbook.fileName()) +
                                      "\\.partial-[A-Za-z0-9]{6}$");
    const QDir folder = workbook.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (!leftover.match(name).hasMatch())
            continue;
        FileDescriptor file;
        if (OpenRegular(folder.filePath(name), O_RDWR, file, nullptr) && Lock(file.Get()) &&
            StillAt(folder.filePath(name), file.Get()) && IsContainerOrEmpty(file.Get()))
            ::unlink(NativePath(folder.filePath(name)).constData());
    }
}

/// The mode and owner that a new file takes from the file it replaces; a new file's mode as the umask gives.
struct FileOwnership {
    mode_t mode = 0;
    std::optional<std::pair<uid_t, gid_t>> owner;
};

FileOwnership OwnershipOf(int descriptor)
{
    struct stat status {};
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0)
        return {.mode = mode_t(status.st_mode & 07777), .owner = std::pair{status.st_uid, status.st_gid}};
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return {.mode = mode_t(0666 & ~mask)};
}

/// Writes beside the file and renames, so that the file is either the old one or the whole new one, with
/// the old one's mode and owner. The new file is locked before it takes the file's place, so that no other
/// import takes it in between, and comes back in `replaced`, still open.
bool ReplaceFile(const QString& path, const OleBytes& bytes, const FileOwnership& ownership,
                 FileDescriptor& replaced, WorkbookError* error)
{
    QByteArray name = NewFileTemplate(path);
    FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
    if (!file.IsOpen())
        return Fail(error, kUnwritable);
    bool renamed = false;
    const auto removeUnused = qScopeGuard([&] {
        if (!renamed)
            ::unlink(name.constData());
    });
    if (!Lock(file.Get()) || !WriteAll(file.Get(), bytes) || ::fchmod(file.Get(), ownership.mode) != 0)
        return Fail(error, kUnwritable);
    // Only the superuser gives a file to another owner; the others keep their own.
    if (ownership.owner && ::fchown(file.Get(), ownership.owner->first, ownership.owner->second) != 0 &&
        errno != EPERM)
        return Fail(error, kUnwritable);
    if (::fsync(file.Get()) != 0 || ::rename(name.constData(), NativePath(path).constData()) != 0)
        return Fail(error, kUnwritable);
    renamed = true;
    replaced = std::move(file);
    return SyncFolder(path) || Fail(error, kUnwritable);
}

bool ReplaceFile(const QString& path, const OleContainer& container, const FileOwnership& ownership,
                 WorkbookError* error)
{
    OleBytes bytes;
    if (!WriteOleContainer(container, bytes))
        return Fail(error, kUnwritable);
    FileDescriptor replaced;
    return ReplaceFile(path, bytes, ownership, replaced, error);
}

/// Whether two workbooks hold the same sheets with the same texts; a missing cell is an empty one.
bool SameCells(const Workbook& one, const Workbook& other)
{
    if (one.sheets.size() != other.sheets.size())
        return false;
    for (qsizetype sheet = 0; sheet < one.sheets.size(); ++sheet) {
        const WorkbookSheet& a = one.sheets[sheet];
        const WorkbookSheet& b = other.sheets[sheet];
        if (a.name != b.name)
            return false;
        const qsizetype rows = std::max(a.rows.size(), b.rows.size());
        for (qsizetype row = 0; row < rows; ++row) {
            const QStringList& x = a.rows.value(row);
            const QStringList& y = b.rows.value(row);
            for (qsizetype column = 0; column < std::max(x.size(), y.size()); ++column)
                if (x.value(column) != y.value(column))
                    return false;
        }
    }
    return true;
}

/// The workbook with one cell set.
Workbook WithCell(Workbook workbook, int sheet, int row, int column, const QString& text)
{
    QList<QStringList>& rows = workbook.sheets[sheet].rows;
    if (rows.size() <= row)
        rows.resize(row + 1);
    if (rows[row].size() <= column)
        rows[row].resize(column + 1);
    rows[row][column] = text;
    return workbook;
}

} // namespace

void FileDescriptor::Reset(int descriptor)
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = descriptor;
}

std::optional<Workbook> ReadWorkbook(const QString& path, WorkbookError* error)
{
    FileDescriptor file;
    OleBytes bytes;
    if (!OpenRegular(path, O_RDONLY, file, error) || !ReadAll(file.Get(), bytes, error))
        return std::nullopt;
    return ReadBytes(bytes, error);
}

bool WriteWorkbookCell(const QString& path, int sheet, int row, int column, const QString& text,
                       WorkbookError* error)
{
    FileDescriptor file;
    OleBytes bytes;
    if (!OpenLocked(path, file, error) || !ReadAll(file.Get(), bytes, error))
        return false;
    OleContainer container;
    if (!ReadContainer(bytes, container, error))
        return false;
    OleEntry* stream = WorkbookStream(container);
    if (!stream)
        return Fail(error, kNoWorkbook);
    QString reason;
    const std::optional<Workbook> before = biff::Read(View(stream->bytes), reason);
    QByteArray edited(View(stream->bytes).toByteArray());
    if (!before || !biff::SetCell(edited, sheet, row, column, text, reason))
        return Fail(error, reason);
    stream->bytes.assign(edited.cbegin(), edited.cend());

    OleBytes written;
    if (!WriteOleContainer(container, written))
        return Fail(error, kUnwritable);
    const std::optional<Workbook> after = ReadBytes(written, nullptr);
    if (!after || !SameCells(*after, WithCell(*before, sheet, row, column, text)))
        return Fail(error, kNotReadBack);
    FileDescriptor replaced;
    return ReplaceFile(path, written, OwnershipOf(file.Get()), replaced, error);
}

bool WriteNewWorkbook(const QString& path, const WorkbookSheet& sheet, const QList<int>& widths,
                      WorkbookError* error)
{
    QString reason;
    const std::optional<QByteArray> stream = biff::Write(sheet, widths, reason);
    if (!stream)
        return Fail(error, reason);
    OleContainer container;
    container.entries.push_back(
        {.name = biff::kStream8, .bytes = OleBytes(stream->cbegin(), stream->cend())});
    FileDescriptor existing;
    OpenRegular(path, O_RDONLY, existing, nullptr);
    return ReplaceFile(path, container, OwnershipOf(existing.Get()), error);
}

namespace {

/// A workbook rewritten in memory with its cells ready to take a mark, and where its stream lies in the file.
struct PreparedFile {
    OleBytes bytes;
    OleStreamPlace stream;
    std::map<int, biff::MarkPlace> cells;
    std::map<int, QString> refused; ///< rows whose cell cannot take a mark, and why
};

bool PrepareFile(const OleBytes& file, int sheet, int column, const QList<int>& rows, const QString& mark,
                 PreparedFile& prepared, WorkbookError* error)
{
    OleContainer container;
    if (!ReadContainer(file, container, error))
        return false;
    OleEntry* stream = WorkbookStream(container);
    if (!stream)
        return Fail(error, kNoWorkbook);
    QByteArray bytes(View(stream->bytes).toByteArray());
    QString reason;
    std::optional<std::map<int, biff::MarkPlace>> cells =
        biff::PrepareMarks(bytes, sheet, column, rows, mark, prepared.refused, reason);
    if (!cells)
        return Fail(error, reason);
    prepared.cells = std::move(*cells);
    stream->bytes.assign(bytes.cbegin(), bytes.cend());
    if (!WriteOleContainer(container, prepared.bytes) ||
        !LocateOleStream(prepared.bytes.data(), prepared.bytes.size(), stream->name, prepared.stream))
        return Fail(error, kUnwritable);
    return true;
}

/// The file ranges that stream bytes [offset, offset + length) take, joined where they follow on.
void AddFileRanges(const OleStreamPlace& place, qint64 offset, qint64 length,
                   QList<std::pair<qint64, qint64>>& ranges)
{
    const auto sectorSize = qint64(place.sectorSize);
    while (length > 0) {
        const qint64 sector = offset / sectorSize;
        const qint64 here = std::min(length, sectorSize - offset % sectorSize);
        const qint64 at = qint64(place.sectors[std::size_t(sector)]) + offset % sectorSize;
        if (!ranges.isEmpty() && ranges.last().first + ranges.last().second == at)
            ranges.last().second += here;
        else
            ranges += {at, here};
        offset += here;
        length -= here;
    }
}

/// The bytes of a file at these ranges.
QByteArray BytesAt(const OleBytes& file, const QList<std::pair<qint64, qint64>>& ranges)
{
    QByteArray bytes;
    for (const auto& [offset, length] : ranges)
        bytes += QByteArrayView(reinterpret_cast<const char*>(file.data()) + offset, length);
    return bytes;
}

void PutAt(OleBytes& file, const QList<std::pair<qint64, qint64>>& ranges, const QByteArray& bytes)
{
    qsizetype done = 0;
    for (const auto& [offset, length] : ranges) {
        std::copy_n(bytes.constData() + done, length, file.begin() + offset);
        done += length;
    }
}

bool ReadRanges(int descriptor, const QList<std::pair<qint64, qint64>>& ranges, QByteArray& bytes)
{
    bytes.clear();
    for (const auto& [offset, length] : ranges) {
        QByteArray piece(length, Qt::Uninitialized);
        if (::pread(descriptor, piece.data(), std::size_t(length), offset) != length)
            return false;
        bytes += piece;
    }
    return true;
}

bool WriteRanges(int descriptor, const QList<std::pair<qint64, qint64>>& ranges, const QByteArray& bytes)
{
    qsizetype done = 0;
    for (const auto& [offset, length] : ranges) {
        if (::pwrite(descriptor, bytes.constData() + done, std::size_t(length), offset) != length)
            return false;
        done += length;
    }
    return true;
}

} // namespace

std::optional<WorkbookMarks> WorkbookMarks::Open(const QString& path, WorkbookError* error)
{
    WorkbookMarks marks;
    marks.path_ = path;
    OleBytes bytes;
    if (!OpenLocked(path, marks.file_, error) || !ReadAll(marks.file_.Get(), bytes, error))
        return std::nullopt;
    // Held, no other import of this workbook is writing a file to replace it.
    RemoveLeftovers(path);
    std::optional<Workbook> workbook = ReadBytes(bytes, error);
    if (!workbook)
        return std::nullopt;
    marks.workbook_ = std::move(*workbook);
    return marks;
}

std::optional<WorkbookMarks> WorkbookMarks::Prepare(const QString& path, int sheet, int column,
                                                    const QList<int>& rows, const QString& mark,
                                                    WorkbookError* error)
{
    std::optional<WorkbookMarks> marks = Open(path, error);
    if (!marks || !marks->Prepare(sheet, column, rows, mark, error))
        return std::nullopt;
    return marks;
}

bool WorkbookMarks::Prepare(int sheet, int column, const QList<int>& rows, const QString& mark,
                            WorkbookError* error)
{
    places_.clear();
    refused_.clear();
    lastMarked_.reset();
    // Nothing to mark: the file stays as it is.
    if (rows.isEmpty())
        return true;
    OleBytes file;
    PreparedFile prepared;
    if (!ReadAll(file_.Get(), file, error) || !PrepareFile(file, sheet, column, rows, mark, prepared, error))
        return false;
    for (const auto& [row, reason] : prepared.refused)
        refused_.insert(row, reason);
    // No row can take its mark: the file stays as it is.
    if (prepared.cells.empty())
        return true;

    // The new file must read as the one that the rows were read from, cell for cell, and with every mark
    // written, as that with the marks.
    biff::CellPlaces cellPlaces;
    const std::optional<Workbook> reread = ReadBytes(prepared.bytes, nullptr, &cellPlaces);
    if (!reread || !SameCells(*reread, workbook_))
        return Fail(error, reread ? kChanged : kNotReadBack);
    OleBytes allMarked = prepared.bytes;
    Workbook expected = workbook_;
    for (const auto& [row, cell] : prepared.cells) {
        Place place;
        AddFileRanges(prepared.stream, cell.offset, cell.unmarked.size(), place.ranges);
        place.unmarked = cell.unmarked;
        place.marked = cell.marked;
        // The container puts the stream where it says: a mark must not land anywhere else.
        if (BytesAt(prepared.bytes, place.ranges) != cell.unmarked)
            return Fail(error, kUnwritable);
        for (const auto& [begin, end] : cellPlaces.value(sheet).value(row))
            AddFileRanges(prepared.stream, begin, end - begin, place.read);
        place.readBytes = BytesAt(prepared.bytes, place.read);
        PutAt(allMarked, place.ranges, place.marked);
        expected = WithCell(std::move(expected), sheet, row, column, mark);
        places_.emplace(row, std::move(place));
    }
    const std::optional<Workbook> marked = ReadBytes(allMarked, nullptr);
    if (!marked || !SameCells(*marked, expected)) {
        places_.clear();
        return Fail(error, kNotReadBack);
    }

    FileDescriptor replaced;
    if (!ReplaceFile(path_, prepared.bytes, OwnershipOf(file_.Get()), replaced, error)) {
        places_.clear();
        return false;
    }
    file_ = std::move(replaced);
    const std::optional<Identity> identity = Identify(file_.Get());
    if (!identity) {
        places_.clear();
        return Fail(error, kUnwritable);
    }
    identity_ = *identity;
    return true;
}

const WorkbookMarks::Place* WorkbookMarks::PlaceToMark(int row, WorkbookError* error) const
{
    if (refused_.contains(row)) {
        Fail(error, refused_.value(row));
        return nullptr;
    }
    const auto place = places_.constFind(row);
    if (place == places_.cend()) {
        Fail(error, kUnwritable);
        return nullptr;
    }
    return &*place;
}

bool WorkbookMarks::CanMark(int row, WorkbookError* error) const
{
    const Place* place = PlaceToMark(row, error);
    return place && IsPrepared(*place, error);
}

bool WorkbookMarks::Mark(int row, WorkbookError* error)
{
    const Place* place = PlaceToMark(row, error);
    if (!place || !IsPrepared(*place, error))
        return false;
    if (!WriteRanges(file_.Get(), place->ranges, place->marked) || !Sync()(file_.Get()))
        return Fail(error, kUnwritable);
    lastMarked_ = *place;
    places_.remove(row);
    return true;
}

void WorkbookMarks::SetDiskSync(DiskSync sync)
{
    Sync() = sync ? std::move(sync) : DataSync;
}

WorkbookMarks::DiskSync& WorkbookMarks::Sync()
{
    static DiskSync sync = DataSync;
    return sync;
}

bool WorkbookMarks::DataSync(int descriptor)
{
    return ::fdatasync(descriptor) == 0;
}

bool WorkbookMarks::IsPrepared(const Place& place, WorkbookError* error) const
{
    const int file = file_.Get();
    QByteArray cell;
    QByteArray read;
    QByteArray last;
    if (Identify(file) != identity_ || !StillAt(path_, file) || !ReadRanges(file, place.ranges, cell) ||
        cell != place.unmarked || !ReadRanges(file, place.read, read) || read != place.readBytes ||
        (lastMarked_ && (!ReadRanges(file, lastMarked_->ranges, last) || last != lastMarked_->marked)))
        return Fail(error, kChanged);
    return true;
}

std::optional<WorkbookMarks::Identity> WorkbookMarks::Identify(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return Identity{.device = status.st_dev, .inode = status.st_ino, .size = status.st_size};
}

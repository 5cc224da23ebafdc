#include "formats/Workbook.h"

#include "formats/Biff.h"
#include "formats/OleContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kUnreadable = "文件无法读取";
const char* const kUnwritable = "文件无法写入";
const char* const kNoWorkbook = "不是Excel工作簿";
const char* const kChanged = "文件已被其他程序改动";

bool Fail(WorkbookError* error, const QString& reason)
{
    if (error)
        error->reason = reason;
    return false;
}

bool ReadContainer(const QString& path, OleContainer& container, WorkbookError* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, kUnreadable);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Fail(error, kUnreadable);
    std::string reason;
    if (!ReadOleContainer(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()),
                          container, reason))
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

/// Writes beside the file and renames, so that the file is either the old one or the whole new one.
bool ReplaceFile(const QString& path, const OleBytes& bytes, WorkbookError* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
            qint64(bytes.size()) ||
        !file.commit())
        return Fail(error, kUnwritable);
    return true;
}

bool ReplaceFile(const QString& path, const OleContainer& container, WorkbookError* error)
{
    OleBytes bytes;
    if (!WriteOleContainer(container, bytes))
        return Fail(error, kUnwritable);
    return ReplaceFile(path, bytes, error);
}

/// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    Q_DISABLE_COPY_MOVE(Descriptor)

    int Get() const { return descriptor_; }
    bool IsOpen() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

/// So that the renamed file is still the file's after a crash.
bool SyncFolder(const QString& path)
{
    const Descriptor folder(::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.IsOpen() && ::fsync(folder.Get()) == 0;
}

/// The file ranges that stream bytes [offset, offset + length) take.
QList<std::pair<qint64, qint64>> FileRanges(const OleStreamPlace& place, qint64 offset, qint64 length)
{
    QList<std::pair<qint64, qint64>> ranges;
    const auto sectorSize = qint64(place.sectorSize);
    while (length > 0) {
        const qint64 sector = offset / sectorSize;
        const qint64 here = std::min(length, sectorSize - offset % sectorSize);
        ranges += {qint64(place.sectors[std::size_t(sector)]) + offset % sectorSize, here};
        offset += here;
        length -= here;
    }
    return ranges;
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

std::optional<Workbook> ReadWorkbook(const QString& path, WorkbookError* error)
{
    OleContainer container;
    if (!ReadContainer(path, container, error))
        return std::nullopt;
    const OleEntry* stream = WorkbookStream(container);
    if (!stream) {
        Fail(error, kNoWorkbook);
        return std::nullopt;
    }
    QString reason;
    std::optional<Workbook> workbook = biff::Read(View(stream->bytes), reason);
    if (!workbook)
        Fail(error, reason);
    return workbook;
}

bool WriteWorkbookCell(const QString& path, int sheet, int row, int column, const QString& text,
                       WorkbookError* error)
{
    OleContainer container;
    if (!ReadContainer(path, container, error))
        return false;
    OleEntry* stream = WorkbookStream(container);
    if (!stream)
        return Fail(error, kNoWorkbook);
    QByteArray bytes(View(stream->bytes).toByteArray());
    QString reason;
    if (!biff::SetCell(bytes, sheet, row, column, text, reason))
        return Fail(error, reason);
    stream->bytes.assign(bytes.cbegin(), bytes.cend());
    return ReplaceFile(path, container, error);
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
    return ReplaceFile(path, container, error);
}

namespace {

/// A workbook rewritten in memory with its cells ready to take a mark, and where its stream lies in the file.
struct PreparedFile {
    OleBytes bytes;
    OleStreamPlace stream;
    std::map<int, biff::MarkPlace> cells;
    std::map<int, QString> refused; ///< rows whose cell cannot take a mark, and why
};

std::optional<PreparedFile> PrepareFile(const QString& path, int sheet, int column, const QList<int>& rows,
                                        const QString& mark, WorkbookError* error)
{
    OleContainer container;
    if (!ReadContainer(path, container, error))
        return std::nullopt;
    OleEntry* stream = WorkbookStream(container);
    if (!stream) {
        Fail(error, kNoWorkbook);
        return std::nullopt;
    }
    QByteArray bytes(View(stream->bytes).toByteArray());
    PreparedFile prepared;
    QString reason;
    std::optional<std::map<int, biff::MarkPlace>> cells =
        biff::PrepareMarks(bytes, sheet, column, rows, mark, prepared.refused, reason);
    if (!cells) {
        Fail(error, reason);
        return std::nullopt;
    }
    prepared.cells = std::move(*cells);
    stream->bytes.assign(bytes.cbegin(), bytes.cend());
    if (!WriteOleContainer(container, prepared.bytes) ||
        !LocateOleStream(prepared.bytes.data(), prepared.bytes.size(), stream->name, prepared.stream)) {
        Fail(error, kUnwritable);
        return std::nullopt;
    }
    return prepared;
}

/// Whether the file's bytes at the ranges are these.
bool Holds(const OleBytes& file, const QList<std::pair<qint64, qint64>>& ranges, const QByteArray& bytes)
{
    QByteArray there;
    for (const auto& [offset, length] : ranges)
        there += QByteArrayView(reinterpret_cast<const char*>(file.data()) + offset, length);
    return there == bytes;
}

} // namespace

std::optional<WorkbookMarks> WorkbookMarks::Prepare(const QString& path, int sheet, int column,
                                                    const QList<int>& rows, const QString& mark,
                                                    WorkbookError* error)
{
    WorkbookMarks marks;
    marks.path_ = path;
    if (rows.isEmpty()) {
        // Nothing to mark: the file stays as it is, but a workbook that reading refuses is refused here too.
        if (!ReadWorkbook(path, error))
            return std::nullopt;
        return marks;
    }
    const std::optional<PreparedFile> prepared = PrepareFile(path, sheet, column, rows, mark, error);
    if (!prepared)
        return std::nullopt;

    for (const auto& [row, reason] : prepared->refused)
        marks.refused_.insert(row, reason);
    for (const auto& [row, cell] : prepared->cells) {
        Place& place = marks.places_[row];
        place = {FileRanges(prepared->stream, cell.offset, cell.unmarked.size()), cell.unmarked, cell.marked};
        // The container puts the stream where it says: a mark must not land anywhere else.
        if (!Holds(prepared->bytes, place.ranges, cell.unmarked)) {
            Fail(error, kUnwritable);
            return std::nullopt;
        }
    }
    if (!ReplaceFile(path, prepared->bytes, error))
        return std::nullopt;
    const Descriptor written(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    const std::optional<Identity> identity = written.IsOpen() ? Identify(written.Get()) : std::nullopt;
    if (!identity || !SyncFolder(path)) {
        Fail(error, kUnwritable);
        return std::nullopt;
    }
    marks.identity_ = *identity;
    return marks;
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
    if (!place)
        return false;
    const Descriptor file(::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen())
        return Fail(error, kChanged);
    return IsPrepared(file.Get(), *place, error);
}

bool WorkbookMarks::Mark(int row, WorkbookError* error)
{
    const Place* place = PlaceToMark(row, error);
    if (!place)
        return false;
    const Descriptor file(::open(QFile::encodeName(path_).constData(), O_RDWR | O_CLOEXEC));
    if (!file.IsOpen())
        return Fail(error, kUnwritable);
    if (!IsPrepared(file.Get(), *place, error))
        return false;
    if (!WriteRanges(file.Get(), place->ranges, place->marked) || !Sync()(file.Get()))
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

bool WorkbookMarks::IsPrepared(int descriptor, const Place& place, WorkbookError* error) const
{
    QByteArray there;
    QByteArray last;
    if (Identify(descriptor) != identity_ || !ReadRanges(descriptor, place.ranges, there) ||
        there != place.unmarked ||
        (lastMarked_ && (!ReadRanges(descriptor, lastMarked_->ranges, last) || last != lastMarked_->marked)))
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

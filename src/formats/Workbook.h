#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <QHash>

#include <functional>
#include <optional>
#include <utility>

// Excel workbooks of the 97-2003 format, and the 5.0/95 format whose texts are in the station's code page.
// No office program is needed. Every cell reads as text: a whole number without a fraction, a formula as its
// last result.

struct WorkbookSheet {
    QString name;
    /// Row by row from the first; a row holds as many cells as its last one needs.
    QList<QStringList> rows;

    /// Empty for a cell that is not there.
    QString Text(int row, int column) const { return rows.value(row).value(column); }
};

struct Workbook {
    /// Worksheets in the workbook's order; chart and macro sheets are left out.
    QList<WorkbookSheet> sheets;
};

/// The largest workbook that is read. A 97-2003 sheet of all its 65,536 rows filled with the batch's columns
/// takes some tens of megabytes; anything larger is no workbook of a desk, and reading it whole would only
/// fill the memory.
inline constexpr int kMaxWorkbookMegabytes = 128;
inline constexpr qint64 kMaxWorkbookBytes = qint64(kMaxWorkbookMegabytes) << 20;

/// Why a workbook cannot be read or written, for a log or a note; the operator sees the caller's message.
struct WorkbookError {
    enum class Kind {
        kOther,
        kNotAFile, ///< a FIFO, a device, a folder: only a regular file is read
        kTooLarge, ///< above kMaxWorkbookBytes
        kInUse,    ///< another import holds it
        kReadOnly, ///< it can be read, but not opened for writing
    };
    QString reason;
    Kind kind = Kind::kOther;
};

/// The whole workbook, or why it is none that can be read: damaged, cut short, encrypted, of another kind.
std::optional<Workbook> ReadWorkbook(const QString& path, WorkbookError* error = nullptr);

/// Sets one cell of a worksheet (numbered as ReadWorkbook gives them) to a text, keeping its format, and
/// leaves every other cell, sheet and stream of the file as it was. The file is replaced at once and whole,
/// keeping its mode, and only once the new one reads back as the old one with that cell set.
bool WriteWorkbookCell(const QString& path, int sheet, int row, int column, const QString& text,
                       WorkbookError* error = nullptr);

/// Writes a new workbook of one sheet whose cells are all text cells. `widths` are column widths in
/// characters; 0 keeps the default. An existing file is replaced only once the new one is whole.
bool WriteNewWorkbook(const QString& path, const WorkbookSheet& sheet, const QList<int>& widths,
                      WorkbookError* error = nullptr);

/// A descriptor that closes itself.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        Reset(std::exchange(other.descriptor_, -1));
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Reset(-1); }

    int Get() const { return descriptor_; }
    bool IsOpen() const { return descriptor_ >= 0; }
    void Reset(int descriptor);

private:
    int descriptor_ = -1;
};

/// Cells of one column that a batch marks one by one as it goes. The workbook is held for the batch alone
/// from Open until the object goes, against other imports in this process and in others (and on a shared
/// folder whose file system gives locks). Preparing rewrites the file once, so that each mark is then a few
/// bytes written in place, on disk before Mark returns: the file's size does not depend on how many rows are
/// marked. A file that another program replaced or rewrote since is not written, and one with no rows to
/// mark is not written at all.
class WorkbookMarks {
public:
    /// What puts a written mark on disk, true when it got there: fdatasync of the file, unless replaced by
    /// one that also watches when each mark reaches the disk. Empty puts fdatasync back.
    using DiskSync = std::function<bool(int descriptor)>;
    static void SetDiskSync(DiskSync sync);

    /// Takes the workbook for this batch and reads it. None when it is no regular file, too large, held by
    /// another import, or cannot be read or written.
    static std::optional<WorkbookMarks> Open(const QString& path, WorkbookError* error = nullptr);
    /// The workbook as Open read it.
    const Workbook& Read() const { return workbook_; }

    /// Prepares the cells of these rows (numbered as ReadWorkbook gives them) of a worksheet to take `mark`,
    /// each keeping its text until then. False, and the file as it was, when the file cannot be prepared or
    /// no longer reads as Open read it. The new file replaces the old only once it reads back whole, with
    /// every cell it held and each mark in its place.
    bool Prepare(int sheet, int column, const QList<int>& rows, const QString& mark,
                 WorkbookError* error = nullptr);
    /// Open, then Prepare.
    static std::optional<WorkbookMarks> Prepare(const QString& path, int sheet, int column,
                                                const QList<int>& rows, const QString& mark,
                                                WorkbookError* error = nullptr);

    /// Whether the row's cell can still take the mark: false, with the reason, for a row whose cell could
    /// not be prepared, or when the file is no longer the prepared one, the row's cells no longer as they
    /// were read, or the last mark undone.
    bool CanMark(int row, WorkbookError* error = nullptr) const;

    /// Writes the mark into the row's cell. False, with the reason, when CanMark is false or the write fails.
    bool Mark(int row, WorkbookError* error = nullptr);

private:
    using FileRanges = QList<std::pair<qint64, qint64>>; ///< file offsets and lengths
    struct Place {
        FileRanges ranges; ///< of the cell's record
        QByteArray unmarked;
        QByteArray marked;
        FileRanges read; ///< of every record the row was read from
        QByteArray readBytes;
    };
    /// What tells the prepared file from one put in its place. Its times say nothing: a program may touch
    /// the file and leave it as it was.
    struct Identity {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        bool operator==(const Identity&) const = default;
    };

    WorkbookMarks() = default;
    static DiskSync& Sync();
    static bool DataSync(int descriptor);
    static std::optional<Identity> Identify(int descriptor);
    /// The prepared place of the row's cell; null, with the reason, when it has none.
    const Place* PlaceToMark(int row, WorkbookError* error) const;
    /// Whether the file at the path is still the prepared one, with the row's cells as they were read, its
    /// mark cell unmarked and the last mark still there.
    bool IsPrepared(const Place& place, WorkbookError* error) const;

    QString path_;
    FileDescriptor file_; ///< open for reading and writing, and locked
    Workbook workbook_;
    QHash<int, Place> places_;
    QHash<int, QString> refused_;
    Identity identity_;
    std::optional<Place> lastMarked_;
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <QHash>

#include <functional>
#include <optional>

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

/// Why a workbook cannot be read or written, for a log or a note; the operator sees the caller's message.
struct WorkbookError {
    QString reason;
};

/// The whole workbook, or why it is none that can be read: damaged, cut short, encrypted, of another kind.
std::optional<Workbook> ReadWorkbook(const QString& path, WorkbookError* error = nullptr);

/// Sets one cell of a worksheet (numbered as ReadWorkbook gives them) to a text, keeping its format, and
/// leaves every other cell, sheet and stream of the file as it was. The file is replaced at once and whole.
bool WriteWorkbookCell(const QString& path, int sheet, int row, int column, const QString& text,
                       WorkbookError* error = nullptr);

/// Writes a new workbook of one sheet whose cells are all text cells. `widths` are column widths in
/// characters; 0 keeps the default. An existing file is replaced only once the new one is whole.
bool WriteNewWorkbook(const QString& path, const WorkbookSheet& sheet, const QList<int>& widths,
                      WorkbookError* error = nullptr);

/// Cells of one column that a batch marks one by one as it goes. Preparing rewrites the file once, so that
/// each mark is then a few bytes written in place, on disk before Mark returns: the file's size does not
/// depend on how many rows are marked. A file that another program replaced or rewrote since is not written,
/// and one with no rows to mark is not written at all.
class WorkbookMarks {
public:
    /// What puts a written mark on disk, true when it got there: fdatasync of the file, unless replaced by
    /// one that also watches when each mark reaches the disk. Empty puts fdatasync back.
    using DiskSync = std::function<bool(int descriptor)>;
    static void SetDiskSync(DiskSync sync);

    /// Prepares the cells of these rows (numbered as ReadWorkbook gives them) of a worksheet to take `mark`,
    /// each keeping its text until then. None, and the file as it was, when the file cannot be prepared.
    static std::optional<WorkbookMarks> Prepare(const QString& path, int sheet, int column,
                                                const QList<int>& rows, const QString& mark,
                                                WorkbookError* error = nullptr);

    /// Whether the row's cell can still take the mark: false, with the reason, for a row whose cell could
    /// not be prepared or when the file is no longer the prepared one.
    bool CanMark(int row, WorkbookError* error = nullptr) const;

    /// Writes the mark into the row's cell. False, with the reason, when CanMark is false or the write fails.
    bool Mark(int row, WorkbookError* error = nullptr);

private:
    struct Place {
        QList<std::pair<qint64, qint64>> ranges; ///< file offsets and lengths that the record takes
        QByteArray unmarked;
        QByteArray marked;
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
    /// Whether the open file is the prepared one, with the row's cell still unmarked and the last mark still
    /// there.
    bool IsPrepared(int descriptor, const Place& place, WorkbookError* error) const;

    QString path_;
    QHash<int, Place> places_;
    QHash<int, QString> refused_;
    Identity identity_;
    std::optional<Place> lastMarked_;
};

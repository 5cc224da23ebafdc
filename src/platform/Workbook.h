#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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

#pragma once

#include "formats/Workbook.h"

#include <QByteArray>

#include <map>

// The records of a workbook stream, apart from the container that holds the stream.

namespace biff {

/// The name of the stream that holds the workbook: "Workbook" for 97-2003, "Book" for 5.0/95.
inline constexpr char kStream8[] = "Workbook";
inline constexpr char kStream5[] = "Book";

/// Stream ranges [begin, end) that a row's cells were read from: their records, the shared strings they
/// name and a formula's text.
using StreamRanges = QList<std::pair<qsizetype, qsizetype>>;
/// For each worksheet, as Read numbers them, the ranges of each row that has a cell.
using CellPlaces = QList<QHash<int, StreamRanges>>;

/// The workbook, and with `places` where each row's cells lie in the stream.
std::optional<Workbook> Read(QByteArrayView stream, QString& error, CellPlaces* places = nullptr);

/// Edits the stream in place; on failure it is left as it was.
bool SetCell(QByteArray& stream, int sheet, int row, int column, const QString& text, QString& error);

/// Where a cell's record lies in the stream once prepared for a mark, and its bytes before and after.
struct MarkPlace {
    qsizetype offset = 0;
    QByteArray marked;
    QByteArray unmarked;
};

/// Makes the cells of one column of these rows text cells of the same size whether they hold their own text
/// or the mark, so that a mark is a few bytes written in place. One pass over the stream; on failure it is
/// left as it was. A row whose cell cannot take the mark is left out, with its reason in `refused`.
std::optional<std::map<int, MarkPlace>> PrepareMarks(QByteArray& stream, int sheet, int column,
                                                     const QList<int>& rows, const QString& mark,
                                                     std::map<int, QString>& refused, QString& error);

/// A 97-2003 workbook stream of one sheet of text cells.
std::optional<QByteArray> Write(const WorkbookSheet& sheet, const QList<int>& widths, QString& error);

} // namespace biff

#pragma once

#include "platform/Workbook.h"

#include <QByteArray>

// The records of a workbook stream, apart from the container that holds the stream.

namespace biff {

/// The name of the stream that holds the workbook: "Workbook" for 97-2003, "Book" for 5.0/95.
inline constexpr char kStream8[] = "Workbook";
inline constexpr char kStream5[] = "Book";

std::optional<Workbook> Read(QByteArrayView stream, QString& error);

/// Edits the stream in place; on failure it is left as it was.
bool SetCell(QByteArray& stream, int sheet, int row, int column, const QString& text, QString& error);

/// A 97-2003 workbook stream of one sheet of text cells.
std::optional<QByteArray> Write(const WorkbookSheet& sheet, const QList<int>& widths, QString& error);

} // namespace biff

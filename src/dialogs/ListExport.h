#pragma once

#include <QString>

class TZq08ListView;

enum class ListExport {
    Written,
    NoRows, ///< nothing was written, and a file of that name is still the old one
};

/// Writes a list as a workbook of text cells: the column captions, then the rows in order, those whose check
/// box is clear left out unless `mode` is '0'. Each column is as wide as its longest text, caption too, up
/// to 255 characters. An existing file is kept until the new one is whole, and only with `keepFile` 0 is it
/// replaced. Every `fileFormat` (callers pass "0" or "39") gives a workbook of the 97-2003 format.
/// Raises Error when the file cannot be written.
ListExport ExportListViewToExcel(const TZq08ListView& list, const QString& fileName, int keepFile,
                                 const QString& fileFormat, char mode);

/// Exports every row of the list to a file, replacing it, with the wait window meanwhile, and tells the
/// operator how it went.
void ExportListForOperator(const TZq08ListView& list, const QString& fileName);

#pragma once

#include "data/THashMaps.h"
#include "formats/Workbook.h"

#include <optional>
#include <vector>

// The rules of a batch workbook apart from the dialog that shows its rows: reading the sheet into rows, and
// the checks of a row that need nothing but the code maps.

/// One row of a batch workbook, and what became of it.
struct AgreementModelInfo {
    QString modelNo; ///< for ADD, the number that the counter gave
    QString title;
    QString version;
    QString agreeType;
    QString acctExchType;
    QString taNo; ///< for B account types, the fund company
    QString prodCode;
    QString asName;
    QString serverDir;
    QString localFile;
    QString riskFlag; ///< "Y" or "N"
    QString activeFlag;
    QString operation; ///< "ADD", "MOD" or "DEL"
    bool hasFile = false;
    QString filePath;
    QString fileMd5;
    QString processed; ///< "Y 是" once saved
    QString note;      ///< what listing the row found wrong with it
    QString homePage;
    QString subType;
    int sheetRow = 0; ///< where the row stands in the workbook, counted from 0
};

namespace batch {

/// The workbook's columns, in the order of the example. Other columns are ignored.
enum Column {
    kModelNo,
    kTitle,
    kVersion,
    kAgreeType,
    kAcctExchType,
    kTaNo,
    kProdCode,
    kServerDir,
    kLocalFile,
    kRiskFlag,
    kHomePage,
    kSubType,
    kActiveFlag,
    kOperation,
    kProcessing,
    kColumnCount
};

extern const char* const kColumnNames[kColumnCount];

/// The codes that rows are checked against, each with its caption.
struct CodeMaps {
    THashMap agreeTypes;
    THashMap subTypes;
    THashMap acctExchTypes; ///< only those that may be offered
    THashMap fundCompanies;
    THashMap tas; ///< TA number to short name
};

/// The workbook as it was read: its first worksheet and where each column stands.
struct Sheet {
    WorkbookSheet cells;
    int columns[kColumnCount] = {};

    /// Trimmed.
    QString Text(int row, Column column) const;
};

/// The first worksheet of the workbook with its columns found, or the message that tells the operator why
/// it cannot be imported.
std::optional<Sheet> ReadSheet(const QString& path, QString& refusal);

/// What a row takes from the station's settings.
struct RowDefaults {
    QString asName;
    QString folder; ///< for a row without a server folder of its own
};

/// The rows still to be processed, in order: those whose 数据处理 is "N" or blank, of a known operation.
std::vector<AgreementModelInfo> ReadRows(const Sheet& sheet, const RowDefaults& defaults);

/// The checks of a row that ask the counter nothing, in their order: the text of the first that fails, or
/// empty when it may go on to the counter.
QString CheckRow(const AgreementModelInfo& record, const CodeMaps& maps);

} // namespace batch

#pragma once

#include "data/THashMaps.h"
#include "formats/Workbook.h"

#include <QSet>

#include <memory>
#include <optional>
#include <vector>

// The rules of a batch workbook apart from the dialog that shows its rows: reading the sheet into rows, the
// checks of a row that need nothing but the code maps, and carrying a row out on the counter.

class TCounterSession;
class TProdArgList;
class TProdCodeList;

/// One row of a batch workbook, and what became of it.
///
/// ReadRows trims every cell that it reads, so a field marked "trimmed" has no blank at either end and is
/// blank only when empty: a rule about blanks around such a value would never see one. What is not read from
/// a cell is as its source gives it, untrimmed: the station's settings, the template on the counter, the
/// upload.
struct AgreementModelInfo {
    QString modelNo;      ///< trimmed; for ADD, the number that the counter gave
    QString title;        ///< trimmed
    QString version;      ///< trimmed
    QString agreeType;    ///< trimmed; for MOD, the template's own
    QString acctExchType; ///< trimmed; for MOD, the template's own
    QString taNo;         ///< trimmed; for MOD, the template's own. For B account types, the fund company
    QString prodCode;     ///< trimmed; for MOD, the template's own
    QString asName;       ///< the station's setting; for MOD without a new file, the template's
    QString serverDir;    ///< trimmed; the station's folder when the row has none
    QString localFile;    ///< trimmed
    QString riskFlag;     ///< trimmed and upper-cased: "Y" or "N"
    QString activeFlag;   ///< trimmed and upper-cased
    QString operation;    ///< trimmed and upper-cased: "ADD", "MOD" or "DEL"
    bool hasFile = false;
    QString filePath;
    QString fileMd5;
    QString processed; ///< trimmed; "Y 是" once saved
    QString note;      ///< what listing the row found wrong with it
    QString homePage;  ///< trimmed
    QString subType;   ///< trimmed; for MOD without one, the template's own
    int sheetRow = 0;  ///< where the row stands in the workbook, counted from 0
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

/// Codes with their captions, as the dictionary or the counter writes them. A row must write a code so: its
/// caption is found in any letter case, but the counter keeps "t" and "T" apart, and a template saved under
/// a code that the counter lacks is offered to no one.
class CodeCaptions {
public:
    void Put(const QString& code, const QString& caption);
    bool Has(const QString& code) const { return codes_.contains(code); }
    QString Caption(const QString& code) const { return captions_.Get(code); }
    void Clear();

private:
    THashMap captions_;
    QSet<QString> codes_;
};

/// The codes that rows are checked against, each with its caption.
struct CodeMaps {
    CodeCaptions agreeTypes;
    CodeCaptions subTypes;
    CodeCaptions acctExchTypes; ///< only those that may be offered
    THashMap fundCompanies;
    CodeCaptions tas; ///< TA number to short name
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
std::optional<Sheet> ReadSheet(const Workbook& workbook, QString& refusal);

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

/// What the counter calls a row's TA and product: the TA's name, and the product's item "code|name", empty
/// when the TA has no such product.
struct TaAndProduct {
    QString taName;
    QString productItem;
};

} // namespace batch

/// Carries out the rows of a batch workbook on the counter: names the codes of each row as it is listed,
/// then checks, uploads, saves and marks it. All requests go through the managing form's counter session.
class TBatchRules {
public:
    TBatchRules(TCounterSession& session, bool productSubsystem);
    ~TBatchRules();

    /// The system-node version, the exempt types and the station's defaults.
    void LoadSettings();
    const batch::RowDefaults& Defaults() const { return defaults_; }
    void BuildCodeMaps();
    const batch::CodeMaps& Maps() const { return maps_; }

    /// The rows still to be processed, each to be marked in the workbook as soon as it is saved. None, with
    /// the message that tells the operator why, when the workbook cannot be imported; nothing is sent then.
    std::optional<std::vector<AgreementModelInfo>> OpenWorkbook(const QString& path, QString& refusal);

    /// The names of the row's TA and product, for the account types that have them; notes in the row what
    /// does not match.
    std::optional<batch::TaAndProduct> DescribeTaAndProduct(AgreementModelInfo& record);

    /// "OK" when the row was saved and marked; otherwise why not. Once a row's mark cannot be written, no
    /// later row is sent.
    QString ProcessRow(AgreementModelInfo& record);
    /// Lets go of the workbook, which another import may then take.
    void CloseWorkbook() { marks_.reset(); }
    /// What the operator is told when the import stopped because the workbook could no longer be marked:
    /// how many rows were saved and how many were not sent. Empty when it did not stop.
    QString StopText() const;

private:
    /// What the counter made of a row that passed its checks: "OK" when it was saved.
    QString SendRow(AgreementModelInfo& record);
    QString UploadRowFile(AgreementModelInfo& record);
    QString CheckActiveDuplicate(const AgreementModelInfo& record);
    /// Takes the kind of template, its file, and unless the row gives others its store and sub-type, from
    /// the template on the counter.
    bool LoadExistingModel(AgreementModelInfo& record);
    bool SaveRow(int action, AgreementModelInfo& record, QString& result);
    QString FailureText() const;
    QString MarkRow(const AgreementModelInfo& record);
    /// The note of a row that was not sent because the workbook can no longer be marked.
    QString NotSentText() const;

    TCounterSession& session_;
    bool productSubsystem_;
    QString sysnodeVersion_;
    QString exemptTypes_;
    batch::RowDefaults defaults_;
    batch::CodeMaps maps_;
    std::unique_ptr<TProdCodeList> products_; ///< of one TA, loaded again for each row
    std::unique_ptr<TProdArgList> allTas_;
    /// Where each row of the open workbook is marked.
    std::optional<WorkbookMarks> marks_;
    /// Why the open workbook can no longer take a mark; empty while it can.
    QString unmarkable_;
    int saved_ = 0;   ///< rows of the open workbook saved on the counter
    int notSent_ = 0; ///< rows not sent since it could no longer be marked
    bool savedUnmarked_ = false;
};

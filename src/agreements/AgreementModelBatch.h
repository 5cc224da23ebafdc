#pragma once

#include "controls/Button.h"
#include "controls/Dialog.h"
#include "controls/ListView.h"
#include "data/THashMaps.h"

#include <memory>
#include <vector>

class TBusiForm;
class WorkbookMarks;
class TProdArgList;
class TProdCodeList;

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

/// Carries out the template operations of a workbook, one row each, marks each row that succeeded, and shows
/// what became of every row. Also writes an example workbook. All requests go through the managing form.
class TFrmAgreementModelBatch : public TDialog {
public:
    TFrmAgreementModelBatch(TBusiForm& form, bool productSubsystem);
    ~TFrmAgreementModelBatch() override;

    void LoadSettings();
    /// Reads the rows still to be processed and processes them. Tells the operator when the workbook is
    /// none that can be imported; nothing is sent then.
    void ImportWorkbook(const QString& path);
    void ExportExample(const QString& path);

private:
    struct Sheet;

    bool OpenWorkbook(const QString& path, Sheet& sheet);
    void BuildCodeMaps();
    void AddResultRow(AgreementModelInfo& record, bool withCaptions);
    void DescribeTaAndProduct(AgreementModelInfo& record, QStringList& cells);
    /// The rows still to be processed, in order.
    std::vector<std::unique_ptr<AgreementModelInfo>> ReadRecords(const Sheet& sheet) const;
    void ProcessAllRows(WorkbookMarks& marks);
    QString ProcessRow(AgreementModelInfo& record);
    QString ProcessAdd(AgreementModelInfo& record);
    QString ProcessMod(AgreementModelInfo& record);
    QString UploadRowFile(AgreementModelInfo& record);
    QString CheckActiveDuplicate(const AgreementModelInfo& record);
    bool LoadExistingModel(AgreementModelInfo& record, QString& asName, QString& subType);
    bool SaveRow(int action, AgreementModelInfo& record, QString& result);
    QString FailureText() const;
    static QString MarkRow(WorkbookMarks& marks, const AgreementModelInfo& record);
    void FillExampleRows();
    void ColourRow(QTreeWidgetItem& row) const;
    void hlvModelPopup();

    TZq08ListView* const hlvModel = Component("hlvModel");
    TZq08Button* const hbb_close = Component("hbb_close");

    std::unique_ptr<TProdCodeList> products_;
    std::unique_ptr<TProdArgList> allTas_;
    THashMap agreeTypes_;
    THashMap subTypes_;
    THashMap acctExchTypes_;
    THashMap fundCompanies_;
    THashMap tas_;
    QString sysnodeVersion_;
    QString exemptTypes_;
    QString defaultAsName_;
    QString defaultFolder_;
    TBusiForm& form_;
    bool productSubsystem_;
    /// Attached to the result rows in their order.
    std::vector<std::unique_ptr<AgreementModelInfo>> records_;
};

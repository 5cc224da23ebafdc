#pragma once

#include "agreements/AgreementModelBatchRules.h"
#include "controls/Button.h"
#include "controls/Dialog.h"
#include "controls/ListView.h"

#include <memory>
#include <vector>

class TBusiForm;
class WorkbookMarks;
class TProdArgList;
class TProdCodeList;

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
    using Sheet = batch::Sheet;

    bool OpenWorkbook(const QString& path, Sheet& sheet);
    void BuildCodeMaps();
    void AddResultRow(AgreementModelInfo& record, bool withCaptions);
    void DescribeTaAndProduct(AgreementModelInfo& record, QStringList& cells);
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
    batch::CodeMaps maps_;
    QString sysnodeVersion_;
    QString exemptTypes_;
    QString defaultAsName_;
    QString defaultFolder_;
    TBusiForm& form_;
    bool productSubsystem_;
    /// What each line of the result list shows, in its order.
    std::vector<AgreementModelInfo> records_;
};

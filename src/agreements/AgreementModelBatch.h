#pragma once

#include "agreements/AgreementModelBatchRules.h"
#include "controls/Button.h"
#include "controls/Dialog.h"
#include "controls/ListView.h"

#include <vector>

class TCounterSession;

/// Shows what became of each row of a batch workbook as its rules carry the rows out, and writes an example
/// workbook. All requests go through the managing form's counter session.
class TFrmAgreementModelBatch : public TDialog {
public:
    TFrmAgreementModelBatch(TCounterSession& session, bool productSubsystem);
    ~TFrmAgreementModelBatch() override;

    void LoadSettings();
    /// Reads the rows still to be processed and processes them. Tells the operator when the workbook is
    /// none that can be imported; nothing is sent then.
    void ImportWorkbook(const QString& path);
    void ExportExample(const QString& path);

private:
    bool OpenWorkbook(const QString& path);
    void AddResultRow(AgreementModelInfo& record, bool withCaptions);
    void DescribeTaAndProduct(AgreementModelInfo& record, QStringList& cells);
    void ProcessAllRows();
    void FillExampleRows();
    void ColourRow(QTreeWidgetItem& row) const;
    void hlvModelPopup();

    TZq08ListView* const hlvModel = Component("hlvModel");
    TZq08Button* const hbb_close = Component("hbb_close");

    TBatchRules rules_;
    /// What each line of the result list shows, in its order.
    std::vector<AgreementModelInfo> records_;
};

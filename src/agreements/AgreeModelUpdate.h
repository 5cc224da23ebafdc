#pragma once

#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Dialog.h"
#include "controls/Edit.h"

#include <QCheckBox>
#include <QLabel>

#include <memory>

class TAgreeModel;
class TAgreeModelList;
class TExchArgOf;
class TProdArgList;
class TProdCodeList;

/// Takes the account types out of a combo of "code|caption" items that no template may be kept for.
void RemoveUnofferedAccountTypes(TZq08ComboBox& types, bool productSubsystem);

/// The folder part of a "/"-separated server path, with its final "/"; empty for a bare name.
QString ExtractServerDir(const QString& path);

/// Asks where to save the template's file, proposing its title as a plain name; a chosen name that does not
/// end in the file's extension takes it. Empty when the operator cancels.
QString AskTemplateFileTarget(const TAgreeModel& model, const QString& dialogName);

/// Adds (mode 1) or modifies (mode 2) one template in the settings dialog. True when it was saved; the
/// template may hold what was typed even when it was not, and it is for the caller to restore it.
bool EditAgreeModel(int mode, TAgreeModel& model, TAgreeModelList& models, bool productSubsystem,
                    int branchNo);

/// The settings of one template, and the upload or download of its file.
class TFrmModelUpdate : public TDialog {
public:
    enum Mode { kAddMode = 1, kModifyMode = 2 };

    /// `exemptTypes` are the agreement types that may have several active templates of one kind.
    TFrmModelUpdate(int mode, TAgreeModel& model, TAgreeModelList& models, bool productSubsystem,
                    int branchNo, const QString& exemptTypes);
    ~TFrmModelUpdate() override;

    bool Saved() const { return saved_; }

    /// A value of the station's template settings, or `fallback`.
    static QString ReadDefault(const QString& key, const QString& fallback);
    /// The file store proposed for a new template's file, and the folder there.
    static QString DefaultAsName();
    static QString DefaultFolder();

protected:
    void FormShow() override;

private:
    void ShowModel();
    void ShowFileMode(bool download);
    void FillTas(bool withCompanies);
    bool IsEtfType() const;

    void btnOKClick();
    void btnCancelClick();
    void BtnUploadClick();
    void Download();
    void Upload();
    void HcmbExchTypeChange();
    void HcmbTaNoChange();
    void agreetypeChange();
    void CopyInputToModel();
    void ClearInput();

    TZq08Edit* const hedModelNo = Component("hedModelNo");
    TZq08Edit* const hedTitle = Component("hedTitle");
    TZq08Edit* const hedVesion = Component("hedVesion");
    TZq08ComboBox* const hcmbAgreeType = Component("hcmbAgreeType");
    TZq08ComboBox* const cbbagreesubtype = Component("cbbagreesubtype");
    TZq08ComboBox* const HcmbExchType = Component("HcmbExchType");
    TZq08ComboBox* const HcmbTaNo = Component("HcmbTaNo");
    TZq08ComboBox* const HcmbProdcode = Component("HcmbProdcode");
    TZq08Edit* const hedEtfCode = Component("hedEtfCode");
    TZq08Edit* const hedAsName = Component("hedAsName");
    QLabel* const lbUploadDir = Component("lbUploadDir");
    TZq08Edit* const hedUploadDir = Component("hedUploadDir");
    TZq08Edit* const hedModelDownUrl = Component("hedModelDownUrl");
    TZq08Button* const BtnUpload = Component("BtnUpload");
    QCheckBox* const chkRisk = Component("chkRisk");
    QCheckBox* const ChkActiveFlag = Component("ChkActiveFlag");
    TZq08Button* const btnOK = Component("btnOK");
    TZq08Button* const btnCancel = Component("btnCancel");

    const int mode_;
    TAgreeModel& model_;
    bool saved_ = false;
    bool downloadMode_ = false;
    std::unique_ptr<TProdArgList> prodTas_;
    std::unique_ptr<TProdCodeList> products_;
    std::unique_ptr<TExchArgOf> fundCompanies_;
    TAgreeModelList& models_;
    const bool productSubsystem_;
    QString sysnodeVersion_;
    const int branchNo_;
    QString defaultAsName_;
    QString defaultFolder_;
    const QString exemptTypes_;
};

/*
 * Drives the dialog that adds or modifies one agreement template and moves its file to or from the
 * server. EditAgreeModel runs it modally; FormShow loads the lists and defaults and, when
 * modifying, ShowModel puts the template into the fields. A choice of account type refills the
 * TAs, and a choice of TA refills the products, so those handlers depend on each other in that
 * order. On OK the input is copied into the model, checked against the active templates and sent,
 * and only a successful send closes the dialog as saved. File transfers happen at once on their
 * own button, before any OK.
 */
#include "agreements/AgreeModelUpdate.h"

#include "agreements/ClsAgree.h"
#include "counter/CounterSession.h"
#include "data/AssetFunc.h"
#include "data/ClsExchOf.h"
#include "data/ClsProdArg.h"
#include "formats/IniFile.h"
#include "formats/Paths.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"
#include "tools/Tools.h"

namespace {

using namespace agreement_template;

constexpr const char* kSettingsFile = "Trade\\Data\\OpenAcctConfig_acct.ini";
constexpr const char* kSettingsSection = "DefaulValue";

bool IsEtfAccount(const QString& code)
{
    return KindOfAccount(code) == AccountKind::Etf;
}

} // namespace

// Runs from the last item to the first because removeItem shifts the items behind it: with item 2
// of 0 to 4 removed, the old 3 and 4 move down, but both have been checked already. Counting
// upwards would skip the item after each removed one.
void RemoveUnofferedAccountTypes(TZq08ComboBox& types, bool productSubsystem)
{
    for (int i = types.count() - 1; i >= 0; --i) {
        if (!IsOfferedAccountType(TZq08ComboBox::CodeOf(types.itemText(i)), productSubsystem))
            types.removeItem(i);
    }
}

// Gives the parent folder with its closing slash. "/srv/a/x.pdf" splits into "", "srv", "a",
// "x.pdf" and gives "/srv/a/"; the empty first part keeps the leading slash. A path that ends in a
// slash loses its last folder, so "/srv/a/" gives "/srv/". A bare file name or an empty path gives
// an empty string.
QString ExtractServerDir(const QString& path)
{
    QStringList lines = path.split('/');
    if (path.endsWith('/'))
        lines.removeLast();
    QString folder;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        folder += lines[i] + '/';
    return folder;
}

// An empty result means that no file was chosen, and Download then stops. The extension is
// appended exactly as GetFileExt gives it, with no dot put in between.
QString AskTemplateFileTarget(const TAgreeModel& model, const QString& dialogName)
{
    const QString extension = model.GetFileExt();
    QString chosen = AskSaveFileName(
        dialogName, {.filter = extension, .fileName = ProposedFileName(model.bull_title, extension)});
    // The operator may type a name of another ending, or a title's own dot, as in "v1.2", may look like one.
    if (!chosen.isEmpty() && !chosen.endsWith(extension, Qt::CaseInsensitive))
        chosen += extension;
    return chosen;
}

// True only after a successful send. False does not mean that the model is unchanged, since
// btnOKClick copies the input into it before the duplicate check and the send.
bool EditAgreeModel(int mode, TAgreeModel& model, TAgreeModelList& models, bool productSubsystem,
                    int branchNo)
{
    TFrmModelUpdate dialog(mode, model, models, productSubsystem, branchNo, ReadExemptTypes(model.Session()));
    dialog.ShowModal();
    return dialog.Saved();
}

TFrmModelUpdate::TFrmModelUpdate(int mode, TAgreeModel& model, TAgreeModelList& models, bool productSubsystem,
                                 int branchNo, const QString& exemptTypes)
    : TDialog("AgreeModelUpdate", nullptr),
      mode_(mode),
      model_(model),
      models_(models),
      productSubsystem_(productSubsystem),
      branchNo_(branchNo),
      exemptTypes_(exemptTypes)
{
    Connect(btnOK, &TZq08Button::Clicked, this, &TFrmModelUpdate::btnOKClick);
    Connect(btnCancel, &TZq08Button::Clicked, this, &TFrmModelUpdate::btnCancelClick);
    Connect(BtnUpload, &TZq08Button::Clicked, this, &TFrmModelUpdate::BtnUploadClick);
    Connect(HcmbExchType, &TZq08ComboBox::Changed, this, &TFrmModelUpdate::HcmbExchTypeChange);
    Connect(HcmbTaNo, &TZq08ComboBox::Changed, this, &TFrmModelUpdate::HcmbTaNoChange);
    Connect(hcmbAgreeType, &TZq08ComboBox::Changed, this, &TFrmModelUpdate::agreetypeChange);
    // This validator refuses nothing; it only brings the sub type combo in line with the type once
    // more.
    hcmbAgreeType->OnValidate([this] {
        agreetypeChange();
        return true;
    });
}

TFrmModelUpdate::~TFrmModelUpdate() = default;

QString TFrmModelUpdate::ReadDefault(const QString& key, const QString& fallback)
{
    return IniFile(ExeDir() + kSettingsFile).ReadString(kSettingsSection, key, fallback);
}

QString TFrmModelUpdate::DefaultAsName()
{
    return ReadDefault("Elecagreemodel_As_Name", " ");
}

QString TFrmModelUpdate::DefaultFolder()
{
    return ReadDefault("Elecagreemodel_Path_Name", "/home/morvask/AgreeModel/");
}

// The order matters: ShowModel needs the filled combos, the TA lists for FillTas and
// defaultFolder_ for ShowFileMode, so all of these come before it.
void TFrmModelUpdate::FormShow()
{
    TCounterSession& session = model_.Session();
    const TDictionaryService dictionary = session.GetDictionary();
    hcmbAgreeType->SetItems(dictionary.FillList("agree_type"));
    cbbagreesubtype->SetItems(dictionary.FillList("agree_sub_type"));
    HcmbExchType->SetItems(dictionary.FillList("acct_exch_type"));

    defaultAsName_ = DefaultAsName();
    defaultFolder_ = DefaultFolder();

    // Has to follow SetItems, which would otherwise bring the removed types back.
    RemoveUnofferedAccountTypes(*HcmbExchType, productSubsystem_);
    downloadMode_ = false;
    // Outside the product subsystem prodTas_ stays null, which is why FillTas and HcmbTaNoChange
    // test it.
    if (productSubsystem_) {
        prodTas_ = std::make_unique<TProdArgList>(session);
        prodTas_->Load(' ');
    }
    fundCompanies_ = std::make_unique<TExchArgOf>(session, false);
    fundCompanies_->LoadFundCompanies();
    products_ = std::make_unique<TProdCodeList>(session);

    cbbagreesubtype->setEnabled(false);
    if (mode_ == kAddMode) {
        setWindowTitle("电子协议模板增加");
        BtnUpload->setEnabled(true);
        hedAsName->SetText(defaultAsName_);
        hedUploadDir->SetText(defaultFolder_);
        HcmbTaNo->setEnabled(false);
        hedEtfCode->hide();
    } else {
        setWindowTitle("电子协议模板修改");
        ShowModel();
    }
    GetSysnodeVersion(session, branchNo_, '0', sysnodeVersion_);
    hedTitle->setFocus();
}

void TFrmModelUpdate::ShowModel()
{
    hcmbAgreeType->setEnabled(false);
    HcmbExchType->setEnabled(false);
    hedModelNo->SetText(model_.agree_model_no);
    hedTitle->SetText(model_.bull_title);
    hedVesion->SetText(model_.version);
    hcmbAgreeType->Choose(CharText(model_.agree_type));
    cbbagreesubtype->Choose(model_.agree_sub_type);
    cbbagreesubtype->setEnabled(false);
    HcmbExchType->Choose(model_.acct_exch_type);

    // The account type decides which TAs there are; the template's own stays whatever the combo offers.
    const QString type = model_.acct_exch_type;
    HcmbTaNo->setEnabled(false);
    HcmbTaNo->ClearItems();
    if (KindOfAccount(type) == AccountKind::FundCompany) {
        FillTas(true);
        // The company is the second and third character of the account type: a code "X98" would
        // choose "98".
        HcmbTaNo->Choose(type.mid(1, 2));
    } else if (KindOfAccount(type) == AccountKind::ProductTa) {
        FillTas(false);
        HcmbTaNo->Choose(model_.prodta_no);
    }

    HcmbProdcode->setEnabled(false);
    HcmbProdcode->setVisible(!IsEtfAccount(type));
    hedEtfCode->setVisible(IsEtfAccount(type));
    // For ETF types this field stays open, as its code is the one part of the kind that
    // CopyInputToModel takes over when modifying.
    hedEtfCode->setEnabled(true);
    // A blank product code is shown as kDefaultProduct. The combo gets this single item, so index
    // 0 is always the template's own product.
    const bool defaultProduct = IsBlank(model_.prod_code);
    HcmbProdcode->SetItems({defaultProduct ? QString(kDefaultProduct) : model_.prod_code});
    HcmbProdcode->ChooseIndex(0);
    hedEtfCode->SetText(defaultProduct ? QString() : model_.prod_code);

    hedAsName->SetText(model_.as_name);
    hedAsName->setEnabled(true);
    ShowFileMode(!IsBlank(model_.file_path));
    ChkActiveFlag->setChecked(model_.active_flag == '1');
    chkRisk->setChecked(model_.need_risk_flag == '1');
    hedModelDownUrl->SetText(model_.home_page);
}

// A template that already has a file on the server offers its download, with the folder taken from
// file_path and locked; one without a file offers an upload to the default folder. BtnUploadClick
// follows downloadMode_, so the flag and the captions must change together.
void TFrmModelUpdate::ShowFileMode(bool download)
{
    downloadMode_ = download;
    BtnUpload->setText(download ? "下载文件" : "上传文件");
    lbUploadDir->setText(download ? "下载模板路径" : "上传模板路径");
    hedUploadDir->setEnabled(!download);
    hedUploadDir->SetText(download ? ExtractServerDir(model_.file_path) : defaultFolder_);
}

// Both callers clear HcmbTaNo first.
void TFrmModelUpdate::FillTas(bool withCompanies)
{
    if (withCompanies)
        fundCompanies_->FillCompanies(*HcmbTaNo);
    if (prodTas_)
        prodTas_->FillStrings(*HcmbTaNo);
}

// When modifying, the type comes from the model, since FormShow may have removed it from the
// combo.
bool TFrmModelUpdate::IsEtfType() const
{
    return IsEtfAccount(mode_ == kModifyMode ? model_.acct_exch_type : HcmbExchType->Code());
}

// Only kTypeWithSubTypes takes a sub type. For other types the choice is cleared, so that one made
// earlier is not saved with the new type, and the combo may be empty.
void TFrmModelUpdate::agreetypeChange()
{
    cbbagreesubtype->setEnabled(false);
    const bool hasSubTypes = hcmbAgreeType->Code() == QString(kTypeWithSubTypes);
    if (hasSubTypes) {
        cbbagreesubtype->setEnabled(true);
    } else {
        cbbagreesubtype->ClearChoice();
    }
    cbbagreesubtype->SetNullable(!hasSubTypes);
}

void TFrmModelUpdate::HcmbExchTypeChange()
{
    const QString type = HcmbExchType->Code();
    HcmbTaNo->setEnabled(false);
    HcmbTaNo->ClearItems();
    // Products of the account type chosen before would not belong to this one.
    HcmbProdcode->ClearItems();
    if (IsEtfAccount(type)) {
        HcmbProdcode->hide();
        hedEtfCode->show();
        hedEtfCode->Clear();
    } else if (KindOfAccount(type) == AccountKind::FundCompany) {
        HcmbProdcode->show();
        hedEtfCode->hide();
        FillTas(true);
        // The company is fixed by the code, so the combo stays disabled.
        HcmbTaNo->Choose(type.mid(1, 2));
        // Fills the products at once, as the operator cannot pick the company here; for a product
        // TA that waits for the choice in HcmbTaNo.
        HcmbTaNoChange();
    } else if (KindOfAccount(type) == AccountKind::ProductTa) {
        HcmbProdcode->show();
        hedEtfCode->hide();
        HcmbTaNo->setEnabled(true);
        FillTas(false);
    }
}

// The list starts again from kDefaultProduct. For a fund company within the product subsystem both
// steps below can apply, and the company's funds are then appended last.
void TFrmModelUpdate::HcmbTaNoChange()
{
    const QString ta = HcmbTaNo->Code();
    HcmbProdcode->SetItems({kDefaultProduct});
    if (productSubsystem_ && prodTas_) {
        if (const TProdArg* found = prodTas_->FindByTaNo(ta)) {
            products_->Load(found->prod_type, ta);
            products_->FillStrings(*HcmbProdcode);
        }
    }
    if (KindOfAccount(HcmbExchType->Code()) == AccountKind::FundCompany) {
        QStringList funds;
        FillCompanyFunds(model_.Session(), sysnodeVersion_, ta, funds);
        HcmbProdcode->addItems(funds);
    }
}

void TFrmModelUpdate::BtnUploadClick()
{
    if (IsBlank(hedAsName->text())) {
        MsgBox("AS名称不能为空！", "警告!", box::kOk);
        hedAsName->setFocus();
        return;
    }
    if (IsBlank(hedUploadDir->text())) {
        MsgBox(downloadMode_ ? "请指定下载模板路径！" : "请指定上传模板路径！", "警告", box::kOk);
        hedUploadDir->setFocus();
        return;
    }
    if (downloadMode_)
        Download();
    else
        Upload();
}

void TFrmModelUpdate::Download()
{
    const QString localFile = AskTemplateFileTarget(model_, "DlgSave");
    if (localFile.isEmpty())
        return;

    if (model_.DownloadFile(localFile, hedAsName->text(), Trim(hedUploadDir->text()))) {
        MsgBox("电子协议模板文件已下载到" + localFile, "提示!", box::kOk);
        // The digest is computed from the file just written, and only after a successful download,
        // so a failed one leaves the old value in place.
        model_.file_md5 = TAgreeModel::GetLocalFileMd5(localFile);
    } else {
        MsgBox("下载电子协议模板文件失败！", "警告!", box::kOk);
    }
}

void TFrmModelUpdate::Upload()
{
    const QString localFile = AskOpenFileName("dlgOpen", {});
    if (localFile.isEmpty())
        return;
    if (model_.UploadFile(localFile, hedAsName->text(), Trim(hedUploadDir->text())))
        MsgBox("电子协议模板文件已上传成功!", "提示!", box::kOk);
    else
        MsgBox("上传电子协议模板文件失败！", "警告!", box::kOk);
}

void TFrmModelUpdate::CopyInputToModel()
{
    model_.bull_title = hedTitle->text();
    model_.version = hedVesion->text();
    model_.as_name = hedAsName->text();
    model_.active_flag = ChkActiveFlag->isChecked() ? '1' : '0';
    model_.need_risk_flag = chkRisk->isChecked() ? '1' : '0';
    model_.home_page = hedModelDownUrl->text();

    // A modified template keeps its kind: the combos show it but cannot change it, and may lack its items.
    if (mode_ == kModifyMode) {
        if (IsEtfType())
            model_.prod_code = hedEtfCode->text();
        return;
    }
    model_.acct_exch_type = HcmbExchType->Code();
    model_.agree_sub_type = cbbagreesubtype->Code();
    model_.agree_type = FirstChar(hcmbAgreeType->Code());
    model_.prodta_no = HcmbTaNo->Code();
    // Undoes the display form: kDefaultProduct is stored as an empty code, any other product as it
    // is, and an ETF type takes the typed code instead.
    const QString product = HcmbProdcode->Code();
    model_.prod_code = IsEtfType() ? hedEtfCode->text() : product == kDefaultProduct ? QString() : product;
}

void TFrmModelUpdate::btnOKClick()
{
    CopyInputToModel();
    // Each character of exemptTypes_ is one agreement type: "12" would let types 1 and 2 have
    // several active templates. The check reads the model, so the input must be copied before it.
    if (!exemptTypes_.contains(QChar(model_.agree_type)) && models_.HasActiveDuplicate(model_)) {
        MsgBox("已启用相同类型模板，请检查后重试！", "警告!", box::kOk);
        return;
    }
    const bool sent = mode_ == kAddMode ? model_.Add() : model_.Modify();
    // After a failed send the dialog stays open with the input still in its fields.
    if (!sent)
        return;
    model_.Reload();
    saved_ = true;
    accept();
}

void TFrmModelUpdate::ClearInput()
{
    for (TZq08Edit* edit : {hedModelNo, hedTitle, hedVesion, hedAsName})
        edit->Clear();
    for (TZq08ComboBox* combo : {hcmbAgreeType, cbbagreesubtype, HcmbExchType, HcmbTaNo})
        combo->ClearChoice();
    BtnUpload->setEnabled(false);
    chkRisk->setChecked(false);
    ChkActiveFlag->setChecked(false);
    if (mode_ == kAddMode) {
        // Must come after the loop above, which empties this field too.
        hedAsName->SetText(defaultAsName_);
        hedUploadDir->SetText(defaultFolder_);
        // A file uploaded for the input that is gone would otherwise be saved with the next one.
        model_.file_path.clear();
        model_.file_md5.clear();
    }
}

// When adding, the first click with a title only clears the input and keeps the dialog open; the
// title is then blank, so a second click closes it. When modifying, one click closes it either
// way.
void TFrmModelUpdate::btnCancelClick()
{
    if (IsBlank(hedTitle->text())) {
        reject();
        return;
    }
    ClearInput();
    if (mode_ == kModifyMode)
        reject();
}

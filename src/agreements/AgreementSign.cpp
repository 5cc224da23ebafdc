/*
 * Lets an operator sign an electronic agreement for the taken client: the account type decides
 * which accounts, TAs and products are offered, the agreement type with these selects the
 * templates, and saving signs on the counter and prints a proof. Choices depend on earlier ones,
 * so the handlers clear what hung on an old value before loading for the new one. InitForm creates
 * the lists that the handlers query, and must run before them. Saving goes through ChecksPass,
 * ConfirmsDuplicate, NewAgreement and PrintProof in that order, and the later steps rely on what
 * the earlier ones tested.
 */
#include "agreements/AgreementSign.h"

#include "counter/AgreementFunc.h"
#include "data/ClsExchOf.h"
#include "data/ClsProdArg.h"
#include "data/ClsStkHolder.h"
#include "data/clsSecumAcct.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"
#include "printing/AgreeProof.h"
#include "tools/Tools.h"

#include <cstring>

namespace {

// Counter functions that LoadProductAccounts sends; it also compares against the trust one to add
// the fields that only that query takes.
constexpr int kTrustAccounts = 159100;
constexpr int kBankWealthAccounts = 159300;
// Read into fundCompanyRule_ by InitForm. With '0' a fund company type uses the client's account
// at the company named in its code; with '1' the operator picks a TA from the list, as for product
// TAs.
constexpr int kFundCompanyRuleConfig = 213;
constexpr int kAccountPage = 100;

/// The template query of a signing form.
constexpr int kSigningTemplates = 1;

// The account type whose account is the fund account itself, so nothing is queried for it.
constexpr const char* kOwnAccount = "Z01";
/// The wealth-management account opening, which may go without an account at the TA.
constexpr const char* kAccountOpening = "o";
/// The risk choice that the client has not signed the disclosure.
constexpr char kRiskNotSigned = '0';
constexpr const char* kRiskChoices = "0,a,b";

// Product types of a TA.
constexpr char kTrust = '2';
constexpr char kBankWealth = '4';
constexpr char kSecuritiesWealth = '5';

// The holder levels of real accounts; any other is a virtual one.
constexpr char kHolderLevels[] = "01";
// The states of an account at a fund company that may sign.
constexpr char kSigningHolderStates[] = "0bc";
/// An account at a TA that is closed.
constexpr const char* kClosedAccount = "3";

void RemoveUnofferedTypes(TZq08ComboBox& combo, bool productSubsystem)
{
    // Runs from the end because a removal moves the later items down. Going up through A, B, C,
    // removing B at index 1 would put C there, and the next step to index 2 would miss it.
    for (int i = combo.count() - 1; i >= 0; --i) {
        if (!IsOfferedAccountType(combo.itemText(i), productSubsystem))
            combo.removeItem(i);
    }
}

void ShowWarning(const QString& text)
{
    TAppForm::ShowMessageBox(text, "警告", box::kIconInformation);
}

} // namespace

TFrmAgreeSign::TFrmAgreeSign(QWidget* owner)
    : TAgreementClientForm("AgreementSign", owner,
                           {.functionNo = agreement_function::kSign, .needsSignatureRight = true})
{
    // The account type and the TA have two handlers each: the one for a change only clears what
    // depended on the old choice, while the validator also loads the accounts and lists for the
    // new one.
    Connect(hcmbExchType, &TZq08ComboBox::Changed, this, &TFrmAgreeSign::hcmbExchTypeChange);
    hcmbExchType->OnValidate([this] { return hcmbExchTypeValidate(); });
    Connect(HcmbTaNo, &TZq08ComboBox::Changed, this, &TFrmAgreeSign::HcmbTaNoChange);
    HcmbTaNo->OnValidate([this] { return HcmbTaNoValidate(); });
    Connect(hcmbAgreeType, &TZq08ComboBox::Changed, this, &TFrmAgreeSign::hcmbAgreeTypeChange);
    Connect(hcmbProdCode, &TZq08ComboBox::Changed, this, &TFrmAgreeSign::hcmbProdCodeChange);
    hedEtfCode->OnValidate([this] { return hedEtfCodeValidate(); });
    Connect(cbbagreesubtype, &TZq08ComboBox::Changed, this, &TFrmAgreeSign::cbbagreesubtypeChange);
    Connect(hcmbModel, &TZq08ComboBox::Changed, this, &TFrmAgreeSign::hcmbModelChange);
    Connect(BtnDownload, &TZq08Button::Clicked, this, &TFrmAgreeSign::BtnDownloadClick);
    Connect(hbtnSave, &TZq08Button::Clicked, this, &TFrmAgreeSign::hbtnSaveClick);
}

TFrmAgreeSign::~TFrmAgreeSign()
{
    // The lists that the handlers use, such as models_, are destroyed before the base class is, so
    // a widget signal that reached a handler after this body would find them gone.
    SilenceComponents(this);
}

void TFrmAgreeSign::InitForm()
{
    TAgreementClientForm::InitForm();
    // If the setting can't be read, rule '0' applies, so a fund company type still has a branch to
    // take in hcmbExchTypeValidate.
    if (!Config().GetCharConfig(kFundCompanyRuleConfig, fundCompanyRule_))
        fundCompanyRule_ = '0';

    agreements_ = std::make_unique<TAgreementList>(Session());
    models_ = std::make_unique<TAgreeModelList>(Session());
    holders_ = std::make_unique<TStkHolder>(Session());
    fundCompanyAccount_ = std::make_unique<TStkAccount>(Session());
    secumAccounts_ = std::make_unique<TSecumAccountList>(Session());
    fundCompanies_ = std::make_unique<TExchArgOf>(Session(), false);
    fundCompanies_->LoadFundCompanies();
    products_ = std::make_unique<TProdCodeList>(Session());
    proof_ = std::make_unique<TAgreeProof>(Session(), LiveCommonInfo());

    const TDictionaryService dictionary = GetDictionary();
    hcmbRisk->SetItems(dictionary.FillList("sub_risk_flag", kRiskChoices));
    cbbagreesubtype->SetItems(dictionary.FillList("agree_sub_type"));
    hcmbExchType->SetItems(dictionary.FillList("acct_exch_type"));
    hcmbAgreeType->SetItems(dictionary.FillList("agree_type"));
    ResetDates(*DtpBegindate, *dtpEnddate);

    const bool productSubsystem = HasProductSubsystem(Session());
    // Without the product subsystem tas_ stays null, and LoadTaList then offers no TA.
    if (productSubsystem) {
        tas_ = std::make_unique<TProdArgList>(Session());
        tas_->Load(' ');
    }
    // Has to follow SetItems, as it strips entries from the list already filled.
    RemoveUnofferedTypes(*hcmbExchType, productSubsystem);
    hedInputContent->setFocus();
}

// ClearAccountChoice leaves the dates, the loaded agreements and the typed account alone, so they
// are reset here. The two list boxes also come back in place of the typed fields, which an earlier
// account type may have shown.
void TFrmAgreeSign::ClearChoices()
{
    hcmbExchType->ClearChoice();
    ClearAccountChoice();
    ResetDates(*DtpBegindate, *dtpEnddate);
    agreements_->Clear();
    hedg01acct->Clear();
    hedg01acct->hide();
    hcmbHolder->show();
    hedEtfCode->hide();
    hcmbProdCode->show();
}

// Types whose code begins with G have their account typed into hedg01acct instead of chosen in
// hcmbHolder. Loading, checking and composing the agreement all ask here, so that they read the
// same widget.
bool TFrmAgreeSign::TypesAccount() const
{
    return FirstChar(hcmbExchType->Code()) == 'G';
}

// When this holds, the TA items carry a TProdArg and the products come from that TA. Under rule
// '0' a fund company type takes its funds from LoadFundCompanyAccount instead.
bool TFrmAgreeSign::ChoosesTaFromList() const
{
    return Kind() == AccountKind::ProductTa ||
           (Kind() == AccountKind::FundCompany && fundCompanyRule_ == '1');
}

// Whatever was chosen for another account type goes: its accounts, TA, products and templates.
void TFrmAgreeSign::ClearAccountChoice()
{
    hcmbHolder->ClearItems();
    HcmbTaNo->ClearItems();
    hcmbProdCode->ClearItems();
    hcmbAgreeType->ClearChoice();
    cbbagreesubtype->ClearChoice();
    hcmbModel->ClearItems();
    hcmbRisk->ClearChoice();
    // A single blank, not empty text: NewAgreement sends the remark just as it stands in the
    // field.
    hedRemark->SetText(" ");
    hedEtfCode->Clear();
    BtnDownload->setEnabled(false);
    // The loaders disable those of these lists that their account type has no use for, so each new
    // type must start with all four enabled.
    for (QWidget* combo : {static_cast<QWidget*>(hcmbAgreeType), static_cast<QWidget*>(HcmbTaNo),
                           static_cast<QWidget*>(hcmbHolder), static_cast<QWidget*>(hcmbProdCode)})
        combo->setEnabled(true);
}

void TFrmAgreeSign::hcmbExchTypeChange()
{
    ClearAccountChoice();
}

bool TFrmAgreeSign::hcmbExchTypeValidate()
{
    // Cleared here as well as on a change, because the loaders append to the lists: validating the
    // same type twice would otherwise offer its accounts twice.
    ClearAccountChoice();
    // Accounts are those of the taken client; without one there are none to offer.
    if (!hcmbExchType->HasChoice() || !HasClient())
        return true;

    // For these types the product code is typed, so hedEtfCode takes the place of the product
    // list. The widgets are set before the loaders run, since LoadHolderAccounts may swap the
    // account list for the typed field again.
    const bool typedProduct = Kind() == AccountKind::Etf;
    hedEtfCode->setVisible(typedProduct);
    hcmbProdCode->setVisible(!typedProduct);
    hedg01acct->hide();
    hcmbHolder->show();

    if (typedProduct)
        return LoadHolderAccounts();
    if (Kind() == AccountKind::FundCompany && fundCompanyRule_ == '0')
        return LoadFundCompanyAccount();
    if (ChoosesTaFromList())
        return LoadTaList();
    if (hcmbExchType->Code() == kOwnAccount)
        return SelectOwnAccount();
    // A type that fits none of the branches is refused.
    return false;
}

bool TFrmAgreeSign::LoadHolderAccounts()
{
    HcmbTaNo->setEnabled(false);
    // hcmbAgreeTypeChange reads a disabled product list as leave to load templates without waiting
    // for a product.
    hcmbProdCode->setEnabled(false);
    if (TypesAccount()) {
        hcmbHolder->hide();
        hedg01acct->show();
        return true;
    }

    // The exchange is the third character of the account type: a code X01 would give '1'.
    const char exchange = FirstChar(hcmbExchType->Code().mid(2, 1));
    holders_->Query(FundAccount(), exchange, {}, ' ', " ", 0);
    if (holders_->Accounts().IsEmpty()) {
        ShowWarning("该资产账号下不存在该交易类别的股东账号!");
        return false;
    }
    for (const TStkAccountRec& holder : holders_->Accounts()) {
        // strchr also finds the terminating null of its string, so without the first test an
        // account with an unset level would pass for a real one.
        if (holder.holder_level != '\0' && std::strchr(kHolderLevels, holder.holder_level))
            hcmbHolder->addItem(holder.stock_account, holder.stock_account);
    }
    // With virtual accounts only, the type is still accepted but the list stays empty; ChecksPass
    // later stops the signing for want of an account.
    if (hcmbHolder->count() == 0)
        ShowWarning("该资产账号下只存在该交易类别的虚拟股东账号，请使用修改虚拟账号菜单!");
    else
        hcmbHolder->ChooseIndex(0);
    return true;
}

bool TFrmAgreeSign::LoadFundCompanyAccount()
{
    HcmbTaNo->setEnabled(false);
    // The company is the second and third character of the account type: a code X05 would give
    // company 05.
    const QString company = hcmbExchType->Code().mid(1, 2);
    if (!fundCompanyAccount_->Load(FundAccount(), company, {})) {
        WarningDialog("该客户没有该基金公司的基金帐号！");
        return false;
    }
    const TOFSTOCKHOLDER& account = fundCompanyAccount_->Chosen();
    // An unset status is tested apart, because strchr would match it to the end of the string and
    // let the account sign.
    if (account.holder_status == '\0' || !std::strchr(kSigningHolderStates, account.holder_status)) {
        WarningDialog("该基金公司的基金帐户状态为" +
                      GetDictionary().GetCaption("ofund_account_status", account.holder_status) +
                      "不允许签署电子合同！");
        return false;
    }

    HcmbTaNo->ClearItems();
    fundCompanies_->FillClientCompanies(*HcmbTaNo, FundAccount(), " ", ' ', ' ');
    // Chosen before the account and the funds are filled in, since HcmbTaNoChange empties both of
    // those lists when the TA changes.
    HcmbTaNo->Choose(company);
    HcmbTaNo->setEnabled(false);
    hcmbProdCode->setEnabled(true);

    // The item shows the stock account and carries the transaction account as its data;
    // NewAgreement reads the two from there.
    hcmbHolder->addItem(account.stock_account, account.trans_account);
    hcmbHolder->ChooseIndex(0);

    QStringList funds{agreement_template::kDefaultProduct};
    FillCompanyFunds(Session(), SysnodeVersion(), company, funds);
    hcmbProdCode->SetItems(funds);
    return true;
}

bool TFrmAgreeSign::LoadTaList()
{
    HcmbTaNo->setEnabled(true);
    hcmbProdCode->setEnabled(true);
    if (tas_) {
        // Each item points into tas_, and both HcmbTaNoValidate and NewAgreement read the TA
        // through that pointer, so tas_ must not be reloaded while the list holds items.
        for (TProdArg& ta : *tas_)
            HcmbTaNo->AddItem(ta.prodta_no + "|" + ta.ta_name, &ta);
    }
    return true;
}

bool TFrmAgreeSign::SelectOwnAccount()
{
    HcmbTaNo->setEnabled(false);
    hcmbProdCode->setEnabled(false);
    hcmbHolder->setEnabled(false);
    // Comes after the product list is disabled, as templates are loaded there only in that state.
    hcmbAgreeTypeChange();
    hcmbHolder->addItem(FundAccount(), FundAccount());
    hcmbHolder->ChooseIndex(0);
    return true;
}

void TFrmAgreeSign::HcmbTaNoChange()
{
    hcmbHolder->ClearItems();
    hcmbProdCode->ClearItems();
    hcmbModel->ClearItems();
    BtnDownload->setEnabled(false);
}

bool TFrmAgreeSign::HcmbTaNoValidate()
{
    const TProdArg* ta = HcmbTaNo->ChosenObject<TProdArg>();
    // No TA is accepted at this point; for a product TA type ChecksPass insists on one before
    // signing.
    if (!ta)
        return true;
    // Empties the lists before the loaders append to them, so a repeated validation adds nothing
    // twice.
    HcmbTaNoChange();
    // LoadSecumAccounts may have disabled the list for an earlier TA without accounts.
    hcmbHolder->setEnabled(true);

    bool chosen = false;
    switch (ta->prod_type) {
    case kTrust:
        chosen = LoadTrustAccounts(*ta);
        break;
    case kBankWealth:
        chosen = LoadBankWealthAccounts(*ta);
        break;
    case kSecuritiesWealth:
        chosen = LoadSecumAccounts(*ta);
        break;
    default:
        break;
    }
    if (!chosen)
        return false;

    // Reached only once the TA's accounts are settled. The default product goes first, ahead of
    // the TA's own products.
    if (ChoosesTaFromList()) {
        hcmbProdCode->addItem(agreement_template::kDefaultProduct);
        products_->Load(ta->prod_type, ta->prodta_no);
        products_->FillStrings(*hcmbProdCode);
    }
    return true;
}

bool TFrmAgreeSign::LoadTrustAccounts(const TProdArg& ta)
{
    return LoadProductAccounts(kTrustAccounts, ta, "trust_account", "trustholder_status",
                               "该资产账号下不存在该交易类别的信托账号!");
}

bool TFrmAgreeSign::LoadBankWealthAccounts(const TProdArg& ta)
{
    return LoadProductAccounts(kBankWealthAccounts, ta, "bankm_account", "prodholder_status",
                               "该资产账号下不存在该交易类别的银行理财账号!");
}

// At a trust or bank, the account is the transaction account.
bool TFrmAgreeSign::LoadProductAccounts(int functionNo, const TProdArg& ta, const char* accountField,
                                        const char* statusField, const QString& missing)
{
    Request request(Session(), functionNo, header::kShort);
    request.Str("prodta_no", 24, ta.prodta_no)
        .Str("fund_account", 18, FundAccount())
        .Str(accountField, 18, " ")
        .Int("request_num", kAccountPage)
        .Str("position_str", 32, " ");
    if (functionNo == kTrustAccounts)
        request.Int("action_in", 1).Int("serial_no", 0).Int("init_date", 0);
    if (request.SendWithAudit({.sysNode = 1, .showError = true, .showLevelMsg = true}) != 0)
        return false;

    for (const Row& row : Answer()) {
        if (row.Text(statusField) != kClosedAccount)
            hcmbHolder->addItem(row.Text(accountField), row.Text(accountField));
    }
    // Counts the accounts offered, not the rows answered: a client whose accounts are all closed
    // is told the same as one who has none.
    if (hcmbHolder->count() == 0) {
        ShowWarning(missing);
        return false;
    }
    hcmbHolder->ChooseIndex(0);
    return true;
}

bool TFrmAgreeSign::LoadSecumAccounts(const TProdArg& ta)
{
    secumAccounts_->Load(
        {.client_id = Client().client_id, .fund_account = FundAccount(), .prodta_no = ta.prodta_no});
    hcmbHolder->ClearItems();
    if (secumAccounts_->IsEmpty()) {
        // Opening an account can't require one, so the TA is accepted with the list disabled. The
        // agreement type must already be chosen when the TA is validated, because a later change
        // of it does not run this again.
        if (hcmbAgreeType->Code() == kAccountOpening) {
            hcmbHolder->setEnabled(false);
            return true;
        }
        ShowWarning("该资产账号下不存在该交易类别的证券理财账号!");
        return false;
    }
    for (const TSecumAccount& account : *secumAccounts_)
        hcmbHolder->addItem(account.secum_account, account.trans_account);
    hcmbHolder->ChooseIndex(0);
    return true;
}

void TFrmAgreeSign::hcmbAgreeTypeChange()
{
    hcmbRisk->ClearChoice();
    hedRemark->SetText(" ");
    hedEtfCode->Clear();
    BtnDownload->setEnabled(false);
    const bool classified = hcmbAgreeType->Code() == QChar(agreement_template::kTypeWithSubTypes);
    cbbagreesubtype->setEnabled(classified);
    // The sub-type may stay empty only for agreement types that have no sub-types.
    cbbagreesubtype->SetNullable(!classified);
    if (!classified)
        cbbagreesubtype->ClearChoice();

    hcmbModel->ClearItems();
    // While the product list is enabled the templates depend on the product, so loading waits for
    // hcmbProdCodeChange.
    if (hcmbAgreeType->HasChoice() && !hcmbProdCode->isEnabled())
        LoadTemplates(" ", {});
}

void TFrmAgreeSign::hcmbProdCodeChange()
{
    const QString product = hcmbProdCode->Code();
    // The default product is an entry for the operator only; the template query gets a blank for
    // it, while another code is passed on unchanged.
    LoadTemplates(product == agreement_template::kDefaultProduct ? " " : product, cbbagreesubtype->Code());
}

// Accepts whatever was typed and reloads the templates through the sub-type's handler, which reads
// the typed code and the sub-type together.
bool TFrmAgreeSign::hedEtfCodeValidate()
{
    cbbagreesubtypeChange();
    return true;
}

void TFrmAgreeSign::cbbagreesubtypeChange()
{
    const QString code = Trim(hedEtfCode->text());
    LoadTemplates(code.isEmpty() ? " " : code, cbbagreesubtype->Code());
}

// All template loading comes through here, so each trigger applies the same account type,
// agreement type, TA and active flag. Download stays off until hcmbModelChange sees a chosen
// template that has a file.
void TFrmAgreeSign::LoadTemplates(const QString& prodCode, const QString& subType)
{
    hcmbModel->ClearItems();
    BtnDownload->setEnabled(false);
    models_->LoadByFilter({.acct_exch_type = hcmbExchType->Code(),
                           .agree_type = hcmbAgreeType->Code(),
                           .prodta_no = HcmbTaNo->Code(),
                           .active_flag = '1',
                           .prod_code = prodCode,
                           .action = kSigningTemplates,
                           .agree_sub_type = subType});
    OfferTemplates(*hcmbModel, *models_);
}

void TFrmAgreeSign::hcmbModelChange()
{
    const TAgreeModel* model = ChosenModel();
    BtnDownload->setEnabled(model && !IsBlank(model->file_path));
}

void TFrmAgreeSign::hbtnSaveClick()
{
    if (!RequireClient())
        return;
    const TAgreeModel* chosen = ChosenModel();
    if (!chosen) {
        WarningDialog("请选择对应的电子协议模板!");
        return;
    }
    // The template list is refilled by what the signing asks, so the signing keeps its own copy.
    const TAgreeModel model = *chosen;
    // The checks on the form come first, so the counter is asked about duplicates only for an
    // entry that could be signed.
    if (!ChecksPass(model) || !ConfirmsDuplicate(model))
        return;

    const int result = agreements_->AddAndSign(
        NewAgreement(model),
        Compose({
            .opening = "证券理财账户开户，",
            .account = hcmbHolder->Name(),
            .product = hcmbProdCode->HasChoice() ? hcmbProdCode->currentText() : QString(),
            .productCode = Kind() == AccountKind::Etf ? hedEtfCode->text() : hcmbProdCode->Code(),
            .taCode = HcmbTaNo->Code(),
            .taName = HcmbTaNo->Name(),
            .agreementType = hcmbAgreeType->Name(),
            .risk = hcmbRisk->Name(),
        }));
    // A pending review counts as accepted: the form is reset as after a signing, but no proof is
    // printed. Any other nonzero result keeps the entry on the form. The proof takes the last
    // agreement in the list, as ConfirmsDuplicate may have loaded earlier ones into it.
    if (result != 0 && result != kReviewPending) {
        WarningDialog("电子协议签署失败!");
        return;
    }
    // The counter has the agreement now: whatever the proof does, the entry must not go out again.
    if (result == 0)
        RunGuarded([&] { PrintProof(agreements_->GetAgreement(agreements_->Count() - 1)); });
    ResetInput(false);
}

bool TFrmAgreeSign::ChecksPass(const TAgreeModel& model)
{
    if (!hcmbExchType->HasChoice()) {
        WarningDialog("请选择对应的交易类别!");
        return false;
    }
    const QDate begin = DtpBegindate->Date();
    const QDate end = dtpEnddate->Date();
    if (!begin.isValid() || !end.isValid()) {
        WarningDialog("请输入协议的开始日期和结束日期!");
        return false;
    }
    // Equal dates pass, so an agreement may begin and end on the same day.
    if (end < begin) {
        WarningDialog("开始日期不能大于结束日期!");
        DtpBegindate->setFocus();
        return false;
    }
    // NewAgreement dereferences the chosen TA for this kind without testing it, so this check has
    // to come first.
    if (Kind() == AccountKind::ProductTa && !HcmbTaNo->ChosenObject<TProdArg>()) {
        HcmbTaNo->setFocus();
        return false;
    }
    const QString account = TypesAccount() ? Trim(hedg01acct->text()) : hcmbHolder->currentText();
    if (Kind() == AccountKind::Etf && account.isEmpty()) {
        WarningDialog("请选择对应的权益账号!");
        return false;
    }
    // A template whose flag is '0' may be signed with the choice "not signed"; with another flag
    // that choice stops the signing.
    if (model.need_risk_flag != '0' && FirstChar(hcmbRisk->Code()) == kRiskNotSigned) {
        WarningDialog("选择的电子协议模板中要求客户签署风险揭示书后，才能进行电子协议签约!");
        return false;
    }
    return true;
}

// A failed query counts as finding nothing.
bool TFrmAgreeSign::ConfirmsDuplicate(const TAgreeModel& model)
{
    const bool found = agreements_->Load({.client_id = Client().client_id,
                                          .fund_account = FundAccount(),
                                          .agree_model_no = model.agree_model_no,
                                          .acct_exch_type = hcmbExchType->Code(),
                                          .agree_type = FirstChar(hcmbAgreeType->Code()),
                                          .sign_status = '0',
                                          .agree_sub_type = cbbagreesubtype->Code()});
    // Nothing found means no question. Otherwise the operator must confirm, with the second button
    // as the default.
    if (!found ||
        ConfirmationDialog("该客户已签署此协议,是否要重复签署？", box::kIconQuestion | box::kDefaultSecond))
        return true;
    // Declining gives up the whole entry, not just this save: the close button's handler runs, and
    // hbtnSaveClick returns without signing.
    hbtnCloseClick();
    return false;
}

// Call it only after ChecksPass. It reads the form's current choices, and takes from the template
// nothing but its number.
TAgreement TFrmAgreeSign::NewAgreement(const TAgreeModel& model)
{
    const AccountKind kind = Kind();
    TAgreement agreement(Session());
    agreement.client_id = Client().client_id;
    agreement.fund_account = FundAccount();
    agreement.acct_exch_type = hcmbExchType->Code();
    agreement.prodta_no = HcmbTaNo->Code();
    agreement.agree_model_no = model.agree_model_no;
    // When there is neither a typed code nor a chosen product, prod_code keeps the value that
    // TAgreement was constructed with.
    if (kind == AccountKind::Etf)
        agreement.prod_code = hedEtfCode->text();
    else if (hcmbProdCode->HasChoice())
        agreement.prod_code = hcmbProdCode->Code();
    agreement.agree_type = FirstChar(hcmbAgreeType->Code());
    agreement.remark = hedRemark->text();
    agreement.sub_risk_flag = FirstChar(hcmbRisk->Code());
    agreement.risk_level = RiskLevelValue();
    agreement.csfc_begin_date = DateToInt(DtpBegindate->Date());
    agreement.csfc_end_date = DateToInt(dtpEnddate->Date());
    agreement.agree_sub_type = cbbagreesubtype->Code();

    // A typed account serves as both account and transaction account. Fund companies and TAs may
    // keep the two apart, and have an agency number; the remaining types repeat the listed account
    // and send a blank agency.
    if (TypesAccount()) {
        agreement.sdc_account = hedg01acct->text();
        agreement.trans_account = agreement.sdc_account;
        agreement.agency_no = " ";
    } else if (kind == AccountKind::FundCompany || kind == AccountKind::ProductTa) {
        agreement.sdc_account = hcmbHolder->currentText();
        // No account is chosen when a wealth-management opening goes without one; a blank is then
        // sent as the transaction account.
        agreement.trans_account = hcmbHolder->HasChoice() ? hcmbHolder->currentData().toString() : " ";
        if (kind == AccountKind::FundCompany) {
            const TExcharg1* company = fundCompanies_->GetFundCompany(HcmbTaNo->Code());
            // A company missing from the loaded list gives an empty agency number instead of
            // stopping the signing.
            agreement.agency_no = company ? company->agency_no : QString();
        } else {
            agreement.agency_no = HcmbTaNo->ChosenObject<TProdArg>()->agency_no;
        }
    } else {
        agreement.sdc_account = hcmbHolder->currentText();
        agreement.trans_account = agreement.sdc_account;
        agreement.agency_no = " ";
    }
    return agreement;
}

// Takes the TA and product names from the form, so it must run while the entry is still there,
// ahead of ResetInput in hbtnSaveClick.
void TFrmAgreeSign::PrintProof(const TAgreement& agreement)
{
    proof_->PrintAgreementProof(AgreementProof(agreement, {.proofType = kSignProof,
                                                           .title = "电子协议签署",
                                                           .taName = HcmbTaNo->Name(),
                                                           .prodName = hcmbProdCode->Name()}));
}

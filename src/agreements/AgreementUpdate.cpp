/*
 * Shows a client's signed agreements as rows, copies the selected one into the controls, and sends
 * a corrected copy of it to the counter. InitForm loads the lookup lists, ClientTaken then loads
 * the agreements and fills the rows, and lvAgreeSelectItem reacts to a selection.
 * TFrmAgreementUpdate adds the product cell, the typed product code and the save, which ends in
 * Finish of the shared base. Rows and template items hold plain pointers into agreements_ and
 * models_, so the controls must be emptied before those lists are. products_ serves both the cells
 * and the product choice and is loaded anew for each use.
 */
#include "agreements/AgreementUpdate.h"

#include "agreements/AgreeModelUpdate.h"
#include "counter/AgreementFunc.h"
#include "data/ClsExchOf.h"
#include "data/ClsProdArg.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"
#include "printing/AgreeProof.h"
#include "tools/Tools.h"

namespace {

// Only these flags are offered, so an agreement stored with another one leaves hcmbRisk without a
// choice, a case that the save has to allow for.
constexpr const char* kRiskChoices = "0,a,b";
/// The risk choice that the client has not signed the disclosure.
constexpr char kRiskNotSigned = '0';

QString Number(int value)
{
    return QString::number(value);
}

bool IsExchangeAccount(const TAgreement& agreement)
{
    return FirstChar(agreement.acct_exch_type) == 'A';
}

} // namespace

// Only functionNo goes to the base class; the other rules are read later from rules_. The slots
// are connected before InitForm has created any list, which lvAgreeSelectItem survives because it
// returns while no row is selected.
TSignedAgreementForm::TSignedAgreementForm(const QString& unit, QWidget* owner, const Rules& rules)
    : TAgreementClientForm(unit, owner, {.functionNo = rules.functionNo}), rules_(rules)
{
    Connect(lvAgree, &QTreeWidget::itemSelectionChanged, this, &TSignedAgreementForm::lvAgreeSelectItem);
    Connect(BtnDownload, &TZq08Button::Clicked, this, &TSignedAgreementForm::BtnDownloadClick);
}

// The unique_ptr members are destroyed before the base class takes down the widgets, so without
// this cleanup the controls would for a while hold pointers to freed agreements and templates. The
// components are silenced first, so that clearing the rows does not run the selection slot on a
// form that is going away.
TSignedAgreementForm::~TSignedAgreementForm()
{
    SilenceComponents(this);
    // The rows and the template items point at what the lists own.
    lvAgree->clear();
    hcmbModel->ClearItems();
}

void TSignedAgreementForm::InitForm()
{
    TAgreementClientForm::InitForm();
    proof_ = std::make_unique<TAgreeProof>(Session(), LiveCommonInfo());
    agreements_ = std::make_unique<TAgreementList>(Session());
    // The headings stand before a client is taken; without them the list would show a heading "1".
    ::FillAgreementList(*lvAgree, *agreements_, Columns(GetDictionary(), {}));
    models_ = std::make_unique<TAgreeModelList>(Session());
    models_->LoadByModelNo(" ");
    fundCompanies_ = std::make_unique<TExchArgOf>(Session(), false);
    fundCompanies_->LoadFundCompanies();
    products_ = std::make_unique<TProdCodeList>(Session());
    products_->Load(' ', " ");

    const TDictionaryService dictionary = GetDictionary();
    hcmbRisk->SetItems(dictionary.FillList("sub_risk_flag", kRiskChoices));
    cbbagreesubtype->SetItems(dictionary.FillList("agree_sub_type"));
    hcmbExchType->SetItems(dictionary.FillList("acct_exch_type"));
    hcmbAgreeType->SetItems(dictionary.FillList("agree_type"));
    OfferTemplates(*hcmbModel, *models_);
    ResetDates(*DtpBegindate, *dtpEnddate);

    // Without the subsystem tas_ stays null, and each later use tests for that.
    const bool productSubsystem = HasProductSubsystem(Session());
    if (productSubsystem) {
        tas_ = std::make_unique<TProdArgList>(Session());
        tas_->Load(' ');
    }
    // Runs after the account types were filled in above. An agreement of a type removed here can
    // still be listed, but selecting it leaves hcmbExchType without a choice.
    RemoveUnofferedAccountTypes(*hcmbExchType, productSubsystem);
    hedInputContent->setFocus();
}

// The first group keeps its items, which InitForm loaded once for all clients. The second group
// loses them too, because ShowAccount and ShowProducts fill those combos for one particular
// agreement.
void TSignedAgreementForm::ClearChoices()
{
    for (TZq08ComboBox* combo : {hcmbExchType, hcmbAgreeType, cbbagreesubtype, hcmbModel, hcmbRisk})
        combo->ClearChoice();
    for (TZq08ComboBox* combo : {hcmbHolder, HcmbTaNo, hcmbProdCode})
        combo->ClearItems();
    ResetDates(*DtpBegindate, *dtpEnddate);
    BtnDownload->setEnabled(false);
    hedRemark->Clear();
    // The rows go first: they point at the agreements.
    lvAgree->clear();
    agreements_->Clear();
}

void TSignedAgreementForm::ClientTaken()
{
    agreements_->LoadSigned(Client().client_id, FundAccount());
    FillAgreementList();
}

void TSignedAgreementForm::FillAgreementList()
{
    // ShowProducts loads products_ for a single TA, so the list is loaded again with blank filters
    // before the cells look names up in it.
    products_->Load(' ', " ");
    QStringList funds;
    FillCompanyFunds(Session(), SysnodeVersion(), " ", funds);
    const TDictionaryService dictionary = GetDictionary();
    ::FillAgreementList(*lvAgree, *agreements_, Columns(dictionary, funds));
    // An agreement's number is read whole.
    lvAgree->resizeColumnToContents(0);
}

// The lambdas capture the dictionary and the funds by reference, so the columns may be used only
// while both arguments live. Temporaries are fine when the columns are consumed in the same full
// expression, as in InitForm.
std::vector<AgreementColumn> TSignedAgreementForm::Columns(const TDictionaryService& dictionary,
                                                           const QStringList& funds) const
{
    std::vector<AgreementColumn> columns{
        {"签署日期", 80, [](const TAgreement& a) { return Number(a.sign_date); }},
        {rules_.accountTypeHeading, 90,
         [&](const TAgreement& a) { return dictionary.GetCaptions("acct_exch_type", a.acct_exch_type); }},
    };
    // Has to come before the insert below, which appends the remaining columns; that order puts
    // the TA name right after the account type.
    if (rules_.listsTa) {
        columns.push_back({"TA名称", 170, [&](const TAgreement& a) -> QString {
                               switch (KindOfAccount(a.acct_exch_type)) {
                               // A fund company has no entry of its own to look up here: the
                               // account type's caption already names it. A product TA is found by
                               // its number instead.
                               case AccountKind::FundCompany:
                                   return dictionary.GetCaptions("acct_exch_type", a.acct_exch_type);
                               case AccountKind::ProductTa:
                                   return TaName(a.prodta_no);
                               default:
                                   return " ";
                               }
                           }});
    }
    columns.insert(
        columns.end(),
        {
            {"权益账号", 110, [](const TAgreement& a) { return a.sdc_account; }},
            {"产品代码", 200, [&](const TAgreement& a) { return ProductCell(a, funds); }},
            {"协议类型", 110,
             [&](const TAgreement& a) { return dictionary.GetCaption("agree_type", a.agree_type); }},
            {"协议模板", 170, [this](const TAgreement& a) { return TemplateTitle(a.agree_model_no); }},
            {"风险揭示书", 100,
             [&](const TAgreement& a) { return dictionary.GetCaption("sub_risk_flag", a.sub_risk_flag); }},
            {"开始日期", 80, [](const TAgreement& a) { return Number(a.csfc_begin_date); }},
            {"结束日期", 80, [](const TAgreement& a) { return Number(a.csfc_end_date); }},
            {"备注", 150, [](const TAgreement& a) { return a.remark; }},
            {"协议子类", 90,
             [&](const TAgreement& a) { return dictionary.GetCaptions("agree_sub_type", a.agree_sub_type); }},
        });
    return columns;
}

// The bar is part of the compared prefix, so that a code does not match a longer one: "0001" looks
// for "0001|" and passes over "00012|X", while "0001|Y" yields "Y". An unknown code gives a single
// blank.
QString TSignedAgreementForm::FundName(const QStringList& funds, const QString& fundCode)
{
    for (const QString& fund : funds) {
        if (fund.startsWith(fundCode + "|"))
            return SubStrAfter(fund, '|');
    }
    return " ";
}

QString TSignedAgreementForm::ProductName(const QString& prodCode) const
{
    const TProdCode* product = products_->FindByCode(prodCode);
    return product ? product->prod_name : " ";
}

bool TSignedAgreementForm::HasProduct(const QString& prodCode) const
{
    return products_->FindByCode(prodCode) != nullptr;
}

// A null tas_ is treated like a number that the list does not hold.
QString TSignedAgreementForm::TaName(const QString& prodtaNo) const
{
    const TProdArg* ta = tas_ ? tas_->FindByTaNo(prodtaNo) : nullptr;
    return ta ? ta->ta_name : QString();
}

QString TSignedAgreementForm::TemplateTitle(const QString& modelNo) const
{
    const TAgreeModel* model = models_->FindByModelNo(modelNo);
    return model ? model->bull_title : QString();
}

// The order matters. The account type is chosen first because ShowAccount reads its text, and
// ShowAccount runs before ShowProducts, which reads the TA code it has put into HcmbTaNo.
// AgreementShown comes last, so a derived form finds the shared controls already filled.
void TSignedAgreementForm::lvAgreeSelectItem()
{
    const TAgreement* agreement = Selected();
    // When the selection goes away, the controls keep what they showed.
    if (!agreement)
        return;

    hcmbExchType->Choose(agreement->acct_exch_type);
    ShowAccount(*agreement);
    ShowProducts(*agreement);

    hcmbAgreeType->Choose(CharText(agreement->agree_type));
    // The subtype has a meaning for this one agreement type only; for the others a choice left
    // over from the previous row is removed.
    if (agreement->agree_type == agreement_template::kTypeWithSubTypes)
        cbbagreesubtype->Choose(agreement->agree_sub_type);
    else
        cbbagreesubtype->ClearChoice();
    ChooseModel(agreement->agree_model_no);

    hcmbRisk->Choose(CharText(agreement->sub_risk_flag));
    ShowDate(*DtpBegindate, agreement->csfc_begin_date);
    ShowDate(*dtpEnddate, agreement->csfc_end_date);
    hedRemark->SetText(agreement->remark);
    // ChooseModel may have found no template, so the pointer can be null; the download then stays
    // disabled, as it does for a template without a file path.
    const TAgreeModel* model = ChosenModel();
    BtnDownload->setEnabled(model && !IsBlank(model->file_path));
    AgreementShown(*agreement);
}

void TSignedAgreementForm::ShowAccount(const TAgreement& agreement)
{
    // The items of the previous agreement are dropped for every kind, so an account type with
    // neither company nor TA ends up with an empty combo.
    HcmbTaNo->ClearItems();
    switch (KindOfAccount(agreement.acct_exch_type)) {
    case AccountKind::FundCompany:
        // The company's code and name, as the account type names them.
        HcmbTaNo->addItem(hcmbExchType->currentText().mid(1));
        HcmbTaNo->ChooseIndex(0);
        break;
    case AccountKind::ProductTa:
        // Without a TA list nothing is offered, and the stored number then matches no item.
        if (tas_) {
            for (TProdArg& ta : *tas_)
                HcmbTaNo->AddItem(ta.prodta_no + "|" + ta.ta_name, &ta);
        }
        HcmbTaNo->Choose(agreement.prodta_no);
        break;
    default:
        break;
    }
    // The stored account becomes the only item, as it is shown here and not chosen among others.
    hcmbHolder->SetItems({agreement.sdc_account});
    hcmbHolder->ChooseIndex(0);
}

// Fills the product combo from up to two sources, the company's funds and the products of the
// agreement's TA, and then picks the stored product. Needs HcmbTaNo as ShowAccount left it, since
// both loads filter by its code.
void TSignedAgreementForm::ShowProducts(const TAgreement& agreement)
{
    hcmbProdCode->ClearItems();
    const AccountKind kind = KindOfAccount(agreement.acct_exch_type);
    const TProdArg* ta = tas_ ? tas_->FindByTaNo(agreement.prodta_no) : nullptr;
    if (kind == AccountKind::FundCompany) {
        QStringList funds;
        FillCompanyFunds(Session(), SysnodeVersion(), HcmbTaNo->Code(), funds);
        hcmbProdCode->SetItems(funds);
        // Dropping the TA skips the product load below, so this form offers the company's funds
        // alone.
        if (!rules_.taProductsOfFundCompany)
            ta = nullptr;
    }
    if (ta && (kind == AccountKind::FundCompany || kind == AccountKind::ProductTa)) {
        // Narrows the shared products_ to one TA; FillAgreementList widens it again before the
        // next client's rows are built.
        products_->Load(ta->prod_type, HcmbTaNo->Code());
        products_->FillStrings(*hcmbProdCode);
    }
    // Comes after both sources are in the combo, because the stored code may belong to either.
    hcmbProdCode->Choose(agreement.prod_code);
}

// Compares the number held by the template object behind each item, not the item's text. When the
// template is no longer in the list, the choice is cleared, so ChosenModel does not return the
// template of the row selected before.
void TSignedAgreementForm::ChooseModel(const QString& modelNo)
{
    for (int i = 0; i < hcmbModel->count(); ++i) {
        const auto* model = hcmbModel->itemData(i).value<TAgreeModel*>();
        if (model && model->agree_model_no == modelNo) {
            hcmbModel->ChooseIndex(i);
            return;
        }
    }
    hcmbModel->ClearChoice();
}

TAgreement* TSignedAgreementForm::RequireSelected() const
{
    TAgreement* agreement = Selected();
    if (!agreement)
        WarningDialog("请选择客户电子协议！");
    return agreement;
}

// Takes the text from the controls and not from the agreement, so it must be called while the
// agreement is still shown, before Finish resets the input. A product combo without a choice
// contributes an empty product.
QString TSignedAgreementForm::Compose(const QString& opening) const
{
    return TAgreementClientForm::Compose({
        .opening = opening,
        .account = hcmbHolder->Name(),
        .product = hcmbProdCode->HasChoice() ? hcmbProdCode->currentText() : QString(),
        .productCode = hcmbProdCode->Code(),
        .taCode = HcmbTaNo->Code(),
        .taName = HcmbTaNo->Name(),
        .agreementType = hcmbAgreeType->Name(),
        .risk = hcmbRisk->Name(),
    });
}

void TSignedAgreementForm::Finish(int result, const TAgreement& done, int proofType, const QString& title)
{
    // Any other result that reaches this point, such as a pending review, skips the proof but
    // still resets the form.
    if (result == 0) {
        // The guard keeps an error in printing from skipping the reset below. The TA and product
        // names come from the controls, so printing has to precede that reset.
        RunGuarded([&] {
            proof_->PrintAgreementProof(AgreementProof(done, {.proofType = proofType,
                                                              .title = title,
                                                              .taName = HcmbTaNo->Name(),
                                                              .prodName = hcmbProdCode->Name()}));
        });
    }
    ResetInput(false);
}

// The correction form.

TFrmAgreementUpdate::TFrmAgreementUpdate(QWidget* owner)
    : TSignedAgreementForm("AgreementUpdate", owner,
                           {.functionNo = agreement_function::kCorrect,
                            .saveDialog = "Dlgsave",
                            .accountTypeHeading = "交易类别",
                            .listsTa = false,
                            .taProductsOfFundCompany = true})
{
    Connect(hbtnSave, &TZq08Button::Clicked, this, &TFrmAgreementUpdate::hbtnSaveClick);
}

TFrmAgreementUpdate::~TFrmAgreementUpdate() = default;

// AgreementShown may have swapped the product combo for the edit; this puts the combo back, so the
// next client does not start with the edit of the last one.
void TFrmAgreementUpdate::ClearChoices()
{
    TSignedAgreementForm::ClearChoices();
    hedEtfCode->Clear();
    hedEtfCode->hide();
    hcmbProdCode->show();
}

// Exchange accounts show the bare code. For a fund company, a code found in products_ is shown as
// it is, and any other is looked up as a fund and shown by name. A product TA shows the product's
// name, and the remaining kinds a blank.
QString TFrmAgreementUpdate::ProductCell(const TAgreement& agreement, const QStringList& funds) const
{
    if (IsExchangeAccount(agreement))
        return agreement.prod_code;
    switch (KindOfAccount(agreement.acct_exch_type)) {
    case AccountKind::FundCompany:
        return HasProduct(agreement.prod_code) ? agreement.prod_code : FundName(funds, agreement.prod_code);
    case AccountKind::ProductTa:
        return ProductName(agreement.prod_code);
    default:
        return " ";
    }
}

// An exchange account's product has no list to choose from, so its code goes into the edit, which
// takes the combo's place. The text is set for every kind, but is visible only for exchange
// accounts.
void TFrmAgreementUpdate::AgreementShown(const TAgreement& agreement)
{
    const bool typedProduct = IsExchangeAccount(agreement);
    hcmbProdCode->setVisible(!typedProduct);
    hedEtfCode->setVisible(typedProduct);
    hedEtfCode->SetText(agreement.prod_code);
}

// Checks, then sends a corrected copy. The client and the selection are tested first because the
// later steps read both; each failed check returns with the input still in place.
void TFrmAgreementUpdate::hbtnSaveClick()
{
    if (!RequireClient())
        return;
    // An agreement of an account type that is not offered cannot be corrected.
    if (!hcmbExchType->HasChoice()) {
        WarningDialog("请选择客户电子协议！");
        return;
    }
    const TAgreement* selected = RequireSelected();
    if (!selected || !ChecksPass(*selected))
        return;

    // The listed agreement stays as the counter has it until the counter takes the correction.
    TAgreement corrected = *selected;
    // A risk flag that is not offered shows no choice, and stays as stored unless the operator chooses one.
    if (hcmbRisk->HasChoice())
        corrected.sub_risk_flag = FirstChar(hcmbRisk->Code());
    // The stored date is passed along as the fallback for an edit that holds no usable date, the
    // same call that ChecksPass makes, so the dates checked are the dates sent.
    corrected.csfc_begin_date = DateToStore(*DtpBegindate, selected->csfc_begin_date);
    corrected.csfc_end_date = DateToStore(*dtpEnddate, selected->csfc_end_date);
    corrected.remark = hedRemark->text();
    corrected.risk_level = RiskLevelValue();
    // A pending review counts as passed on, not as a failure. On a real failure the function
    // returns before Finish, so the operator keeps the entry and can try again.
    const int result = corrected.Correct(Compose("电子协议补签，"));
    if (result != 0 && result != kReviewPending) {
        WarningDialog("客户电子协议补签失败！");
        return;
    }
    Finish(result, corrected, kCorrectionProof, "电子协议补签");
}

bool TFrmAgreementUpdate::ChecksPass(const TAgreement& agreement)
{
    // A date that the edit does not hold stays as stored, and is no date to compare.
    const QDate begin = TryIntToDate(DateToStore(*DtpBegindate, agreement.csfc_begin_date));
    const QDate end = TryIntToDate(DateToStore(*dtpEnddate, agreement.csfc_end_date));
    // Equal dates pass, which allows an agreement valid for one day; an end one day before the
    // beginning is refused. If either date is invalid, there is nothing to compare.
    if (begin.isValid() && end.isValid() && end < begin) {
        WarningDialog("开始日期不能大于结束日期!");
        DtpBegindate->setFocus();
        return false;
    }
    // The disclosure is demanded only when a template is chosen and its need_risk_flag is other
    // than '0'. Choosing '0' in hcmbRisk is then refused, while 'a' or 'b' passes.
    const TAgreeModel* model = ChosenModel();
    if (model && model->need_risk_flag != '0' && FirstChar(hcmbRisk->Code()) == kRiskNotSigned) {
        WarningDialog("选择的电子协议模板中要求客户签署风险揭示书后，才能进行电子协议签约!");
        return false;
    }
    return true;
}

/*
 * Turns what is typed in the ID edit into a taken client and gives the derived agreement forms
 * their common helpers. The first validation finds the fund account; the second runs the business
 * gate, loads client and account, checks their status and asks for the password, then sets
 * clientTaken_ and calls ClientTaken(). That flag, with fund_, client_ and the risk level, is the
 * state the helpers read, so a form calls RequireClient() before it composes a text or a proof.
 * InitForm must have run before any of this, as it creates these objects.
 */
#include "agreements/AgreementClientForm.h"

#include "agreements/AgreeModelUpdate.h"
#include "agreements/ClsAgree.h"
#include "controls/ComboBox.h"
#include "controls/ListView.h"
#include "formats/Paths.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"
#include "printing/AgreeProof.h"
#include "tools/Tools.h"
#include "verification/VerificationGate.h"

#include <QScopeGuard>

namespace {

constexpr int kRiskSourceConfig = 1100;
constexpr int kClientRiskQuery = 143011;
constexpr int kFundRiskQuery = 151017;
constexpr char kElectronicSignatureRight = 'e';

/// The bank number of an input that names none.
const QString kNoBank(1, QChar(0));

constexpr const char* kPanelFields[] = {"client_name",   "fund_account", "id_kind",    "id_no",
                                        "client_status", "organ_flag",   "risk_level", "risk_enddate"};

// The prefix marks the fields that InitForm leaves out when the form shows no risk, so a new risk
// field in kPanelFields needs it too.
bool IsRiskField(const QString& field)
{
    return field.startsWith("risk_");
}

} // namespace

// rules_ has to stay declared before panelBox_, whose initializer reads rules_.panelBox; members
// are initialized in the order of their declaration.
TAgreementClientForm::TAgreementClientForm(const QString& unit, QWidget* owner, const ClientRules& rules)
    : TBusiForm(unit, owner), rules_(rules)
{
    static_cast<TZq08SwitchLabel*>(Component(rules_.inputLabel))->Attach(hedInputContent);
    hedInputContent->OnValidate([this] { return hedInputContentValidate(); });
    hedInputContent->OnSubAccountValidate([this] { return hedInputContentSubAccountValidate(); });
    Connect(hedInputContent, &TZq08IDEdit::InputDropped, this, &TAgreementClientForm::DropClient);
    Connect(static_cast<TZq08Button*>(Component(rules_.cancelButton)), &TZq08Button::Clicked, this,
            &TAgreementClientForm::hbtnCloseClick);
}

void TAgreementClientForm::InitForm()
{
    TBusiForm::InitForm();
    panel_ = new TfrmClientInfoView(*this, panelBox_, TfrmClientInfoView::kFormSizes);
    for (const char* field : kPanelFields) {
        if (rules_.showsRisk || !IsRiskField(field))
            panel_->AddField(field, 1);
    }
    // The panel may have been shown before it had its fields, which then show their own names.
    panel_->ClearValues();

    config_ = std::make_unique<TSysConfigList>(Session());
    // When the configuration cannot be read, the open-fund rating is used. A form without risk
    // never asks and keeps the initial '0'.
    if (rules_.showsRisk && !config_->GetCharConfig(kRiskSourceConfig, riskSource_))
        riskSource_ = '0';
    fund_ = std::make_unique<TFund>(Session(), ClientContext());
    client_ = std::make_unique<TClientInfo>(Session(), ClientContext());
}

void TAgreementClientForm::ResetInput(bool keepClient)
{
    if (!keepClient) {
        // Cleared before the edit is reset: if that reports dropped input, DropClient finds the
        // flag false and does not reset a second time.
        clientTaken_ = false;
        hedInputContent->Reset();
        hedInputContent->setFocus();
    }
    ClearChoices();
    panel_->ClearValues();
}

void TAgreementClientForm::DropClient()
{
    // The exchange reads and clears the flag in one step, so repeated changes to the input reset
    // the form once. The typed text stays, since the operator is still editing it.
    if (std::exchange(clientTaken_, false))
        ResetInput(true);
}

bool TAgreementClientForm::RequireClient()
{
    if (clientTaken_)
        return true;
    WarningDialog("未取到客户资产账号，不允许操作！");
    hedInputContent->setFocus();
    return false;
}

int TAgreementClientForm::RiskLevelValue() const
{
    // Text that is not a number counts as 0: " " gives 0, "3" gives 3.
    return StrToIntDef(riskLevel_, 0);
}

// First step of taking a client: it finds the fund account but does not yet set clientTaken_.
// Returning false refuses the input. A client number is replaced by the client_id found and its
// sub-accounts are offered; an ID number goes through the card check; other kinds of input need no
// more here.
bool TAgreementClientForm::hedInputContentValidate()
{
    if (!fund_->QueryByInput(hedInputContent->GetWay(), hedInputContent->GetExchange(), kNoBank,
                             hedInputContent->text(), true))
        return false;

    switch (hedInputContent->InputWay()) {
    case TZq08IDEdit::ClientNumber:
        if (!fund_->LoadFundAccount(fund_->FundAccount(), true))
            return false;
        if (!IsBlank(hedInputContent->text()))
            hedInputContent->SetText(fund_->Info().client_id);
        return fund_->FillSubAccounts(*hedInputContent, hedInputContent->text());
    case TZq08IDEdit::IdNumber:
        return CheckIdCardEntry(*this, *hedInputContent, *fund_);
    default:
        return true;
    }
}

// Second step, which alone sets clientTaken_. Each check returns false before the flag, the panel
// or the choices are touched.
bool TAgreementClientForm::hedInputContentSubAccountValidate()
{
    if (!CheckClientBusiness(*this, hedInputContent, rules_.functionNo, fund_.get(), " ", 0))
        return false;

    const TZq08IDEdit::Way way = hedInputContent->InputWay();
    if (way == TZq08IDEdit::FundAccount && !IsBlank(hedInputContent->text()))
        hedInputContent->SetText(fund_->FundAccount());
    // A client number or ID number can lead to several accounts. The edit now holds the resolved
    // one, so fund_ is queried again by it; otherwise FundAccount() below would still come from
    // the first lookup.
    if ((way == TZq08IDEdit::ClientNumber || way == TZq08IDEdit::IdNumber) &&
        !fund_->QueryByInput('1', hedInputContent->GetExchange(), kNoBank, hedInputContent->ResolvedAccount(),
                             true))
        return false;

    // Held in a local, because fund_ is loaded again below with this same number.
    const QString fundAccount = fund_->FundAccount();
    if (!client_->LoadClientInfo(fundAccount, {}, true, true, true) ||
        !fund_->LoadFundAccount(fundAccount, true))
        return false;
    // Comes before the password, so a client who would be refused anyway is not asked for one.
    if (!PassesStatusChecks())
        return false;

    TPasswordCheckResult password;
    AskClientPassword(*this, rules_.functionNo, fund_->Info().client_id, fundAccount, 0, {}, password);
    if (!password.Passed())
        return false;

    sysnodeVersion_ = fund_->SysnodeVersion();
    // Clears the choices and panel of the client before. It leaves clientTaken_ alone, so the flag
    // is set separately afterwards.
    ResetInput(true);
    // Must be set before the guard exists: DropClient does nothing while the flag is false.
    clientTaken_ = true;
    // A client whose risk level cannot be read is not taken: the signing would send a level of none.
    auto unreadable = qScopeGuard([this] { DropClient(); });
    ShowClient();
    unreadable.dismiss();
    ClientTaken();
    return true;
}

// Stops at the first check that fails and tells the operator why. Client and account must both
// have status '0'; the signature right is looked at only when the form's rules ask for it.
bool TAgreementClientForm::PassesStatusChecks()
{
    const TDictionaryService dictionary = GetDictionary();
    if (client_->effective_status != '0') {
        ShowMessageBox("此客户号已" + dictionary.GetCaption("fundacct_status", client_->client_status),
                       "提示!", box::kIconInformation);
        return false;
    }
    const TFundAccountInfo& account = fund_->Info();
    if (account.fundacct_status != '0') {
        ShowMessageBox("此资产账号已" + dictionary.GetCaption("fundacct_status", account.fundacct_status),
                       "提示!", box::kIconInformation);
        return false;
    }
    if (rules_.needsSignatureRight && !account.client_rights.contains(kElectronicSignatureRight)) {
        ShowMessageBox("客户未开通电子签名权限！", "提示", box::kOk);
        return false;
    }
    return true;
}

void TAgreementClientForm::ShowClient()
{
    panel_->SetValue("client_name", client_->client_name);
    panel_->SetValue("fund_account", fund_->Info().fund_account);
    panel_->SetValue("id_kind", CharText(client_->id_kind));
    panel_->SetValue("id_no", client_->id_no);
    panel_->SetValue("client_status", CharText(client_->client_status));
    panel_->SetValue("organ_flag", CharText(client_->organ_flag));
    // The risk fields are in the panel only under this same rule.
    if (rules_.showsRisk)
        QueryRiskLevel(fund_->Info().fund_account);
}

void TAgreementClientForm::QueryRiskLevel(const QString& fundAccount)
{
    // Blanked first, so that the level of the client before cannot survive a request that fails or
    // finds nothing.
    riskLevel_ = " ";
    // This choice selects the function number, the answer's field names and the dictionary
    // together; mixing the two sets would read fields that belong to the other answer.
    const bool clientRating = riskSource_ == '1';
    Request request(Session(), clientRating ? kClientRiskQuery : kFundRiskQuery, header::kShort);
    request.Str("fund_account", 18, fundAccount);
    if (request.SendWithAudit({.sysNode = 1, .showError = true, .showLevelMsg = true}) != 0)
        return;

    const AnswerRows answer = Answer();
    // A client without a rating is no error: the panel says so and the level stays blank.
    if (answer.IsEmpty()) {
        panel_->SetValue("risk_level", "该客户没有客户风险等级");
        panel_->SetValue("risk_enddate", "");
        return;
    }
    const Row row = answer.First();
    const TDictionaryService dictionary = GetDictionary();
    const QString level = row.Text(clientRating ? "corp_risk_level" : "risk_level");
    panel_->SetValue("risk_level",
                     dictionary.GetCaptions(clientRating ? "corp_risk_level" : "of_risk_level", level));
    panel_->SetValue("risk_enddate",
                     QString::number(row.Int(clientRating ? "corp_end_date" : "risk_enddate")));
    // One character is kept for the operation, while the panel has the caption of the whole code.
    riskLevel_ = level.left(1);
}

void TAgreementClientForm::ResetDates(TDateEdit& begin, TDateEdit& end)
{
    const QDate today = QDate::currentDate();
    begin.SetDate(today);
    end.SetDate(OneYearAfter(today));
}

void TAgreementClientForm::ShowDate(TDateEdit& edit, int date)
{
    edit.SetDate(TryIntToDate(date));
}

// Counterpart of ShowDate: a stored 0 shows as an empty edit and comes back as 0, so saving
// without touching the edit does not change the stored value.
int TAgreementClientForm::DateToStore(const TDateEdit& edit, int stored)
{
    return edit.Date().isValid() ? DateToInt(edit.Date()) : stored;
}

void TAgreementClientForm::DownloadTemplate(const TAgreeModel* model, const QString& dialogName)
{
    if (!model) {
        WarningDialog("请选择协议模板后再进行下载操作！");
        return;
    }
    const QString target = AskTemplateFileTarget(*model, dialogName);
    if (target.isEmpty())
        return;
    // The store takes name and folder apart: a file_path of "a/b/c.doc" gives the folder "a/b/",
    // while the name comes from as_name.
    if (model->DownloadFile(target, model->as_name, ExtractServerDir(model->file_path)))
        WarningDialog("电子协议模板文件已下载到" + target);
    else
        WarningDialog("电子协议模板文件下载失败!");
}

QString TAgreementClientForm::Compose(const OperationText& text) const
{
    QString composed = text.opening;
    composed += "客户号：" + client_->client_id + "  ";
    composed += "客户姓名：" + client_->client_name + "  ";
    composed += "资产账号：" + FundAccount() + "  ";
    composed += "账户类别：" + text.account + "  ";
    // The product's name decides whether this part appears, so a code without a name is left out.
    // The TA part below is decided by its code instead.
    if (!text.product.isEmpty())
        composed += "产品代码：" + text.product + "[" + text.productCode + "]";
    if (!text.taCode.isEmpty())
        composed += "产品TA编号：" + text.taCode + "  " + "产品TA名称：" + text.taName + "  ";
    composed += "账户类别：" + text.account + "  ";
    composed += "签署协议：" + text.agreementType + " ";
    composed += "是否签署风险揭示书：" + text.risk + " ";
    return composed;
}

// Serial number and remark come from `done`, the person from client_, so this has to be built
// before another client is loaded.
TAgreeProofInput TAgreementClientForm::AgreementProof(const TAgreement& done, const ProofKind& kind) const
{
    return {.serial_no = done.serial_no,
            .proof_type = kind.proofType,
            .title = kind.title,
            .client_name = Client().client_name,
            .id_kind = Client().id_kind,
            .id_no = Client().id_no,
            .op_remark = done.op_remark,
            .ta_name = kind.taName,
            .prod_name = kind.prodName};
}

bool TAgreementClientForm::HasEntry() const
{
    return !IsBlank(hedInputContent->text());
}

// Typed text is enough to count as an entry, even with no client taken: the first press clears it
// and a second one closes the form.
void TAgreementClientForm::hbtnCloseClick()
{
    if (HasEntry())
        ResetInput(false);
    else
        CloseForm();
}

// The items point into `models`, so the combo must be emptied before that list is reloaded or
// destroyed. Templates without a number are left out.
void OfferTemplates(TZq08ComboBox& combo, TAgreeModelList& models)
{
    for (TAgreeModel& model : models) {
        if (model.HasNumber())
            combo.AddItem(model.bull_title, &model);
    }
}

// The rows point into `agreements`, which must outlive them. Headings and cells are built in the
// same order, the agreement_id first, so two columns passed in make three in the list.
void FillAgreementList(TZq08ListView& list, const TAgreementList& agreements,
                       std::span<const AgreementColumn> columns)
{
    QList<TZq08ListView::Column> headings{{"协议编号", 130}};
    for (const AgreementColumn& column : columns)
        headings.append({column.caption, column.width});
    list.clear();
    list.SetColumns(headings);

    for (TAgreement& agreement : agreements) {
        QStringList cells{agreement.agreement_id};
        for (const AgreementColumn& column : columns)
            cells.append(column.cell(agreement));
        list.AddRow(cells, QVariant::fromValue(&agreement));
    }
}

#include "agreements/EtfAgreementForm.h"

#include "formats/Gbk.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"
#include "printing/EtfAgreeProof.h"

namespace {

constexpr int kSignEtf = 150875;
constexpr int kCancelEtf = 150876;
/// The width of en_stock_code, in GBK bytes.
constexpr int kStockCodesWidth = 2000;

/// The header of the ETF operations: the client's branch after the operator's, the narrow station, and
/// function_id before menu_id.
constexpr FieldDef kOperationHeader[] = {field::kOpBranchNo,   field::kBranchNo,    field::kOperatorNo,
                                         field::kOpPassword15, field::kOpStation64, field::kOpEntrustWay,
                                         field::kFunctionId,   field::kMenuId};

} // namespace

TEtfAgreementForm::TEtfAgreementForm(const QString& unit, QWidget* owner, const Operation& operation)
    : TAgreementClientForm(unit, owner,
                           {.functionNo = operation.functionNo,
                            .showsRisk = false,
                            .inputLabel = "hlblInput",
                            .panelBox = operation.panelBox,
                            .cancelButton = operation.cancelButton}),
      operation_(operation)
{
    Connect(hedExchangeType, &TZq08ComboBox::Changed, this, &TEtfAgreementForm::hedExchangeTypeChange);
    Connect(static_cast<TZq08Button*>(Component(operation_.actionButton)), &TZq08Button::Clicked, this,
            &TEtfAgreementForm::ActionClick);
}

TEtfAgreementForm::~TEtfAgreementForm()
{
    SilenceComponents(this);
}

void TEtfAgreementForm::InitForm()
{
    TAgreementClientForm::InitForm();
    stocks_ = std::make_unique<TStockList>(Session());
    codes_ = std::make_unique<TEtfCodeList>(Session());
    signed_ = std::make_unique<TEtfCodeList>(Session());
    proof_ = std::make_unique<TEtfAgreeProof>(Session(), LiveCommonInfo());
    FillExchangeTypes();
    hedInputContent->setFocus();
}

void TEtfAgreementForm::FillExchangeTypes()
{
    hedExchangeType->SetItems(GetDictionary().FillList("exchange_type"));
}

// The exchange types go with the client and come back with the next one.
void TEtfAgreementForm::ClearChoices()
{
    hedEnStockCode->ClearItems();
    hedExchangeType->ClearItems();
}

void TEtfAgreementForm::ClientTaken()
{
    FillExchangeTypes();
}

bool TEtfAgreementForm::HasEntry() const
{
    return TAgreementClientForm::HasEntry() || !hedExchangeType->Code().isEmpty() ||
           !hedEnStockCode->Text().isEmpty();
}

bool TEtfAgreementForm::CodesHaveNames() const
{
    return !codes_->IsEmpty() && !IsBlank(codes_->Get(0).stock_name);
}

void TEtfAgreementForm::hedExchangeTypeChange()
{
    hedEnStockCode->ClearItems();
    // What may be offered depends on the client's agreements: without a client there is nothing.
    if (!HasClient() || !hedExchangeType->HasChoice())
        return;
    hedEnStockCode->SetItems(OfferedCodes(hedExchangeType->Code()));
}

void TEtfAgreementForm::ActionClick()
{
    if (!RequireClient())
        return;
    if (IsBlank(hedExchangeType->currentText())) {
        WarningDialog("请选择交易类别！");
        return;
    }
    const QString stockCodes = hedEnStockCode->Text();
    if (IsBlank(stockCodes)) {
        WarningDialog("请选择证券代码！");
        return;
    }
    // The request would carry only the first of them, and the counter would do less than the proof shows.
    if (GbkLength(stockCodes) > kStockCodesWidth) {
        WarningDialog("选择的证券代码过多，请分次办理！");
        return;
    }

    const QString exchangeType = hedExchangeType->Code();
    InitBusiFields();
    Request request(Session(), operation_.functionNo, kOperationHeader);
    request.Set("branch_no", Client().branch_no)
        .Str("exchange_type", 4, exchangeType)
        .Str("en_stock_code", kStockCodesWidth, stockCodes)
        .Str("client_id", 18, Client().client_id)
        .Str("fund_account", 18, FundAccount());
    if (request.SendWithAudit({.showError = true, .showLevelMsg = true}) == 0)
        // The counter has the operation now: whatever the proof does, the entry must not go out again.
        RunGuarded([&] { PrintProof(exchangeType, stockCodes); });
    ResetInput(false);
}

void TEtfAgreementForm::PrintProof(const QString& exchangeType, const QString& stockCodes)
{
    const AnswerRows answer = Answer();
    const int serialNo = answer.IsEmpty() ? 0 : answer.First().IntOr("serial_no", 0);
    const TClientInfo& client = Client();
    proof_->Print({.serial_no = serialNo,
                   .proof_type = operation_.proofType,
                   .title = operation_.title,
                   .client_id = client.client_id,
                   .client_name = client.client_name,
                   .id_kind = client.id_kind,
                   .id_no = client.id_no,
                   .fund_account = FundAccount(),
                   .stock_codes = stockCodes,
                   .exchange_type = exchangeType});
}

TEtfAgreeAsign::TEtfAgreeAsign(QWidget* owner)
    : TEtfAgreementForm("etfAgreementAsign", owner,
                        {.functionNo = kSignEtf,
                         .proofType = kEtfSignProof,
                         .title = "ETF协议签署",
                         .panelBox = "rzgClientInfo",
                         .actionButton = "btn_ok",
                         .cancelButton = "btn_cancel"})
{}

// The exchange's ETF codes that the client has not signed, then all of them unless the client has.
QStringList TEtfAgreeAsign::OfferedCodes(const QString& exchangeType)
{
    codes_->QueryByExchange(exchangeType);
    signed_->QuerySigned(FundAccount(), exchangeType);

    QStringList items;
    if (CodesHaveNames()) {
        for (const TEtfCode& code : *codes_) {
            if (!signed_->Contains(code.stock_code))
                items.append(Item(code.stock_code, code.stock_name));
        }
    } else if (!codes_->IsEmpty()) {
        stocks_->Query(exchangeType);
        for (const TEtfCode& code : *codes_) {
            for (const TStock* stock : stocks_->WithCode(code.stock_code)) {
                if (!signed_->Contains(stock->stock_code))
                    items.append(Item(code.stock_code, stock->stock_name));
            }
        }
    }
    if (!signed_->Contains(TEtfCodeList::kAllCodes))
        items.append(kAllCodesItem);
    return items;
}

TetfAgreementCancel::TetfAgreementCancel(QWidget* owner)
    : TEtfAgreementForm("etfAgreeCancel", owner,
                        {.functionNo = kCancelEtf,
                         .proofType = kEtfCancellationProof,
                         .title = "ETF协议注销",
                         .panelBox = "RzGroupBox1",
                         .actionButton = "btnOk",
                         .cancelButton = "btnCancel"})
{}

// The client's signed codes that are still ETF codes of the exchange, in the order of signing, then all of
// them where the client has signed that.
QStringList TetfAgreementCancel::OfferedCodes(const QString& exchangeType)
{
    codes_->QueryByExchange(exchangeType);
    QStringList items;
    if (!signed_->QuerySigned(FundAccount(), exchangeType))
        return items;

    const QString exchange = Trim(exchangeType);
    if (CodesHaveNames()) {
        for (const TEtfCode& agreement : *signed_) {
            if (const TEtfCode* code = codes_->Find(exchange, agreement.stock_code))
                items.append(Item(code->stock_code, code->stock_name));
        }
    } else if (!codes_->IsEmpty()) {
        stocks_->Query(exchangeType);
        for (const TEtfCode& agreement : *signed_) {
            for (const TStock* stock : stocks_->WithCode(agreement.stock_code)) {
                if (QString(QChar(stock->exchange_type)) == exchange) {
                    items.append(Item(stock->stock_code, stock->stock_name));
                    break;
                }
            }
        }
    }
    if (signed_->Contains(TEtfCodeList::kAllCodes))
        items.append(kAllCodesItem);
    return items;
}

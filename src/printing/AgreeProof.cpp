/*
 * Prints the proof of one agreement from two sources: the record that the counter returns for a
 * serial number, and the client and product texts that the form passes in. PrintAgreementProof
 * checks that the proof type is to be printed, loads the record into data_, adds the form's values
 * and calls Print. FillVariables copies data_ into the shared print engine under the names that
 * templates use. data_ lives as long as the object, so LoadAgreement must have run before its
 * agreement fields mean anything.
 */
#include "printing/AgreeProof.h"

#include "counter/CounterSession.h"
#include "data/ClsSysarg.h"
#include "formats/Text.h"
#include "printing/Autoprt.h"
#include "printing/ProofVariables.h"
#include "tools/Tools.h"

namespace {

constexpr int kAgreementQuery = 148203;
constexpr int kAgreementQueryTimeout = 5000;
constexpr int kByAgreement = 1; // action_in: look the agreement up by its serial number

// The answer columns that ReadInto copies into data_. agree_type is not among them, because
// LoadAgreement takes it separately.
constexpr RecordField<TAgreeProofData> kAgreementFields[] = {
    RECORD_FIELD(TAgreeProofData, agreement_id),
    RECORD_FIELD(TAgreeProofData, init_date, .lenient = true),
    RECORD_FIELD(TAgreeProofData, serial_no, .lenient = true),
    RECORD_FIELD(TAgreeProofData, curr_date, .lenient = true),
    RECORD_FIELD(TAgreeProofData, curr_time, .lenient = true),
    RECORD_FIELD(TAgreeProofData, op_branch_no, .lenient = true),
    RECORD_FIELD(TAgreeProofData, operator_no),
    RECORD_FIELD(TAgreeProofData, op_station),
    RECORD_FIELD(TAgreeProofData, op_entrust_way),
    RECORD_FIELD(TAgreeProofData, business_flag, .lenient = true),
    RECORD_FIELD(TAgreeProofData, branch_no, .lenient = true),
    RECORD_FIELD(TAgreeProofData, client_id),
    RECORD_FIELD(TAgreeProofData, fund_account),
    RECORD_FIELD(TAgreeProofData, sdc_account),
    RECORD_FIELD(TAgreeProofData, acct_exch_type),
    RECORD_FIELD(TAgreeProofData, prod_code),
    RECORD_FIELD(TAgreeProofData, trans_account),
    RECORD_FIELD(TAgreeProofData, agency_no),
    RECORD_FIELD(TAgreeProofData, remark),
    RECORD_FIELD(TAgreeProofData, sub_risk_flag),
    RECORD_FIELD(TAgreeProofData, risk_level, .lenient = true),
    RECORD_FIELD(TAgreeProofData, csfc_begin_date, .lenient = true),
    RECORD_FIELD(TAgreeProofData, csfc_end_date, .lenient = true),
    RECORD_FIELD(TAgreeProofData, agree_model_no),
    RECORD_FIELD(TAgreeProofData, sign_status),
    RECORD_FIELD(TAgreeProofData, sign_date, .lenient = true),
    RECORD_FIELD(TAgreeProofData, prodta_no),
    RECORD_FIELD(TAgreeProofData, position_str),
};

} // namespace

void TAgreeProof::PrintAgreementProof(const TAgreeProofInput& input)
{
    if (input.serial_no <= 0)
        return;
    if (input.reset)
        ClearData();
    const int initDate = TSysArg(Session()).GetInitDate();
    // The order matters: a proof type that is not to be printed sends no query. The form's values
    // below are stored only once the query has succeeded, so a failed one leaves them as they
    // were.
    if (!CheckProofPrint(input.proof_type) || !LoadAgreement(input.serial_no, initDate))
        return;

    data_.client_name = input.client_name;
    data_.id_kind = input.id_kind;
    data_.id_no = input.id_no;
    data_.op_remark = input.op_remark;
    data_.ta_name = input.ta_name;
    data_.prod_name = input.prod_name;
    // This title is a variable for the template: 1508, for instance, gives "电子协议补签". The title
    // handed to Print below is the form's own.
    if (input.proof_type == kSignProof)
        data_.title = "电子协议签署";
    else if (input.proof_type == kCorrectionProof)
        data_.title = "电子协议补签";
    else if (input.proof_type == kCancellationProof)
        data_.title = "电子协议取消";
    Print(input.proof_type, input.title);
}

bool TAgreeProof::LoadAgreement(int serialNo, int initDate)
{
    Request request(Session(), kAgreementQuery, header::kStandard);
    request.Int("action_in", kByAgreement).Int("init_date", initDate).Int("serial_no", serialNo);
    const int result =
        request.Send({.sysNode = Context().SysID, .showError = true, .timeout = kAgreementQueryTimeout});
    const AnswerRows answer = Session().Answer();
    // A result of 0 without a row counts as not found too, and data_ then stays untouched.
    if (result != 0 || answer.IsEmpty())
        return false;
    ReadInto(data_, answer.First(), kAgreementFields);
    // Passes through FirstChar, since this code is kept as a single character although the member
    // is a string.
    data_.agree_type = CharText(FirstChar(answer.First().Text("agree_type")));
    return true;
}

void TAgreeProof::FillVariables()
{
    const TDictionaryService& dictionary = Context().Dictionary;
    // Set before BeginProofVariables, which is given data_ as it stands at that moment.
    data_.company_name = TSysArg(Session()).Load().company_name;
    TAutoPrt& engine = GetAutoPrt();
    BeginProofVariables(engine, Context(), data_);

    // The name is what a template writes after its "&": "&prod_code(-C,20)" prints data_.prod_code
    // in 20 bytes and carries any rest over to the next line. Setting a name again replaces its
    // value, so a call here wins over the two shared helpers if it comes later.
    const auto set = [&](const char* name, const QString& value) { engine.SetValue(name, value); };
    const auto number = [&](const char* name, int value) { set(name, QString::number(value)); };
    set("sign_date", ProofDate(data_.sign_date));
    SetOperationVariables(engine, dictionary, data_);
    set("sdc_account", data_.sdc_account);
    set("acct_exch_type", dictionary.GetCaptions("acct_exch_type", data_.acct_exch_type));
    set("prod_code", data_.prod_code);
    set("agree_type", dictionary.GetCaptions("agree_type", data_.agree_type));
    set("trans_account", data_.trans_account);
    set("agency_no", data_.agency_no);
    set("remark", data_.remark);
    set("sub_risk_flag", dictionary.GetCaption("sub_risk_flag", data_.sub_risk_flag));
    number("risk_level", data_.risk_level);
    // Goes out as plain digits, so a date that is not set prints as "0"; sign_date passes through
    // ProofDate instead.
    number("csfc_begin_date", data_.csfc_begin_date);
    number("csfc_end_date", data_.csfc_end_date);
    set("agree_model_no", data_.agree_model_no);
    set("sign_status", dictionary.GetCaption("sign_status", data_.sign_status));
    set("op_remark", data_.op_remark);
    set("title", data_.title);
    set("prodta_no", data_.prodta_no);
    set("ta_name", data_.ta_name);
    set("prod_name", data_.prod_name);
}

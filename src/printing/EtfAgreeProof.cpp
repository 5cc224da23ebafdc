/*
 * Prints the proof of an ETF agreement from what the form hands over. Print copies the input into
 * data_, and FillVariables turns data_ into the engine's voucher variables, with captions in place
 * of codes where the dictionary has them.
 */
#include "printing/EtfAgreeProof.h"

#include "counter/CommonInfo.h"
#include "printing/Autoprt.h"
#include "printing/ProofVariables.h"

void TEtfAgreeProof::Print(const TEtfAgreeProofInput& input)
{
    if (input.serial_no <= 0)
        return;
    if (input.reset)
        ClearData();
    // Checked before anything is copied, so a refused type leaves the data of the previous proof
    // as it was.
    if (!CheckProofPrint(input.proof_type))
        return;

    data_.client_id = input.client_id;
    data_.client_name = input.client_name;
    data_.id_kind = input.id_kind;
    data_.id_no = input.id_no;
    data_.exchange_type = input.exchange_type;
    data_.fund_account = input.fund_account;
    data_.serial_no = input.serial_no;
    data_.stock_code = input.stock_codes;
    TProof::Print(input.proof_type, input.title);
}

void TEtfAgreeProof::FillVariables()
{
    const TDictionaryService& dictionary = Context().Dictionary;
    TAutoPrt& engine = GetAutoPrt();
    // Has to come first, because it empties the engine's variables.
    BeginProofVariables(engine, Context(), data_);

    const auto set = [&](const char* name, const QString& value) { engine.SetValue(name, value); };
    SetOperationVariables(engine, dictionary, data_);
    set("exchange_type", dictionary.GetCaptions("exchange_type", data_.exchange_type));
    set("remark", data_.remark);
    set("op_remark", data_.op_remark);
    set("title", data_.title);
    set("stock_code", data_.stock_code);
}

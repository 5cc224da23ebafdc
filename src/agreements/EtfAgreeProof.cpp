#include "agreements/EtfAgreeProof.h"

#include "formats/Text.h"
#include "host/BusiForm.h"
#include "host/Tools.h"
#include "printing/AgreeProof.h"
#include "printing/Autoprt.h"
#include "printing/ProofVariables.h"

void TEtfAgreeProof::Print(const TEtfAgreeProofInput& input)
{
    if (input.serial_no <= 0)
        return;
    if (input.reset)
        ClearData();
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
    const TRCommonInfo info = Owner().GetCommonInfo();
    const TDictionaryService& dictionary = info.Dictionary;
    data_.operator_no = info.OperCode;
    data_.local_date = GetCurrDate();
    data_.local_time = GetCurrTime();

    TAutoPrt& engine = GetAutoPrt();
    const auto set = [&](const char* name, const QString& value) { engine.SetValue(name, value); };
    engine.ClearValue({});

    const QString date = ProofDate(GetCurrDate());
    set("date", date);
    set("today", date);
    if (data_.local_time != 0) {
        const QString time = ProofTime(data_.local_time);
        set("time", time);
        set("current_time", time);
    }
    set("curr_date", ProofDate(data_.curr_date));
    set("curr_time", data_.curr_time == 0 ? QString() : ProofTime(data_.curr_time));
    set("init_date", ProofDate(data_.init_date));
    SetOperationVariables(engine, dictionary, data_);
    set("exchange_type", dictionary.GetCaptions("exchange_type", data_.exchange_type));
    set("remark", data_.remark);
    set("op_remark", data_.op_remark);
    set("title", data_.title);
    set("stock_code", data_.stock_code);
}

#include "agreements/EtfAgreeProof.h"

#include "host/BusiForm.h"
#include "host/Tools.h"
#include "platform/Text.h"
#include "printing/AgreeProof.h"
#include "printing/Autoprt.h"
#include "printing/ProofVariables.h"

void TEtfAgreeProof::Print(int serialNo, int proofType, const QString& title, const QString& clientId,
                           const QString& clientName, char idKind, const QString& idNo,
                           const QString& fundAccount, const QString& stockCodes, const QString& exchangeType,
                           bool reset)
{
    if (serialNo <= 0)
        return;
    if (reset)
        ClearData();
    if (!CheckProofPrint(proofType))
        return;

    data_.client_id = clientId;
    data_.client_name = clientName;
    data_.id_kind = idKind;
    data_.id_no = idNo;
    data_.exchange_type = exchangeType;
    data_.fund_account = fundAccount;
    data_.serial_no = serialNo;
    data_.stock_code = stockCodes;
    TProof::Print(proofType, title);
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

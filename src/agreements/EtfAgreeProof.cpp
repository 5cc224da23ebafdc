#include "agreements/EtfAgreeProof.h"

#include "host/BusiForm.h"
#include "host/Tools.h"
#include "platform/Text.h"
#include "printing/AgreeProof.h"
#include "printing/Autoprt.h"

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
    const auto number = [&](const char* name, int value) { set(name, QString::number(value)); };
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
    number("serial_no", data_.serial_no);
    number("op_branch_no", data_.op_branch_no);
    set("op_branch_name", dictionary.GetCaptionOfInt("op_branch_no", data_.op_branch_no));
    number("branch_no", data_.branch_no);
    data_.branch_name = dictionary.GetCaptionOfInt("branch_no", data_.branch_no);
    set("branch_name", data_.branch_name);
    set("operator_no", data_.operator_no);
    set("op_station", data_.op_station);
    set("op_entrust_way", Trim(dictionary.GetCaptions("entrust_way", data_.op_entrust_way)));
    number("business_flag", data_.business_flag);
    set("fund_account", data_.fund_account);
    set("client_name", data_.client_name);
    set("client_id", data_.client_id);
    set("id_kind", dictionary.GetCaption("id_kind", data_.id_kind));
    set("id_no", data_.id_no);
    set("client_status", dictionary.GetCaption("client_status", data_.client_status));
    set("exchange_type", dictionary.GetCaptions("exchange_type", data_.exchange_type));
    set("remark", data_.remark);
    set("op_remark", data_.op_remark);
    set("title", data_.title);
    set("stock_code", data_.stock_code);
}

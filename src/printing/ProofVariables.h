#pragma once

#include "formats/Text.h"
#include "host/ListServices.h"
#include "printing/Autoprt.h"

/// Sets the variables of the operation and its client that every agreement proof prints, from a record that
/// has these members. The branch's name is looked up and kept in the record too.
template <class Data>
void SetOperationVariables(TAutoPrt& engine, const TDictionaryService& dictionary, Data& data)
{
    const auto set = [&](const char* name, const QString& value) { engine.SetValue(name, value); };
    const auto number = [&](const char* name, int value) { set(name, QString::number(value)); };

    number("serial_no", data.serial_no);
    number("op_branch_no", data.op_branch_no);
    set("op_branch_name", dictionary.GetCaptionOfInt("op_branch_no", data.op_branch_no));
    number("branch_no", data.branch_no);
    data.branch_name = dictionary.GetCaptionOfInt("branch_no", data.branch_no);
    set("branch_name", data.branch_name);
    set("operator_no", data.operator_no);
    set("op_station", data.op_station);
    set("op_entrust_way", Trim(dictionary.GetCaptions("entrust_way", data.op_entrust_way)));
    number("business_flag", data.business_flag);
    set("fund_account", data.fund_account);
    set("client_name", data.client_name);
    set("client_id", data.client_id);
    set("id_kind", dictionary.GetCaption("id_kind", data.id_kind));
    set("id_no", data.id_no);
    set("client_status", dictionary.GetCaption("client_status", data.client_status));
}

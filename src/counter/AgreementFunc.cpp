#include "counter/AgreementFunc.h"

namespace {

using namespace agreement_function;
using namespace header;

// clang-format off
const CatalogueEntry kFunctions[] = {
    {kMaintainTemplate, kStandard, 5000, {
        Int("action_in"), Str("bull_title", 100), Str("acct_exch_type", 4), Str("prodta_no", 24),
        Str("active_flag", 1), Str("version", 4), Str("file_path", 255), Str("as_name", 255),
        Str("agree_type", 1), Str("file_md5", 32), Str("need_risk_flag", 1), Str("agree_model_no", 16),
        Str("prod_code", 32), Str("home_page", 64), Str("agree_sub_type", 4)}},
    {kQueryTemplates, kStandard, 5000, {
        Str("agree_model_no", 16), Str("acct_exch_type", 4), Str("active_flag", 1), Str("agree_type", 1),
        Str("prodta_no", 24), Str("prod_code", 32), Int("action_in"), Str("agree_sub_type", 4)}},
    {kSign, kStandard, 5000, {
        Str("client_id", 18), Str("fund_account", 18), Str("sdc_account", 32), Str("acct_exch_type", 4),
        Str("prod_code", 32), Str("agree_type", 1), Str("agree_sub_type", 4), Str("trans_account", 32),
        Str("agency_no", 10), Str("remark", 2000), Str("sub_risk_flag", 1), Int("risk_level"),
        Int("csfc_begin_date"), Int("csfc_end_date"), Str("agree_model_no", 16), Str("prodta_no", 24)}},
    {kQueryAgreements, kStandard, 5000, {
        Int("action_in"), Str("agreement_id", 16), Str("client_id", 18), Str("fund_account", 18),
        Str("sdc_account", 32), Str("agree_model_no", 16), Str("acct_exch_type", 4), Str("agree_type", 1),
        Int("begin_date"), Int("end_date"), Str("sign_status", 1), Str("position_str", 32),
        Int("request_num"), Str("en_branch_no", 2000), Int("init_date"), Int("serial_no")}},
    {kCorrect, kStandard, 5000, {
        Str("client_id", 18), Str("fund_account", 18), Str("sdc_account", 32), Str("agreement_id", 16),
        Str("sub_risk_flag", 1), Int("risk_level"), Int("csfc_begin_date"), Int("csfc_end_date"),
        Str("remark", 2000)}},
    {kCancel, kStandard, 5000, {
        Str("client_id", 18), Str("fund_account", 18), Str("sdc_account", 32), Str("agreement_id", 16),
        Str("remark", 2000)}},
};
// clang-format on

} // namespace

int CallAgreementFunc(TCounterSession& session, int functionNo, int sysNode, bool showError)
{
    return CallCatalogued(session, kFunctions, functionNo, sysNode, showError);
}

int AgreementFieldWidth(int functionNo, std::string_view field)
{
    for (const CatalogueEntry& entry : kFunctions) {
        if (entry.functionNo != functionNo)
            continue;
        for (const FieldDef& definition : entry.body)
            if (definition.type == FieldDef::String && definition.name == field)
                return definition.size;
    }
    return 0;
}

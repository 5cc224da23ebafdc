/*
 * Loads a client from the counter into the inherited record, makes it the current client in the
 * shared context, and loads an institution's details on request. LoadClientInfo first asks for the
 * system-node version, because that decides which function is called and which field table reads
 * the answer. LoadOrganInfo relies on the organ_flag that this load left, and keeps its result in
 * organ_; ApplyOrganInfo then copies part of it into the client's own fields. All queries go
 * through one session, so each answer is read out before the next request is sent.
 */
#include "data/ClsClientInfo.h"

#include "counter/ClientContext.h"
#include "counter/CounterSession.h"
#include "data/AssetFunc.h"
#include "data/uLongInfo.h"
#include "formats/Text.h"
#include "platform/Boxes.h"

namespace {

// Looked up for the client's own branch; only the value '1' switches it on.
constexpr int kStatusFCountsAsNormal = 1113;
// Looked up for branch 0; every value but '0' switches the check on, and a missing entry counts as
// '0'.
constexpr int kRiskLevelExpiryCheck = 1100;
constexpr char kNormal = '0';
constexpr char kCancelled = '3';
constexpr int kConfirmationSeconds = 60;
/// The counter version that knows clients by function 160208.
constexpr const char* kNewerCounter = "40";

// Read from the answer to function 143011. fund_account and fundacct_status are not in it, so
// after this load they still hold what was there before.
constexpr RecordField<TClientRecord> kClientFields[] = {
    RECORD_FIELD(TClientRecord, client_id),
    RECORD_FIELD(TClientRecord, branch_no),
    RECORD_FIELD(TClientRecord, dev_branch_no),
    RECORD_FIELD(TClientRecord, client_card),
    RECORD_FIELD(TClientRecord, client_name),
    RECORD_FIELD(TClientRecord, full_name),
    RECORD_FIELD(TClientRecord, corp_client_group),
    RECORD_FIELD(TClientRecord, corp_risk_level),
    RECORD_FIELD(TClientRecord, asset_level),
    RECORD_FIELD(TClientRecord, client_gender),
    RECORD_FIELD(TClientRecord, nationality),
    RECORD_FIELD(TClientRecord, organ_flag),
    RECORD_FIELD(TClientRecord, id_kind),
    RECORD_FIELD(TClientRecord, id_no),
    RECORD_FIELD(TClientRecord, id_begindate),
    RECORD_FIELD(TClientRecord, id_enddate),
    RECORD_FIELD(TClientRecord, open_date),
    RECORD_FIELD(TClientRecord, cancel_date),
    RECORD_FIELD(TClientRecord, confirm_date),
    RECORD_FIELD(TClientRecord, client_status),
    RECORD_FIELD(TClientRecord, aml_risk_level, .optional = true, .lenient = true),
    RECORD_FIELD(TClientRecord, corp_begin_date),
    RECORD_FIELD(TClientRecord, corp_end_date),
};

/// What the newer counter tells of a client.
constexpr RecordField<TClientRecord> kNewerClientFields[] = {
    RECORD_FIELD(TClientRecord, client_id),       RECORD_FIELD(TClientRecord, client_name),
    RECORD_FIELD(TClientRecord, organ_flag),      RECORD_FIELD(TClientRecord, branch_no),
    RECORD_FIELD(TClientRecord, id_kind),         RECORD_FIELD(TClientRecord, id_no),
    RECORD_FIELD(TClientRecord, fund_account),    RECORD_FIELD(TClientRecord, client_status),
    RECORD_FIELD(TClientRecord, open_date),       RECORD_FIELD(TClientRecord, cancel_date),
    RECORD_FIELD(TClientRecord, fundacct_status),
};

// Read from the answer to function 143022. Of the optional fields, en_contact_type stands alone;
// the other four are treated as one group by LoadOrganInfo.
constexpr RecordField<TOrganInfo> kOrganFields[] = {
    RECORD_FIELD(TOrganInfo, client_id),
    RECORD_FIELD(TOrganInfo, branch_no),
    RECORD_FIELD(TOrganInfo, organ_code),
    RECORD_FIELD(TOrganInfo, organ_audit_date),
    RECORD_FIELD(TOrganInfo, business_audit_date),
    RECORD_FIELD(TOrganInfo, organ_code_begindate),
    RECORD_FIELD(TOrganInfo, organ_code_enddate),
    RECORD_FIELD(TOrganInfo, tax_register),
    RECORD_FIELD(TOrganInfo, business_licence),
    RECORD_FIELD(TOrganInfo, company_kind),
    RECORD_FIELD(TOrganInfo, work_range),
    RECORD_FIELD(TOrganInfo, register_fund),
    RECORD_FIELD(TOrganInfo, register_money_type, .width = 3),
    RECORD_FIELD(TOrganInfo, home_page),
    RECORD_FIELD(TOrganInfo, id_address),
    RECORD_FIELD(TOrganInfo, address),
    RECORD_FIELD(TOrganInfo, zipcode),
    RECORD_FIELD(TOrganInfo, fax),
    RECORD_FIELD(TOrganInfo, e_mail),
    RECORD_FIELD(TOrganInfo, statement_flag),
    RECORD_FIELD(TOrganInfo, account_data),
    RECORD_FIELD(TOrganInfo, risk_info),
    RECORD_FIELD(TOrganInfo, msn_id),
    RECORD_FIELD(TOrganInfo, skype_id),
    RECORD_FIELD(TOrganInfo, developer),
    RECORD_FIELD(TOrganInfo, develop_source),
    RECORD_FIELD(TOrganInfo, cost_place),
    RECORD_FIELD(TOrganInfo, instrepr_name),
    RECORD_FIELD(TOrganInfo, instrepr_id_kind),
    RECORD_FIELD(TOrganInfo, instrepr_id_no),
    RECORD_FIELD(TOrganInfo, instrepr_id_begindate),
    RECORD_FIELD(TOrganInfo, instrepr_id_enddate),
    RECORD_FIELD(TOrganInfo, instrepr_tel),
    RECORD_FIELD(TOrganInfo, contact_name),
    RECORD_FIELD(TOrganInfo, contact_id_kind),
    RECORD_FIELD(TOrganInfo, contact_id_no),
    RECORD_FIELD(TOrganInfo, contact_id_begindate),
    RECORD_FIELD(TOrganInfo, contact_id_enddate),
    RECORD_FIELD(TOrganInfo, contact_tel),
    RECORD_FIELD(TOrganInfo, contact_mobile),
    RECORD_FIELD(TOrganInfo, relation_name),
    RECORD_FIELD(TOrganInfo, relation_id_kind),
    RECORD_FIELD(TOrganInfo, relation_id_no),
    RECORD_FIELD(TOrganInfo, relation_id_begindate),
    RECORD_FIELD(TOrganInfo, relation_id_enddate),
    RECORD_FIELD(TOrganInfo, relation_tel),
    RECORD_FIELD(TOrganInfo, control_holder),
    RECORD_FIELD(TOrganInfo, control_id_kind),
    RECORD_FIELD(TOrganInfo, control_id_no),
    RECORD_FIELD(TOrganInfo, control_id_begindate),
    RECORD_FIELD(TOrganInfo, control_id_enddate),
    RECORD_FIELD(TOrganInfo, duty_name),
    RECORD_FIELD(TOrganInfo, duty_id_kind),
    RECORD_FIELD(TOrganInfo, duty_id_no),
    RECORD_FIELD(TOrganInfo, duty_id_begindate),
    RECORD_FIELD(TOrganInfo, duty_id_enddate),
    RECORD_FIELD(TOrganInfo, duty_tel),
    RECORD_FIELD(TOrganInfo, work_status_name),
    RECORD_FIELD(TOrganInfo, tax_registe_begindate),
    RECORD_FIELD(TOrganInfo, tax_registe_enddate),
    RECORD_FIELD(TOrganInfo, prove_id_kind),
    RECORD_FIELD(TOrganInfo, prove_id_no),
    RECORD_FIELD(TOrganInfo, prove_id_begindate),
    RECORD_FIELD(TOrganInfo, prove_id_enddate),
    RECORD_FIELD(TOrganInfo, business_licence_begindate),
    RECORD_FIELD(TOrganInfo, business_licence_enddate),
    RECORD_FIELD(TOrganInfo, industry_type),
    RECORD_FIELD(TOrganInfo, industry_range),
    RECORD_FIELD(TOrganInfo, issued_depart),
    RECORD_FIELD(TOrganInfo, en_contact_type, .optional = true),
    RECORD_FIELD(TOrganInfo, contact_freq),
    RECORD_FIELD(TOrganInfo, market_code),
    RECORD_FIELD(TOrganInfo, regtax_register),
    RECORD_FIELD(TOrganInfo, regtax_registe_begindate),
    RECORD_FIELD(TOrganInfo, regtax_registe_enddate),
    RECORD_FIELD(TOrganInfo, remark),
    RECORD_FIELD(TOrganInfo, city_no),
    RECORD_FIELD(TOrganInfo, state_owned_prop),
    RECORD_FIELD(TOrganInfo, market_prop),
    RECORD_FIELD(TOrganInfo, register_fund_prop),
    RECORD_FIELD(TOrganInfo, market_place, .optional = true),
    RECORD_FIELD(TOrganInfo, mobile_tel, .optional = true),
    RECORD_FIELD(TOrganInfo, office_tel, .optional = true),
    RECORD_FIELD(TOrganInfo, benefit_person, .optional = true),
    RECORD_FIELD(TOrganInfo, country_residency),
    RECORD_FIELD(TOrganInfo, instrepr_address),
    RECORD_FIELD(TOrganInfo, instrepr_e_mail),
    RECORD_FIELD(TOrganInfo, instrepr_zipcode),
    RECORD_FIELD(TOrganInfo, consigner_tel),
    RECORD_FIELD(TOrganInfo, consigner_address),
    RECORD_FIELD(TOrganInfo, consigner_e_mail),
    RECORD_FIELD(TOrganInfo, consigner_zipcode),
    RECORD_FIELD(TOrganInfo, establishment_date, .lenient = true),
    RECORD_FIELD(TOrganInfo, instrepr_organ_flag),
    RECORD_FIELD(TOrganInfo, contact_organ_flag),
    RECORD_FIELD(TOrganInfo, contact_e_mail),
    RECORD_FIELD(TOrganInfo, paid_capital, .lenient = true),
    RECORD_FIELD(TOrganInfo, organ_name_english),
    RECORD_FIELD(TOrganInfo, corporate_card_issuer),
};

/// The counter sends these together or not at all.
constexpr const char* kOptionalOrganGroup[] = {"market_place", "mobile_tel", "office_tel", "benefit_person"};

// The fallback is returned whenever the lookup reports failure, whatever the lookup may have left
// in `value`.
char CharConfigOr(TSysConfigList& config, int configNo, int branchNo, char fallback)
{
    char value = fallback;
    return config.GetCharConfig(configNo, value, branchNo) ? value : fallback;
}

/// Whether the answer has the row that it is read for. The counter accepted the query all the same, so no
/// error of its own is shown: when errors are shown, this says what is missing.
bool AnsweredWithRow(TCounterSession& session, int functionNo, bool showError, const char* missing)
{
    // Looks at the session's current answer, so it has to run right after the Send it judges,
    // before anything else uses the session.
    if (!session.Answer().IsEmpty())
        return true;
    // For function 143011 the text reads "功能143011的应答中没有记录，" followed by what is missing.
    if (showError)
        MsgBox(QString("功能%1的应答中没有记录，%2").arg(functionNo).arg(QString::fromUtf8(missing)), "警告!",
               box::kIconWarning);
    return false;
}

} // namespace

// The session and the client context are held by reference and must outlive this object; the
// configuration list works on the same session.
TClientInfo::TClientInfo(TCounterSession& session, TClientContext& client)
    : session_(session), client_(client), config_(session)
{}

// Runs in a fixed order: version, query, record, effective status, client context, then the
// checks. When it fails, the record still holds the values of an earlier client, so callers must
// look at the result before they use any field.
bool TClientInfo::LoadClientInfo(const QString& fundAccount, const QString& clientId, bool showError,
                                 bool checkLongInfo, bool followUp)
{
    const TRCommonInfo info = session_.CommonInfo();
    QString version;
    GetSysnodeVersion(session_, info.BranchNo, ' ', version);
    // Only the exact text "40" selects the newer function. An empty version, which is what a
    // failed version query leaves, therefore falls back to function 143011.
    const bool newerCounter = version == kNewerCounter;

    const int functionNo = newerCounter ? 160208 : 143011;
    Request request(session_, functionNo, header::kClientQuery);
    // The two functions are asked with different branches: 160208 gets the operator's branch,
    // 143011 the client branch from the session's common information.
    request.Str("fund_account", 18, fundAccount)
        .Str("client_id", 18, clientId)
        .Int("branch_no", newerCounter ? info.BranchNo : info.ClientBranchNo);
    // An answer without a row names no client either.
    if (request.Send({.showError = showError}) != 0 ||
        !AnsweredWithRow(session_, functionNo, showError, "未取到客户信息")) {
        // Withdraws the earlier client from the context, so that nothing goes on working under its
        // id after a failed lookup. The context's branch is left alone.
        client_.SetClientId("");
        return false;
    }
    // The field tables are written for TClientRecord, so the base part of this object is what gets
    // filled. Fields that the chosen table does not list are not touched.
    TClientRecord& record = *this;
    if (newerCounter)
        ReadInto(record, session_.Answer().First(), kNewerClientFields);
    else
        ReadInto(record, session_.Answer().First(), kClientFields);

    // branch_no comes from the answer just read, so the setting is that of the client's branch and
    // not the operator's. This line must stay below the reading of the record.
    const bool statusFCountsAsNormal = CharConfigOr(config_, kStatusFCountsAsNormal, branch_no, '0') == '1';
    // With the setting at '1', a client_status of 'F' gives '0'; with any other setting it stays
    // 'F'. A status of '3' stays '3' either way. client_status itself keeps what the counter sent.
    effective_status = client_status == 'F' && statusFCountsAsNormal ? kNormal : client_status;

    // The context is set before the checks below, so they run with the new client already current.
    client_.SetClientBranch(branch_no);
    client_.SetClientId(client_id);

    // Kept in a variable instead of returned at once, because the follow-up has to run even when
    // this check fails. Without checkLongInfo the check is not called and the result is true.
    const bool result = !checkLongInfo || CheckClientLongInfo(session_, client_id);
    // A row can arrive with a blank client id; there is then nobody to check or to ask for
    // confirmation, yet the load can still succeed.
    if (followUp && !IsBlank(client_id))
        FollowUp(newerCounter);
    return result;
}

/// The checks that come before any business with the client, whatever the long-term check said.
void TClientInfo::FollowUp(bool newerCounter)
{
    const bool riskCheck = CharConfigOr(config_, kRiskLevelExpiryCheck, 0, '0') != '0';
    // The newer counter's table has neither corp_risk_level nor corp_end_date. After such a load
    // they would be an earlier client's values, or 0, which CheckRiskLevelExpiry reports as not
    // rated. Cancelled clients are skipped too.
    if (riskCheck && effective_status != kCancelled && !newerCounter)
        CheckRiskLevelExpiry(session_, '1', organ_flag, corp_risk_level, corp_end_date, client_id);
    // Shown whatever the rating check found, since its result is dropped. The window comes from
    // the client context.
    ShowConfirmationMessage(client_.Window(), client_id, kConfirmationSeconds);
}

bool TClientInfo::LoadOrganInfo(const QString& fundAccount, const QString& clientId, bool showError)
{
    // Depends on an earlier LoadClientInfo. Before any load organ_flag is '\0', which is not '0',
    // so the query would be sent.
    if (organ_flag == '0')
        return false;

    Request request(session_, 143022, header::kClientQuery);
    request.Char("audit_action", '0')
        .Str("fund_account", 18, fundAccount)
        .Str("client_id", 18, clientId)
        .Int("branch_no", 0);
    if (request.Send({.showError = showError}) != 0 ||
        !AnsweredWithRow(session_, 143022, showError, "未取到机构信息"))
        return false;

    const Row row = session_.Answer().First();
    // The row is read into a copy, and organ_ is replaced only at the end. If reading breaks off
    // halfway, the earlier details remain whole instead of being mixed with new ones.
    TOrganInfo organ = organ_;
    ReadInto(organ, row, kOrganFields);
    // One missing name empties all four. If the row has mobile_tel but no benefit_person, the
    // mobile_tel just read is dropped as well, so the group is never half filled.
    if (!std::ranges::all_of(kOptionalOrganGroup, [&](const char* name) { return row.Has(name); })) {
        organ.market_place.clear();
        organ.mobile_tel.clear();
        organ.office_tel.clear();
        organ.benefit_person.clear();
    }
    organ_ = std::move(organ);
    return true;
}

// After a failure nothing is copied, so the client's fields keep what they had.
bool TClientInfo::LoadOrganDetails(const QString& fundAccount, const QString& clientId, bool showError)
{
    if (!LoadOrganInfo(fundAccount, clientId, showError))
        return false;
    ApplyOrganInfo();
    return true;
}

// Neither client query fills these fields, so loading another client does not refresh them; that
// takes a new call after LoadOrganInfo. Values are copied even when empty or 0, and replace what
// the client had. A field added to both structures must be added here as well.
void TClientInfo::ApplyOrganInfo()
{
    id_address = organ_.id_address;
    address = organ_.address;
    zipcode = organ_.zipcode;
    e_mail = organ_.e_mail;
    fax = organ_.fax;
    contact_tel = organ_.contact_tel;
    contact_mobile = organ_.contact_mobile;
    statement_flag = organ_.statement_flag;
    account_data = organ_.account_data;
    risk_info = organ_.risk_info;
    msn_id = organ_.msn_id;
    skype_id = organ_.skype_id;
    developer = organ_.developer;
    develop_source = organ_.develop_source;
    cost_place = organ_.cost_place;
    remark = organ_.remark;
    industry_type = organ_.industry_type;
    industry_range = organ_.industry_range;
    issued_depart = organ_.issued_depart;
    en_contact_type = organ_.en_contact_type;
    contact_freq = organ_.contact_freq;
    state_owned_prop = organ_.state_owned_prop;
    market_prop = organ_.market_prop;
    register_fund_prop = organ_.register_fund_prop;
    country_residency = organ_.country_residency;
    relation_tel = organ_.relation_tel;
    // These three belong to the optional group, so they arrive empty when LoadOrganInfo has
    // cleared it. The fourth, market_place, has no counterpart in the client record and can be
    // read only through OrganInfo().
    mobile_tel = organ_.mobile_tel;
    office_tel = organ_.office_tel;
    benefit_person = organ_.benefit_person;
}

/*
 * Fills the account list from the rows of request 159400. The list is emptied first, the filters
 * go out with the request, and the session's answer is then turned row by row into records through
 * the field table. The outcome is the whole answer or an empty list, never a part of it.
 */
#include "data/clsSecumAcct.h"

#include "counter/CounterSession.h"

#include <QScopeGuard>

namespace {

constexpr int kSecumAccountQuery = 159400;
constexpr int kSecumAccountTimeout = 5000;

constexpr RecordField<TSecumAccount> kAccountFields[] = {
    RECORD_FIELD(TSecumAccount, fund_account),      RECORD_FIELD(TSecumAccount, client_id),
    RECORD_FIELD(TSecumAccount, prodta_no),         RECORD_FIELD(TSecumAccount, secum_account),
    RECORD_FIELD(TSecumAccount, branch_no),         RECORD_FIELD(TSecumAccount, prodholder_kind),
    RECORD_FIELD(TSecumAccount, id_kind),           RECORD_FIELD(TSecumAccount, id_no),
    RECORD_FIELD(TSecumAccount, prodholder_status), RECORD_FIELD(TSecumAccount, open_date),
    RECORD_FIELD(TSecumAccount, dividend_way),      RECORD_FIELD(TSecumAccount, remark),
    RECORD_FIELD(TSecumAccount, seat_no),           RECORD_FIELD(TSecumAccount, export_date),
    RECORD_FIELD(TSecumAccount, position_str),      RECORD_FIELD(TSecumAccount, regflag),
    RECORD_FIELD(TSecumAccount, trans_account),     RECORD_FIELD(TSecumAccount, secumclient_rights),
    RECORD_FIELD(TSecumAccount, pay_kind),          RECORD_FIELD(TSecumAccount, pay_account),
    RECORD_FIELD(TSecumAccount, bank_no),           RECORD_FIELD(TSecumAccount, prodholder_restriction),
    RECORD_FIELD(TSecumAccount, statement_flag),    RECORD_FIELD(TSecumAccount, mail_way),
    RECORD_FIELD(TSecumAccount, address),           RECORD_FIELD(TSecumAccount, contact_name),
    RECORD_FIELD(TSecumAccount, contact_id_kind),   RECORD_FIELD(TSecumAccount, contact_id_no),
};

} // namespace

bool TSecumAccountList::Load(const TSecumAccountQuery& query)
{
    // Emptied before the request goes out, so accounts handed out by GetAccount end here even when
    // the request then fails.
    Clear();
    Request request(session_, kSecumAccountQuery, header::kStandard);
    // The filters are sent as the caller gave them; the blanks that TSecumAccountQuery starts with
    // reach the counter as blanks.
    request.Str("prodta_no", 24, query.prodta_no)
        .Str("client_id", 18, query.client_id)
        .Str("fund_account", 18, query.fund_account)
        .Str("secum_account", 18, query.secum_account)
        .Int("action_in", query.action)
        .Int("request_num", -1)
        .Str("position_str", 32, " ")
        .Str("prodholder_kind", 1, query.prodholder_kind)
        .Str("pay_account", 32, query.pay_account)
        .Str("pay_kind", 1, query.pay_kind)
        .Str("bank_no", 4, query.bank_no);
    if (request.Send({.showError = true, .timeout = kSecumAccountTimeout}) != 0)
        return false;

    // A row that cannot be read leaves none of the answer listed.
    auto unreadable = qScopeGuard([this] { Clear(); });
    // An exception from a row leaves through the guard, which drops the rows already added, and
    // then goes on to the caller.
    for (const Row& row : session_.Answer())
        Add(ReadRecord(row, kAccountFields));
    // Without this the guard would empty the list on the successful path too. No rows still count
    // as success, with an empty list.
    unreadable.dismiss();
    return true;
}

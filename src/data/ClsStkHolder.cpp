/*
 * Fetches a client's accounts from the counter: open-fund accounts at a fund company, and
 * securities holder accounts of an exchange type. Each query drops the former result before it
 * sends, so a failure never leaves old accounts behind, and a row that cannot be read leaves no
 * rows at all. The open-fund side also chooses one account to work with, and finding no rows
 * counts as failure there. For the holder query an empty answer is a success.
 */
#include "data/ClsStkHolder.h"

#include "counter/CounterSession.h"
#include "formats/Text.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

constexpr int kOpenFundAccountQuery = 151008;
constexpr int kHolderQuery = 150050;

// Takes variable arguments so that an entry can pass options such as .lenient on to RECORD_FIELD.
#define OF(...) RECORD_FIELD(TOFSTOCKHOLDER, __VA_ARGS__)

// of_risk_level is lenient, so a value that is no number is read as 0 and does not cost the whole
// answer.
constexpr RecordField<TOFSTOCKHOLDER> kOpenFundFields[] = {
    OF(fund_company),     OF(stock_account),
    OF(trans_account),    OF(branch_no),
    OF(fund_account),     OF(client_id),
    OF(main_flag),        OF(money_type),
    OF(of_bfare_kind),    OF(of_ffare_kind),
    OF(benefit_type),     OF(holder_rights),
    OF(holder_status),    OF(register_flag),
    OF(id_kind),          OF(id_no),
    OF(auto_buy),         OF(multiacco_flag),
    OF(secret_no),        OF(ta_no),
    OF(flend_date),       OF(open_date),
    OF(shstock_account),  OF(szstock_account),
    OF(client_type),      OF(agency_no),
    OF(city_no),          OF(net_no),
    OF(verify_flag),      OF(corporate_name),
    OF(corporate_idkind), OF(corporate_idno),
    OF(contact),          OF(contract_id_kind),
    OF(contract_idno),    OF(zipcode),
    OF(phonecode),        OF(fax),
    OF(address),          OF(statement_flag),
    OF(warrant_id),       OF(clearagen_code),
    OF(deli_flag),        OF(mail_way),
    OF(remark),           OF(en_allow_flag),
    OF(position_str),     OF(of_risk_level, .lenient = true),
};

#undef OF
// The .width options count GBK bytes, in which a Chinese character takes two. A width of 15
// therefore holds seven such characters, 14 bytes; an eighth would need 16 and is dropped whole.
#define HOLDER(...) RECORD_FIELD(TStkAccountRec, __VA_ARGS__)

// The widths of the counter's fixed fields, without their terminator.
constexpr RecordField<TStkAccountRec> kHolderFields[] = {
    HOLDER(branch_no),
    HOLDER(stock_account, .width = 15),
    HOLDER(report_account, .width = 15),
    HOLDER(exchange_type),
    HOLDER(internal_account, .width = 15),
    HOLDER(fund_account, .width = 18),
    HOLDER(main_flag),
    HOLDER(ordinal),
    HOLDER(id_kind),
    HOLDER(asset_prop),
    HOLDER(id_no, .width = 32),
    HOLDER(full_name, .width = 120),
    HOLDER(holder_name, .width = 60),
    HOLDER(holder_kind),
    HOLDER(holder_level),
    HOLDER(report_level),
    HOLDER(holder_status),
    HOLDER(regflag),
    HOLDER(holder_rights, .width = 64),
    HOLDER(bondreg),
    HOLDER(seat_no, .width = 8),
    HOLDER(holder_restriction, .width = 64),
    HOLDER(open_date),
    HOLDER(position_str, .width = 120),
    HOLDER(acode_account, .width = 20),
};

#undef HOLDER

/// An account of company "22" numbered from "99" is chosen only when it is the answer's one row.
bool IsPassedOver(const TOFSTOCKHOLDER& account)
{
    // Both parts must match: "9901" of company "22" is passed over, but "0199" of "22" and "9901"
    // of "21" are not.
    return account.fund_company == "22" && account.stock_account.startsWith("99");
}

} // namespace

bool TStkAccount::Load(const QString& fundAccount, const QString& fundCompany, const QString& stockAccount)
{
    // Both are reset together, so Chosen() cannot return an account of an earlier client after a
    // failure.
    chosen_ = {};
    rows_.clear();
    Request request(session_, kOpenFundAccountQuery, header::kOpenFund);
    request.Int("action_in", 0)
        .Int("branch_no", 0)
        .Str("stock_account", 15, stockAccount)
        .Str("fund_company", 4, fundCompany)
        .Str("fund_account", 18, fundAccount)
        .Str("holder_status", 1, kNoValue)
        .Str("auto_buy", 1, kNoValue);
    if (request.Send({.showError = true}) != 0 || session_.Answer().IsEmpty())
        return false;

    const AnswerRows answer = session_.Answer();
    // Filled apart from rows_, which stays empty if a row raises halfway.
    std::vector<TOFSTOCKHOLDER> rows;
    rows.reserve(answer.Count());
    for (const Row& row : answer)
        rows.push_back(ReadRecord(row, kOpenFundFields));
    rows_ = std::move(rows);

    if (rows_.size() == 1) {
        // Taken without asking IsPassedOver, as there is nothing else to choose. The choice is a
        // copy and does not depend on rows_ afterwards.
        chosen_ = rows_.front();
    } else {
        // The counter's order decides: of "9901", "0012" and "0013" at company "22", "0012" is
        // chosen. If all are passed over, chosen_ stays empty and the result is still true, so a
        // caller has to look at Chosen() as well.
        const auto usable = std::find_if_not(rows_.begin(), rows_.end(), IsPassedOver);
        if (usable != rows_.end())
            chosen_ = *usable;
    }
    return true;
}

bool TStkHolder::Query(const QString& fundAccount, char exchangeType, const QString& stockAccount,
                       char mainFlag, const QString& stockCode, int queryFlag)
{
    // Ends the life of references into Accounts() even when the request then fails.
    accounts_.Clear();
    Request request = session_.PackCommonHeader(kHolderQuery);
    request.Set("function_id", kHolderQuery)
        .Str("fund_account", 18, fundAccount)
        .Str("exchange_type", 4, CharText(exchangeType))
        .Str("stock_account", 15, stockAccount)
        .Str("stock_code", 6, stockCode)
        .Char("main_flag", mainFlag)
        .Int("request_num", 0)
        .Int("query_flag", queryFlag);
    if (request.Send({.showError = true}) != 0)
        return false;

    // A row that cannot be read leaves none of the answer listed.
    auto unreadable = qScopeGuard([this] { accounts_.Clear(); });
    for (const Row& row : session_.Answer())
        accounts_.Add(ReadRecord(row, kHolderFields));
    unreadable.dismiss();
    // Also reached when the answer has no rows; a caller that needs an account checks Accounts().
    return true;
}

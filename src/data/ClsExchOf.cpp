/*
 * Loads the fund companies, their TA codes and the fund configuration from the counter once, at
 * construction, and then answers name lookups and fills combo boxes from those lists. Each list
 * has its own query, and a failed one leaves its list as it was without stopping the others.
 * FillClientCompanies is the exception: it asks the counter on every call and takes only the names
 * from the loaded lists.
 */
#include "data/ClsExchOf.h"

#include "controls/ComboBox.h"
#include "counter/CounterSession.h"
#include "formats/Text.h"

#include <QScopeGuard>

namespace {

constexpr int kFundCompanyQuery = 113003;
constexpr int kCompanyTaCodeQuery = 113054;
constexpr int kOfstkConfigQuery = 113076;
constexpr int kClientAccountQuery = 151008;

/// As the open-fund header, but with function_id before menu_id.
constexpr FieldDef kFundArgHeader[] = {field::kOpBranchNo,  field::kOperatorNo,   field::kOpPassword10,
                                       field::kOpStation64, field::kOpEntrustWay, field::kFunctionId,
                                       field::kMenuId};

// fund_company is stored trimmed because the lookups compare it with `==` against codes without
// padding.
constexpr RecordField<TExcharg1> kCompanyFields[] = {
    RECORD_FIELD(TExcharg1, fund_company, .trimmed = true),
    RECORD_FIELD(TExcharg1, company_name),
    RECORD_FIELD(TExcharg1, companysimple_name),
    RECORD_FIELD(TExcharg1, agency_no, .width = 9),
    RECORD_FIELD(TExcharg1, account_len),
    RECORD_FIELD(TExcharg1, init_date),
    RECORD_FIELD(TExcharg1, dividend_flag),
    RECORD_FIELD(TExcharg1, exchange_status),
    RECORD_FIELD(TExcharg1, subscribe_type),
    RECORD_FIELD(TExcharg1, ofexcharg_flag),
    RECORD_FIELD(TExcharg1, address),
    RECORD_FIELD(TExcharg1, phone),
    RECORD_FIELD(TExcharg1, en_settle_flag),
};

constexpr RecordField<TfundCompanyInfo> kTaCodeFields[] = {
    RECORD_FIELD(TfundCompanyInfo, fund_company, .trimmed = true),
    RECORD_FIELD(TfundCompanyInfo, company_name, .trimmed = true),
    RECORD_FIELD(TfundCompanyInfo, ta_code, .trimmed = true),
};

constexpr RecordField<TOfstkConfig> kConfigFields[] = {
    RECORD_FIELD(TOfstkConfig, fund_company),
    RECORD_FIELD(TOfstkConfig, fund_code),
    RECORD_FIELD(TOfstkConfig, fund_status),
    RECORD_FIELD(TOfstkConfig, en_allow_busin),
};

/// Every row of the session's answer.
template <class Record, std::size_t Count>
std::vector<Record> ReadAll(TCounterSession& session, const RecordField<Record> (&fields)[Count])
{
    // The records are complete before the caller assigns them, so if a row cannot be read the
    // caller's earlier list survives.
    const AnswerRows rows = session.Answer();
    std::vector<Record> records;
    records.reserve(rows.Count());
    for (const Row& row : rows)
        records.push_back(ReadRecord(row, fields));
    return records;
}

} // namespace

// Sends up to three requests, one after the other; skipConfig saves the third and leaves config_
// empty.
TExchArgOf::TExchArgOf(TCounterSession& session, bool skipConfig) : session_(session)
{
    LoadFundCompanies();
    LoadCompanyTaCodes();
    if (!skipConfig)
        LoadOfstkConfig();
}

void TExchArgOf::LoadFundCompanies()
{
    Request request(session_, kFundCompanyQuery, kFundArgHeader);
    request.Str("fund_company", 4, "");
    if (request.Send({.showError = true}) == 0)
        companies_ = ReadAll(session_, kCompanyFields);
}

void TExchArgOf::LoadCompanyTaCodes()
{
    Request request(session_, kCompanyTaCodeQuery, header::kOpenFund);
    request.Str("fund_company", 4, "").Str("company_name", 64, "").Str("ta_code", 24, "");
    if (request.Send({.showError = true}) == 0)
        taCodes_ = ReadAll(session_, kTaCodeFields);
}

void TExchArgOf::LoadOfstkConfig()
{
    Request request(session_, kOfstkConfigQuery, kFundArgHeader);
    request.Str("fund_company", 4, "").Str("fund_code", 6, "").Char("fund_status", '\0');
    if (request.Send({.showError = true}) != 0)
        return;

    // Reached only when the counter has answered; after a failed request the earlier configuration
    // stays.
    config_.Clear();
    // A row that cannot be read leaves none of the answer listed.
    auto unreadable = qScopeGuard([this] { config_.Clear(); });
    for (const Row& row : session_.Answer())
        config_.Add(ReadRecord(row, kConfigFields));
    // Without this the guard would also empty the list after every row had been read well.
    unreadable.dismiss();
}

// The pointer leads into companies_, so it is good only until that list is loaded again. Null
// means an unknown code.
const TExcharg1* TExchArgOf::GetFundCompany(const QString& code) const
{
    const QString wanted = Trim(code);
    for (const TExcharg1& company : companies_) {
        if (company.fund_company == wanted)
            return &company;
    }
    return nullptr;
}

// Searches the TA code list, where the first row of a company decides. An unknown code comes back
// exactly as passed, so there is still something to display.
QString TExchArgOf::GetCompanyName(const QString& code) const
{
    const QString wanted = Trim(code);
    for (const TfundCompanyInfo& company : taCodes_) {
        if (company.fund_company == wanted)
            return company.company_name;
    }
    return code;
}

// Unlike GetCompanyName, this searches the company list, compares the code untrimmed and returns
// an empty string when nothing matches.
QString TExchArgOf::FindCompanyName(const QString& code) const
{
    for (const TExcharg1& company : companies_) {
        if (company.fund_company == code)
            return company.company_name;
    }
    return {};
}

// Appends to what the box already holds.
void TExchArgOf::FillCompanies(TZq08ComboBox& items) const
{
    for (const TExcharg1& company : companies_) {
        if (!company.fund_company.isEmpty())
            items.addItem(company.fund_company + "|" + company.company_name);
    }
}

void TExchArgOf::FillClientCompanies(TZq08ComboBox& items, const QString& fundAccount, const QString& idNo,
                                     char idKind, char holderStatus)
{
    Request request(session_, kClientAccountQuery, header::kOpenFund);
    request.Int("action_in", 99)
        .Int("branch_no", 0)
        .Str("stock_account", 15, "")
        .Str("fund_company", 4, "")
        .Str("fund_account", 18, fundAccount)
        .Char("id_kind", idKind)
        .Str("id_no", 32, idNo);
    if (request.Send({.showError = true}) != 0)
        return;

    // A status that trims to nothing switches the filter off. The box is cleared only now, after
    // the query has succeeded, so a failure leaves its old entries.
    const QString status = Trim(CharText(holderStatus));
    items.ClearItems();
    for (const Row& row : session_.Answer()) {
        const QString code = Trim(row.Text("fund_company"));
        // Rows are not merged: a company with two matching accounts is listed twice.
        if (code.isEmpty() || (!status.isEmpty() && Trim(row.Text("holder_status")) != status))
            continue;
        // For a company missing from the TA code list the name is the code itself, as in "05|05".
        items.addItem(code + "|" + GetCompanyName(code));
    }
}

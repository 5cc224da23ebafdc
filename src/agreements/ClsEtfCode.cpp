/*
 * Asks the counter for ETF codes, either those of an exchange or those signed for a fund account,
 * and keeps the answer for lookup. Each query empties the list and passes its rows through Add,
 * which stores the record and enters it in two indexes. One of these points into the stored
 * records, so all three must be filled and cleared together.
 */
#include "agreements/ClsEtfCode.h"

#include "counter/CounterSession.h"
#include "data/ClsSysarg.h"
#include "formats/Text.h"

namespace {

constexpr int kEtfCodeQuery = 112123;
constexpr int kSignedQuery = 150877;
constexpr int kAllOfTheExchange = 99; // action_in: every ETF code, whatever its state

constexpr RecordField<TEtfCode> kEtfCodeFields[] = {
    RECORD_FIELD(TEtfCode, exchange_type),
    RECORD_FIELD(TEtfCode, stock_code),
    RECORD_FIELD(TEtfCode, stock_name),
};

// Has no stock_name, which therefore keeps its default after QuerySigned.
constexpr RecordField<TEtfCode> kSignedFields[] = {
    RECORD_FIELD(TEtfCode, exchange_type),
    RECORD_FIELD(TEtfCode, stock_code),
};

} // namespace

bool TEtfCodeList::QueryByExchange(const QString& exchangeType)
{
    Clear();
    const int initDate = TSysArg(session_).GetInitDate();
    Request request(session_, kEtfCodeQuery, header::kStandard);
    request.Set("audit_action", kNoValue)
        .Int("init_date", initDate)
        .Str("exchange_type", 4, exchangeType)
        .Int("action_in", kAllOfTheExchange);
    if (request.Send({.showError = true, .timeout = 5000}) != 0)
        return false;

    for (const Row& row : session_.Answer())
        Add(ReadRecord(row, kEtfCodeFields));
    // True even without rows, whereas QuerySigned gives false for none.
    return true;
}

bool TEtfCodeList::QuerySigned(const QString& fundAccount, const QString& exchangeType)
{
    Clear();
    Request request(session_, kSignedQuery, header::kEtfHeader);
    request.Str("exchange_type", 4, exchangeType)
        .Str("en_stock_code", 2000, " ")
        .Str("fund_account", 18, fundAccount);
    if (request.Send({.showError = true}) != 0)
        return false;

    for (const Row& row : session_.Answer())
        Add(ReadRecord(row, kSignedFields));
    return !IsEmpty();
}

bool TEtfCodeList::Contains(const QString& code) const
{
    return answeredCodes_.contains(Trim(code));
}

const TEtfCode* TEtfCodeList::Find(const QString& exchangeType, const QString& code) const
{
    // Null when the pair is not listed, since value() then gives a default pointer. The pointer is
    // good until the next query or Clear.
    return byExchangeAndCode_.value({Trim(exchangeType), Trim(code)});
}

void TEtfCodeList::Clear()
{
    byExchangeAndCode_.clear();
    answeredCodes_.clear();
    codes_.Clear();
}

void TEtfCodeList::Add(TEtfCode code)
{
    const TEtfCode& added = codes_.Add(std::move(code));
    answeredCodes_.insert(added.stock_code);
    const std::pair key{Trim(added.exchange_type), Trim(added.stock_code)};
    // Of several rows with the same exchange and code, Find gives the first; the later ones are
    // still stored in codes_.
    if (!byExchangeAndCode_.contains(key))
        byExchangeAndCode_.insert(key, &added);
}

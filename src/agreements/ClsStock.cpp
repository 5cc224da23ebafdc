#include "agreements/ClsStock.h"

#include "counter/CounterSession.h"
#include "formats/Text.h"

namespace {

constexpr int kStockQuery = 112028;

constexpr RecordField<TStock> kStockFields[] = {
    RECORD_FIELD(TStock, exchange_type),
    RECORD_FIELD(TStock, stock_type),
    RECORD_FIELD(TStock, stock_code),
    RECORD_FIELD(TStock, stock_name),
};

} // namespace

void TStockList::Query(const QString& exchangeType)
{
    stocks_.Clear();
    byCode_.clear();
    Request request(session_, kStockQuery, header::kEtfHeader);
    request.Str("exchange_type", 4, exchangeType);
    if (request.Send({.showError = true}) != 0)
        return;

    for (const Row& row : session_.Answer()) {
        const TStock& stock = stocks_.Add(ReadRecord(row, kStockFields));
        byCode_[Trim(stock.stock_code)].append(&stock);
    }
}

QList<const TStock*> TStockList::WithCode(const QString& code) const
{
    return byCode_.value(Trim(code));
}

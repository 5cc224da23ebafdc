#include "standin/counter/Functions.h"

namespace standin {

// A blank filter is none. Rows come in the order in which they were entered.
void ServeEtfAgreements(Counter& counter)
{
    counter.Serve({
        {112028, R"(
            SELECT exchange_type, stock_type, stock_code, stock_name FROM stocks
            WHERE :exchange_type IN ('', exchange_type) ORDER BY rowid)"},
        {112123, R"(
            SELECT exchange_type, stock_code, stock_name FROM etf_codes
            WHERE :exchange_type IN ('', exchange_type) ORDER BY rowid)"},
        {150877, R"(
            SELECT exchange_type, stock_code, client_id, fund_account, sign_date, serial_no FROM etf_agreements
            WHERE fund_account = :fund_account AND :exchange_type IN ('', exchange_type)
              AND :en_stock_code IN ('', stock_code)
            ORDER BY rowid)"},
    });
}

} // namespace standin

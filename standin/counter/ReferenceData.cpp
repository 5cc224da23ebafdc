/*
 * Registers the read-only lookups of products, fund companies and accounts, each as a bare SELECT
 * under its function number, with no handler in between. The parameters bear the names of the
 * columns that they filter. What a request gets back is decided by the SQL alone, so a change to a
 * query's column list, or to a table behind SELECT *, changes the answer.
 */
#include "standin/counter/Functions.h"

namespace standin {

// A blank filter is none. Rows come in the order in which they were entered.
void ServeReferenceData(Counter& counter)
{
    // The form :x IN ('', x) is true when the parameter is blank or equals the column. With
    // prodta_no blank, every row passes that test, even one whose column is NULL; with "A1", only
    // rows holding "A1" do. The account queries, 159400, 159100, 159300, 151008 and 150050,
    // compare fund_account with a plain =, so a blank account there is no wildcard and does not
    // open up all accounts. Product and company queries have no such mandatory filter and can
    // return the whole table.
    counter.Serve({
        {161101, R"(
            SELECT * FROM product_tas
            WHERE :prod_type IN ('', prod_type) AND :prodta_no IN ('', prodta_no) ORDER BY rowid)"},
        {161103, R"(
            SELECT * FROM products
            WHERE :prodta_no IN ('', prodta_no) AND :prod_type IN ('', prod_type)
              AND :prod_code IN ('', prod_code)
            ORDER BY rowid)"},
        {159400, R"(
            SELECT * FROM secum_accounts
            WHERE fund_account = :fund_account AND :prodta_no IN ('', prodta_no)
              AND :client_id IN ('', client_id) AND :secum_account IN ('', secum_account)
              AND :prodholder_kind IN ('', prodholder_kind) AND :pay_account IN ('', pay_account)
              AND :pay_kind IN ('', pay_kind) AND :bank_no IN ('', bank_no)
            ORDER BY rowid)"},
        {159100, R"(
            SELECT * FROM trust_accounts
            WHERE fund_account = :fund_account AND :prodta_no IN ('', prodta_no)
              AND :trust_account IN ('', trust_account)
            ORDER BY rowid)"},
        {159300, R"(
            SELECT * FROM bank_wealth_accounts
            WHERE fund_account = :fund_account AND :prodta_no IN ('', prodta_no)
              AND :bankm_account IN ('', bankm_account)
            ORDER BY rowid)"},

        {113003, R"(
            SELECT fund_company, company_name, companysimple_name, agency_no, account_len, init_date,
                   dividend_flag, exchange_status, subscribe_type, ofexcharg_flag, address, phone, en_settle_flag
            FROM fund_companies WHERE :fund_company IN ('', fund_company) ORDER BY rowid)"},
        {113054, R"(
            SELECT fund_company, company_name, ta_code FROM fund_companies
            WHERE :fund_company IN ('', fund_company) AND :company_name IN ('', company_name)
              AND :ta_code IN ('', ta_code)
            ORDER BY rowid)"},
        {113076, R"(
            SELECT * FROM open_fund_config
            WHERE :fund_company IN ('', fund_company) AND :fund_code IN ('', fund_code)
              AND :fund_status IN ('', fund_status)
            ORDER BY rowid)"},
        {151008, R"(
            SELECT * FROM open_fund_accounts
            WHERE fund_account = :fund_account AND :fund_company IN ('', fund_company)
              AND :stock_account IN ('', stock_account) AND :id_no IN ('', id_no)
              AND :holder_status IN ('', holder_status)
            ORDER BY rowid)"},
        {150050, R"(
            SELECT * FROM stock_holders
            WHERE fund_account = :fund_account AND :exchange_type IN ('', exchange_type)
              AND :stock_account IN ('', stock_account) AND :main_flag IN ('', main_flag)
            ORDER BY rowid)"},
    });
}

} // namespace standin

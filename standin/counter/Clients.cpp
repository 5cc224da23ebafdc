/*
 * Registers the counter's lookups of clients, accounts, organs, deputies and configuration, nearly
 * all as single SQL statements whose parameters are the request's fields by name. An entry that
 * carries a refusal answers with that error when it finds no row; the others answer with an empty
 * table. The one function that writes records an operator's action in operator_log.
 */
#include "standin/counter/Functions.h"

namespace standin {
namespace {

// The serial number is the only value added here; the rest are request fields, and one that is
// missing is logged as empty text. RETURNING makes the number the answer.
Table RecordOperatorAction(Call& call)
{
    return call.Run(R"(
        INSERT INTO operator_log VALUES (:serial, :operator_no, :client_id, :business_flag, :op_remark)
        RETURNING log_serial_no)",
                    {{"serial", call.NextSerialNo()}});
}

} // namespace

// A table of the client queries, one entry each.
// NOLINTNEXTLINE(readability-function-size)
void ServeClients(Counter& counter)
{
    // Each entry below keeps its own copy of its refusal, so these locals need not outlive the
    // registration.
    const Refusal noSuchClient{143001, "客户不存在"};
    const Refusal noSuchAccount{144001, "账户不存在"};
    // Where coalesce and nullif appear, a blank client_id gives way to the client who owns
    // fund_account. Rows of branch 0 apply beside a branch's own: 110006 lists them first, while
    // 144067 sorts downwards and takes one row, so the branch's own wins. 144029 also returns one
    // row, the main account ahead of others; an unlisted input_content reaches ELSE 0, finds
    // nothing and is refused with 144001.
    counter.Serve({
        {110006, R"(
            SELECT branch_no, char_config, int_config, str_config FROM sys_config
            WHERE config_no = :config_no AND branch_no IN (0, :branch_no)
              AND (:company_type = '' OR company_type = :company_type)
            ORDER BY branch_no, rowid)"},
        {110002, "SELECT * FROM sys_args"},
        {143011, R"(
            SELECT * FROM clients
            WHERE client_id = coalesce(nullif(:client_id, ''),
                                       (SELECT client_id FROM fund_accounts WHERE fund_account = :fund_account)))",
         noSuchClient},
        {143014, "SELECT * FROM fund_accounts WHERE client_id = :client_id ORDER BY fund_account"},
        // The ways of ID input: '1' fund account or client number, '2' fund account, '3' fund card, '5' and
        // 'A' holder account of an exchange, '6' client number, '7' identity number.
        {144029, R"(
            SELECT f.asset_prop, f.restriction, f.fund_account, f.branch_no, f.client_id, f.company_no,
                   f.sysnode_id, n.sysnode_version, c.info_str
            FROM fund_accounts f JOIN clients c USING (client_id) LEFT JOIN sys_nodes n USING (sysnode_id)
            WHERE CASE :input_content
                WHEN '1' THEN f.fund_account = :account_content
                              OR (f.client_id = :account_content AND f.main_flag = '1')
                WHEN '2' THEN f.fund_account = :account_content
                WHEN '3' THEN f.fund_card = :account_content
                WHEN '6' THEN f.client_id = :account_content AND f.main_flag = '1'
                WHEN '7' THEN c.id_no = :account_content AND f.main_flag = '1'
                WHEN '5' THEN f.fund_account IN (SELECT fund_account FROM stock_holders
                                                 WHERE stock_account = :account_content)
                WHEN 'A' THEN f.fund_account IN (SELECT fund_account FROM stock_holders
                                                 WHERE stock_account = :account_content)
                ELSE 0 END
            ORDER BY f.main_flag DESC, f.fund_account LIMIT 1)",
         noSuchAccount},
        {144032, "SELECT * FROM fund_accounts WHERE fund_account = :fund_account", noSuchAccount},
        {143033, "SELECT message_notes, criterion_prop FROM client_notices WHERE client_id = :client_id"},
        {144067, R"(
            SELECT sysnode_version FROM sys_nodes
            WHERE branch_no IN (0, :branch_no) AND (:asset_prop = '' OR asset_prop = :asset_prop)
            ORDER BY branch_no DESC LIMIT 1)"},
        {148024, R"(
            SELECT advance_month FROM risk_rating_rules
            WHERE paper_type = :paper_type AND organ_flag = :organ_flag)"},
        {143302, R"(
            SELECT client_name, full_name, client_gender, id_kind, id_no, id_enddate, confirm_date, account_data,
                   home_tel, mobile_tel, address
            FROM clients WHERE client_id = :client_id)"},
        {160208, R"(
            SELECT c.client_id, c.client_name, c.organ_flag, c.branch_no, c.id_kind, c.id_no, f.fund_account,
                   c.client_status, c.open_date, c.cancel_date, f.fundacct_status
            FROM clients c JOIN fund_accounts f USING (client_id)
            WHERE f.fund_account = :fund_account OR (f.client_id = :client_id AND f.main_flag = '1'))",
         noSuchClient},
        {143022, R"(
            SELECT * FROM organs
            WHERE client_id = coalesce(nullif(:client_id, ''),
                                       (SELECT client_id FROM fund_accounts WHERE fund_account = :fund_account)))",
         noSuchClient},
        {141004, "SELECT * FROM deputies WHERE fund_account = :fund_account"},
    });
    // Kept out of the table above because its statement needs a serial number drawn beforehand,
    // which a plain query cannot supply.
    counter.Serve(120068, RecordOperatorAction);
}

} // namespace standin

#include "standin/counter/Functions.h"

namespace standin {
namespace {

Table RecordOperatorAction(Call& call)
{
    return call.Run(R"(
        INSERT INTO operator_log VALUES (:serial, :operator_no, :client_id, :business_flag, :op_remark)
        RETURNING log_serial_no)",
                    {{"serial", call.NextSerialNo()}});
}

} // namespace

void ServeClients(Counter& counter)
{
    const Refusal noSuchClient{143001, "客户不存在"};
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
        {141004, "SELECT * FROM deputies WHERE fund_account = :fund_account"},
    });
    counter.Serve(120068, RecordOperatorAction);
}

} // namespace standin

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

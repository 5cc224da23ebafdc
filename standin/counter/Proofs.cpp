/*
 * Answers three requests about a client's proofs: the client's record as name and value pairs, the
 * storing of a service rating, and the list of organ fields. The first two run through handlers,
 * the last as plain SQL.
 */
#include "standin/counter/Functions.h"

namespace standin {
namespace {

/// The client's record as rows of field_name and field_value.
Table ClientFieldValues(Call& call)
{
    const Table client = call.Run("SELECT * FROM clients WHERE client_id = :client_id");
    Table fields{.columns = {"field_name", "field_value"}, .rows = {}};
    for (const QVariantList& row : client.rows) {
        // Each column becomes a row of its own: client_id 7 gives the pair (client_id, 7). An
        // unknown client gives no rows, but the two columns remain.
        for (qsizetype i = 0; i < client.columns.size(); ++i)
            fields.rows.append({client.columns[i], row.value(i).toString()});
    }
    return fields;
}

Table RecordRating(Call& call)
{
    return call.Run(R"(
        INSERT INTO service_ratings
        VALUES (:serial, :function_id, :branch_no, :fund_account, :client_id, :evl_level, :join_serial_no)
        RETURNING rating_serial_no AS serial_no)",
                    {{"serial", call.NextSerialNo()}});
}

} // namespace

void ServeProofs(Counter& counter)
{
    counter.Serve(143013, ClientFieldValues);
    counter.Serve(120127, RecordRating);
    counter.Serve({
        {200008, R"(
            SELECT organ_flag, field_name FROM organ_fields
            WHERE :organ_flag = '' OR organ_flag = :organ_flag ORDER BY rowid)"},
    });
}

} // namespace standin

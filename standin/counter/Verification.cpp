/*
 * Checks client passwords, stores uploaded identity cards and scan records, and answers lookups of
 * rights, branches, risks and images. The three handlers end in the same one-row success answer
 * from Done(), and CheckPassword leaves by a Refusal when the password is wrong. The lookups need
 * no handler and are registered as SQL.
 */
#include "standin/counter/Functions.h"
#include "standin/devices/PasswordEncoding.h"

#include "formats/Gbk.h"

namespace standin {
namespace {

Table Done()
{
    return Table::Of({{"error_no", 0}});
}

Table CheckPassword(Call& call)
{
    const QString stored = call.Value(R"(
        SELECT password FROM client_passwords
        WHERE fund_account = :fund_account AND password_type = :password_type)")
                               .toString();
    // Older system nodes take the password as typed, newer ones as the encoder makes it.
    const QString password = call.Text("password");
    // The encoder is given the GBK bytes of the password; its result is turned back into text for
    // the comparison.
    const QString encoded = QString::fromLatin1(EncodedPassword(ToGbk(password)));
    // Either form is enough, so the request need not say which one it sent. It is refused only
    // when both fail.
    if (!MatchesPassword(stored, password) && !MatchesPassword(stored, encoded))
        throw Refusal{120001, "客户密码错误"};
    return Done();
}

Table UploadCard(Call& call)
{
    // The INSERT names no columns, so the values must stay in the order of the table's columns.
    call.Run(R"(
        INSERT INTO uploaded_cards VALUES (:client_id, :client_name, :client_gender, :id_nation, :id_kind, :id_no,
                                           :id_begindate, :id_enddate, :birthday, :id_address, :issued_depart))");
    return Done();
}

Table RegisterScan(Call& call)
{
    // Here too the position decides which column a value lands in.
    call.Run(R"(
        INSERT INTO scan_records VALUES (:client_id, :image_no, :branch_no, :scanimage_id, :arch_storage_id,
                                         :operator_no))");
    return Done();
}

} // namespace

void ServeVerification(Counter& counter)
{
    // Functions 703034 and 493012 read the same table and differ only in the query column, 1 or 2,
    // so a stored image must carry the right one to be found. These lookups compare with a plain
    // =, so a blank parameter does not widen them.
    counter.Serve({
        {120038, "SELECT operator_rights FROM operator_rights WHERE operator_no = :user_id"},
        {120054, R"(
            SELECT function_id FROM menu_rights
            WHERE operator_no = :user_id AND branch_no = :op_branch_no)"},
        {120150, "SELECT function_id, function_name FROM menu_disabled_functions WHERE menu_id = :menu_id"},
        {110103, "SELECT branch_zone FROM branches WHERE branch_no = :branch_no"},
        {143322, "SELECT agree_type FROM signed_agreement_types WHERE client_id = :client_id"},
        {143943, "SELECT error_id, pass_flag, error_msg FROM suspected_risks WHERE client_id = :client_id"},
        {152304, R"(
            SELECT pass_flag, return_msg FROM prohibited_business
            WHERE client_id = :client_id AND function_no = :function_no)"},
        {703034, "SELECT * FROM client_images WHERE client_id = :client_id AND query = 1"},
        {493012, "SELECT * FROM client_images WHERE client_id = :client_id AND query = 2"},
    });
    counter.Serve(120000, CheckPassword);
    counter.Serve(143053, UploadCard);
    counter.Serve(703067, RegisterScan);
}

} // namespace standin

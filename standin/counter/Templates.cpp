/*
 * Maintains the agreement templates and answers the queries on templates, subsystems and funds.
 * Changes pass through MaintainTemplate, which picks the SQL by action_in and answers with the
 * number of the template concerned. Adding and modifying share one list of columns, so a column
 * added there is written by both. The queries are plain SQL, registered next to the handler.
 */
#include "standin/counter/Functions.h"

namespace standin {
namespace {

constexpr int kNoSuchTemplate = 145083;

// The values that a request sends in action_in; MaintainTemplate refuses any other.
enum Action { kAdd = 1, kModify = 2, kDelete = 3 };

/// The columns that a template request sets, each from the request's field of the same name.
constexpr const char* kSetColumns = R"(
    bull_title = :bull_title, acct_exch_type = :acct_exch_type, prodta_no = :prodta_no,
    active_flag = :active_flag, version = :version, file_path = :file_path, as_name = :as_name,
    agree_type = :agree_type, file_md5 = :file_md5, need_risk_flag = :need_risk_flag, prod_code = :prod_code,
    home_page = :home_page, agree_sub_type = :agree_sub_type,
    update_date = (SELECT init_date FROM sys_args LIMIT 1))";

/// 148200: adds, modifies or deletes one template. A new template is numbered by the business date and a
/// serial number, as 2026122900000042.
Table MaintainTemplate(Call& call)
{
    switch (call.Int("action_in")) {
    case kAdd: {
        // The || joins date and serial as text. Padding to eight digits keeps the numbers equally
        // long, up to serial 99999999.
        const QVariant number =
            call.Value("SELECT (SELECT init_date FROM sys_args LIMIT 1) || printf('%08d', :serial)",
                       {{"serial", call.NextSerialNo()}});
        // The row is first made with its number alone, then filled by the same SET list that
        // modifying uses. The UPDATE finds it by that number, so the order matters.
        call.Run("INSERT INTO agree_models (agree_model_no) VALUES (:number)", {{"number", number}});
        call.Run(QString("UPDATE agree_models SET %1 WHERE agree_model_no = :number").arg(kSetColumns),
                 {{"number", number}});
        return Table::Of({{"agree_model_no", number}});
    }
    case kModify:
        // RETURNING 1 gives a value only if a row was updated. An unknown number thus shows as an
        // invalid result and is refused, where a bare UPDATE would pass silently.
        if (!call.Value(QString("UPDATE agree_models SET %1 WHERE agree_model_no = :agree_model_no "
                                "RETURNING 1")
                            .arg(kSetColumns))
                 .isValid())
            throw Refusal{kNoSuchTemplate, "电子协议模板不存在"};
        return Table::Of({{"agree_model_no", call.Text("agree_model_no")}});
    case kDelete:
        // Deleting tells in the same way whether the template existed, so a second delete of one
        // number is refused.
        if (!call.Value("DELETE FROM agree_models WHERE agree_model_no = :agree_model_no RETURNING 1")
                 .isValid())
            throw Refusal{kNoSuchTemplate, "电子协议模板不存在"};
        return Table::Of({{"agree_model_no", call.Text("agree_model_no")}});
    default:
        throw Refusal{145001, "操作类别错误"};
    }
}

} // namespace

// A blank filter is none. action_in of the query is the asking form's: this counter answers both alike.
void ServeTemplates(Counter& counter)
{
    counter.Serve(148200, MaintainTemplate);
    // Function 160600 renames en_busin_flag to en_other_flag, so its answer has the same columns
    // as that of 113007, though the flag comes from another column. Both return at most
    // request_num rows. 110127 has no blank wildcard: its subsys_id must match exactly.
    counter.Serve({
        {148201, R"(
            SELECT agree_model_no, bull_title, acct_exch_type, prodta_no, active_flag, version, file_path,
                   as_name, agree_type, file_md5, need_risk_flag, prod_code, home_page, agree_sub_type,
                   update_date
            FROM agree_models
            WHERE :agree_model_no IN ('', agree_model_no) AND :acct_exch_type IN ('', acct_exch_type)
              AND :active_flag IN ('', active_flag) AND :agree_type IN ('', agree_type)
              AND :prodta_no IN ('', prodta_no) AND :prod_code IN ('', prod_code)
              AND :agree_sub_type IN ('', agree_sub_type)
            ORDER BY rowid)"},
        {110127, "SELECT subsys_id, subsys_name FROM subsystems WHERE subsys_id = :subsys_id"},
        {113007, R"(
            SELECT fund_company, fund_code, codesimple_name, en_other_flag FROM company_funds
            WHERE :fund_company IN ('', fund_company) ORDER BY rowid LIMIT :request_num)"},
        {160600, R"(
            SELECT fund_company, fund_code, codesimple_name, en_busin_flag AS en_other_flag FROM company_funds
            WHERE :fund_company IN ('', fund_company) ORDER BY rowid LIMIT :request_num)"},
    });
}

} // namespace standin

/*
 * Signs, corrects, cancels and lists the electronic agreements of fund accounts. The functions
 * that write check the request first and throw a Refusal when it does not hold, then change the
 * agreements table, and last add a journal line whose returned row is the answer. The counter runs
 * each request in one transaction, so an agreement and its journal line are kept or dropped
 * together.
 */
#include "standin/counter/Functions.h"

namespace standin {
namespace {

constexpr int kNoSuchAccount = 144001;
constexpr int kNoSuchTemplate = 145083;
constexpr int kNoSuchAgreement = 145090;

constexpr int kDefaultPage = 100;

// What the journal records of each operation.
enum BusinessFlag { kSigned = 1507, kCorrected = 1508, kCancelled = 1509 };

/// The query of one operation by its serial number, for its proof.
constexpr int kByJournal = 1;

/// Writes the operation into the journal and answers with its serial number.
Table Journal(Call& call, int serial, BusinessFlag flag, const QString& agreementId, const QString& remark)
{
    // Operator, branch, station and entrust way are fields of the request. init_date is the
    // counter's business date, while the strftime values come from the machine's clock. sys_args
    // must hold a row, since the SELECT inserts nothing without one.
    return call.Run(R"(
        INSERT INTO agreement_journal
        SELECT :serial, init_date, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER),
               CAST(strftime('%H%M%S', 'now', 'localtime') AS INTEGER), :op_branch_no, :operator_no,
               :op_station, :op_entrust_way, :flag, :agreement, :remark
        FROM sys_args LIMIT 1
        RETURNING serial_no, init_date, agreement_id, op_remark)",
                    {{"serial", serial}, {"flag", flag}, {"agreement", agreementId}, {"remark", remark}});
}

/// 148202: a signed agreement for a fund account of the client, from an active template.
Table SignAgreement(Call& call)
{
    // Looking up the account together with client_id refuses another client's account just like an
    // unknown one. The branch stored with the agreement is the account's, not the operator's.
    const QVariant branch =
        call.Value("SELECT branch_no FROM fund_accounts WHERE fund_account = :fund_account AND "
                   "client_id = :client_id");
    if (!branch.isValid())
        throw Refusal{kNoSuchAccount, "该客户没有此资产账号"};
    if (!call.Value("SELECT 1 FROM agree_models WHERE agree_model_no = :agree_model_no AND active_flag = '1'")
             .isValid())
        throw Refusal{kNoSuchTemplate, "电子协议模板不存在或未启用"};

    // Drawn after both checks, the number serves the agreement's id and its journal line alike.
    // Serial 42 becomes 00000042 behind init_date; printf pads a number but does not cut a longer
    // one.
    const int serial = call.NextSerialNo();
    const QString agreementId =
        call.Value("SELECT init_date || printf('%08d', :serial) FROM sys_args LIMIT 1", {{"serial", serial}})
            .toString();
    // sign_status '0' is what RequireSigned looks for later. A field missing from the request is
    // stored as empty text, not as NULL.
    call.Run(R"(
        INSERT INTO agreements
            (agreement_id, client_id, fund_account, sdc_account, acct_exch_type, prodta_no, prod_code,
             agree_model_no, agree_type, agree_sub_type, trans_account, agency_no, remark, sub_risk_flag,
             risk_level, csfc_begin_date, csfc_end_date, sign_status, sign_date, init_date, branch_no)
        SELECT :agreement, :client_id, :fund_account, :sdc_account, :acct_exch_type, :prodta_no, :prod_code,
               :agree_model_no, :agree_type, :agree_sub_type, :trans_account, :agency_no, :remark,
               :sub_risk_flag, :risk_level, :csfc_begin_date, :csfc_end_date, '0', init_date, init_date, :branch
        FROM sys_args LIMIT 1)",
             {{"agreement", agreementId}, {"branch", branch}});
    return Journal(call, serial, kSigned, agreementId, "电子协议" + agreementId + "签署");
}

/// The signed agreement that a correction or cancellation names; a cancelled one is none.
void RequireSigned(const Call& call)
{
    // A blank sdc_account in the request accepts whichever one the agreement has; the other three
    // fields must match.
    if (!call.Value(R"(
            SELECT 1 FROM agreements
            WHERE agreement_id = :agreement_id AND client_id = :client_id AND fund_account = :fund_account
              AND :sdc_account IN ('', sdc_account) AND sign_status = '0')")
             .isValid())
        throw Refusal{kNoSuchAgreement, "电子协议不存在或已取消"};
}

/// 148204: new validity dates, risk and remark for a signed agreement.
Table CorrectAgreement(Call& call)
{
    RequireSigned(call);
    // RequireSigned has already tied the agreement to the client and the account, so the id alone
    // is enough here. All five columns are overwritten: a field left out of the request empties
    // its column.
    call.Run(R"(
        UPDATE agreements SET csfc_begin_date = :csfc_begin_date, csfc_end_date = :csfc_end_date,
                              risk_level = :risk_level, sub_risk_flag = :sub_risk_flag, remark = :remark
        WHERE agreement_id = :agreement_id)");
    const QString agreementId = call.Text("agreement_id");
    return Journal(call, call.NextSerialNo(), kCorrected, agreementId, "电子协议" + agreementId + "补签");
}

/// 148205
Table CancelAgreement(Call& call)
{
    RequireSigned(call);
    // The row stays, so the query by serial number can still join it. With status '1', a second
    // cancellation or a later correction is refused.
    call.Run("UPDATE agreements SET sign_status = '1', remark = :remark WHERE agreement_id = :agreement_id");
    const QString agreementId = call.Text("agreement_id");
    return Journal(call, call.NextSerialNo(), kCancelled, agreementId, "电子协议" + agreementId + "取消");
}

/// 148203: a page of agreements after position_str, which is the rowid of the last one read; or, with
/// action_in 1, the operation of a serial number with its agreement.
Table QueryAgreements(Call& call)
{
    if (call.Int("action_in") == kByJournal) {
        // The date is passed through Int because a missing field would be bound as empty text,
        // which does not equal the 0 that accepts every date.
        return call.Run(R"(
            SELECT j.*, a.client_id, a.fund_account, a.sdc_account, a.acct_exch_type, a.prodta_no, a.prod_code,
                   a.agree_model_no, a.agree_type, a.agree_sub_type, a.trans_account, a.agency_no, a.remark,
                   a.sub_risk_flag, a.risk_level, a.csfc_begin_date, a.csfc_end_date, a.sign_status,
                   a.sign_date, a.branch_no, CAST(a.rowid AS TEXT) AS position_str
            FROM agreement_journal j JOIN agreements a USING (agreement_id)
            WHERE j.serial_no = :serial_no AND :date IN (0, j.init_date))",
                        {{"date", call.Int("init_date")}});
    }

    const int page = call.Int("request_num");
    // A blank position becomes 0 and starts at the first row; a page size of 0 or less becomes
    // 100. Both ends of the date range are included, and 0 leaves an end open. The commas around
    // the branch list keep matches whole: "1,12" is searched as ",1,12,", where branch 2 looks for
    // ",2," and is not found.
    return call.Run(R"(
        SELECT init_date, branch_no, sign_date, risk_level, csfc_begin_date, csfc_end_date, agreement_id,
               client_id, fund_account, sdc_account, agree_model_no, acct_exch_type, prodta_no, prod_code,
               agree_sub_type, trans_account, agency_no, remark, agree_type, sign_status, sub_risk_flag,
               CAST(rowid AS TEXT) AS position_str
        FROM agreements
        WHERE rowid > :after AND :agreement_id IN ('', agreement_id) AND :client_id IN ('', client_id)
          AND :fund_account IN ('', fund_account) AND :sdc_account IN ('', sdc_account)
          AND :agree_model_no IN ('', agree_model_no) AND :acct_exch_type IN ('', acct_exch_type)
          AND :agree_type IN ('', agree_type) AND :sign_status IN ('', sign_status)
          AND (:from = 0 OR sign_date >= :from) AND (:to = 0 OR sign_date <= :to)
          AND (:en_branch_no = '' OR ',' || :en_branch_no || ',' LIKE '%,' || branch_no || ',%')
        ORDER BY rowid LIMIT :page)",
                    {{"after", call.Text("position_str").toInt()},
                     {"from", call.Int("begin_date")},
                     {"to", call.Int("end_date")},
                     {"page", page > 0 ? page : kDefaultPage}});
}

} // namespace

void ServeAgreements(Counter& counter)
{
    counter.Serve(148202, SignAgreement);
    counter.Serve(148203, QueryAgreements);
    counter.Serve(148204, CorrectAgreement);
    counter.Serve(148205, CancelAgreement);
    // No refusal is given for this query, so an account without a rating gets an answer with no
    // rows.
    counter.Serve({
        {151017, "SELECT fund_account, risk_level, risk_enddate FROM fund_risk_ratings WHERE fund_account = "
                 ":fund_account"},
    });
}

} // namespace standin

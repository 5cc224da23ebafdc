/*
 * Asks the counter for its system arguments with request 110002 and holds the answer in two
 * places. The record is emptied and refilled by each load, while the business date is stored apart
 * and outlives a later failed load. GetInitDate therefore costs a request only while that date is
 * still 0.
 */
#include "data/ClsSysarg.h"

#include "counter/CounterSession.h"

namespace {

using namespace field;
constexpr FieldDef kSysArgHeader[] = {kOpBranchNo,           Str("operator_no", 32), Str("op_password", 32),
                                      Str("op_station", 32), kOpEntrustWay,          kFunctionId};

// The counter's texts are cut to what the record has always held.
constexpr RecordField<TSysArgInfo> kSysArgFields[] = {
    RECORD_FIELD(TSysArgInfo, branch_no),
    RECORD_FIELD(TSysArgInfo, company_no),
    RECORD_FIELD(TSysArgInfo, company_name, .width = 64),
    RECORD_FIELD(TSysArgInfo, branch_name, .width = 32),
    RECORD_FIELD(TSysArgInfo, init_date),
    RECORD_FIELD(TSysArgInfo, system_name, .width = 64),
    RECORD_FIELD(TSysArgInfo, sys_status),
    RECORD_FIELD(TSysArgInfo, user_id, .width = 30),
    RECORD_FIELD(TSysArgInfo, counter_type),
};

} // namespace

TSysArg::TSysArg(TCounterSession& session) : session_(session) {}

const TSysArgInfo& TSysArg::Load()
{
    info_ = {};
    if (Request(session_, 110002, kSysArgHeader).Send({.showError = true}) != 0)
        return info_;

    const AnswerRows answer = session_.Answer();
    if (!answer.IsEmpty()) {
        ReadInto(info_, answer.First(), kSysArgFields);
        // Reached only when a row was read, so a failed request or an empty answer leaves the
        // earlier date standing.
        initDate_ = info_.init_date;
    }
    return info_;
}

int TSysArg::GetInitDate()
{
    if (initDate_ == 0)
        Load();
    return initDate_;
}

#pragma once

#include <QString>

class TCounterSession;

/// The counter's system arguments. All zero until a load succeeds.
struct TSysArgInfo {
    int branch_no = 0;
    int company_no = 0;
    QString company_name;
    QString user_id;
    QString branch_name;
    int init_date = 0; ///< the business date
    char sys_status = '\0';
    QString system_name;
    char counter_type = '\0';
};

/// Reads the system arguments and keeps the business date once it is known.
class TSysArg {
public:
    explicit TSysArg(TCounterSession& session);

    /// Asks the counter again. After a failure the record is all zero.
    const TSysArgInfo& Load();
    /// 0 while the counter cannot say; then the next call asks again.
    int GetInitDate();

private:
    TCounterSession& session_;
    TSysArgInfo info_;
    int initDate_ = 0;
};

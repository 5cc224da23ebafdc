#pragma once

#include "counter/ListServices.h"

class TAutoPrt;
struct TRCommonInfo;

/// What every proof of an operation prints of the operation and its client; each proof's own data follows
/// it. A field that a proof does not learn stays 0 or empty and prints so.
struct TProofHeader {
    int local_date = 0; ///< when the variables were filled, YYYYMMDD
    int local_time = 0; ///< HHMMSS
    int init_date = 0;
    int serial_no = 0;
    int curr_date = 0; ///< of the operation, from the counter
    int curr_time = 0;
    int op_branch_no = 0;
    QString operator_no;
    QString op_station;
    QString op_entrust_way;
    int business_flag = 0;
    int branch_no = 0;
    QString branch_name;
    QString client_id;
    QString client_name;
    QString fund_account;
    char id_kind = '\0';
    QString id_no;
    char client_status = '\0'; ///< nothing fills it
};

/// "YYYY/MM/DD" with the system's date separator; empty for 0.
QString ProofDate(int date);
/// "HH:MM:SS" of an HHMMSS number.
QString ProofTime(int time);

/// Stamps the header with the operator and the moment, empties the voucher variables and sets the dates and
/// times: those of the operation where the counter gave them, else those of now.
void BeginProofVariables(TAutoPrt& engine, const TRCommonInfo& context, TProofHeader& header);
/// Sets the variables of the operation and its client. The branch's name is looked up and kept in the header
/// too.
void SetOperationVariables(TAutoPrt& engine, const TDictionaryService& dictionary, TProofHeader& header);

#pragma once

#include "tools/ClsSafeList.h"

#include <QString>

#include <vector>

class TCounterSession;

/// An open-fund account of a client at a fund company, 151008.
struct TOFSTOCKHOLDER {
    QString fund_company;
    QString stock_account;
    QString trans_account;
    int branch_no = 0;
    QString fund_account;
    QString client_id;
    char main_flag = '\0';
    QString money_type;
    int of_bfare_kind = 0;
    int of_ffare_kind = 0;
    char benefit_type = '\0';
    QString holder_rights;
    char holder_status = '\0';
    char register_flag = '\0';
    char id_kind = '\0';
    QString id_no;
    char auto_buy = '\0';
    char multiacco_flag = '\0';
    QString secret_no;
    QString ta_no;
    int flend_date = 0;
    int open_date = 0;
    QString shstock_account;
    QString szstock_account;
    char client_type = '\0';
    QString agency_no;
    QString city_no;
    QString net_no;
    QString verify_flag;
    QString corporate_name;
    char corporate_idkind = '\0';
    QString corporate_idno;
    QString contact;
    char contract_id_kind = '\0';
    QString contract_idno;
    QString zipcode;
    QString phonecode;
    QString fax;
    QString address;
    char statement_flag = '\0';
    QString warrant_id;
    QString clearagen_code;
    char deli_flag = '\0';
    char mail_way = '\0';
    QString remark;
    QString en_allow_flag;
    QString position_str;
    int of_risk_level = 0; ///< 0 when the counter's value is no number
};

/// A client's open-fund accounts at one fund company, of which one is the account to work with.
class TStkAccount {
public:
    explicit TStkAccount(TCounterSession& session) : session_(session) {}

    /// False, with no rows and an empty chosen account, when the request failed or found nothing.
    bool Load(const QString& fundAccount, const QString& fundCompany, const QString& stockAccount);

    const std::vector<TOFSTOCKHOLDER>& Rows() const { return rows_; }
    /// Empty while no account qualifies.
    const TOFSTOCKHOLDER& Chosen() const { return chosen_; }

private:
    TCounterSession& session_;
    std::vector<TOFSTOCKHOLDER> rows_;
    TOFSTOCKHOLDER chosen_;
};

/// A securities holder account, 150050. Each text holds at most its width in GBK bytes, cut between
/// characters.
struct TStkAccountRec {
    int branch_no = 0;
    QString stock_account;  ///< 15
    QString report_account; ///< 15
    char exchange_type = '\0';
    QString internal_account; ///< 15
    QString fund_account;     ///< 18
    char main_flag = '\0';
    int ordinal = 0;
    char id_kind = '\0';
    char asset_prop = '\0';
    QString id_no;       ///< 32
    QString holder_name; ///< 60
    char holder_kind = '\0';
    char holder_level = '\0';
    char report_level = '\0';
    char holder_status = '\0';
    QString holder_rights;      ///< 64
    QString holder_restriction; ///< 64
    char regflag = '\0';
    QString seat_no; ///< 8
    char bondreg = '\0';
    int open_date = 0;
    QString position_str;  ///< 120
    QString full_name;     ///< 120
    QString acode_account; ///< 20
};

using TStkAccoList = TSafeList<TStkAccountRec>;

/// A client's securities holder accounts of one exchange type.
class TStkHolder {
public:
    explicit TStkHolder(TCounterSession& session) : session_(session) {}

    /// Replaces the accounts; false, and none, when the request failed.
    bool Query(const QString& fundAccount, char exchangeType, const QString& stockAccount, char mainFlag,
               const QString& stockCode, int queryFlag);

    /// Valid until the next query.
    const TStkAccoList& Accounts() const { return accounts_; }

private:
    TCounterSession& session_;
    TStkAccoList accounts_;
};

#pragma once

#include "tools/ClsSafeList.h"

#include <QString>

class TCounterSession;

/// A securities wealth-management account: how a client holds the products of a TA.
struct TSecumAccount {
    char prodholder_status = '\0';
    char prodholder_kind = '\0';
    char dividend_way = '\0';
    char regflag = '\0';
    char id_kind = '\0';
    int branch_no = 0;
    int open_date = 0;
    int export_date = 0;
    QString id_no;
    QString remark;
    QString seat_no;
    QString trans_account;
    QString fund_account;
    QString prodta_no;
    QString position_str;
    QString secum_account;
    QString client_id;
    QString secumclient_rights;
    QString address;
    QString pay_account;
    char pay_kind = '\0';
    QString bank_no;
    char statement_flag = '\0';
    char mail_way = '\0';
    QString contact_name;
    char contact_id_kind = '\0';
    QString contact_id_no;
    QString prodholder_restriction;
};

/// Which accounts to load. A blank is no filter.
struct TSecumAccountQuery {
    QString client_id;
    QString fund_account;
    QString prodta_no;
    QString secum_account = " ";
    int action = 2;
    QString prodholder_kind = " ";
    QString pay_account = " ";
    QString pay_kind = " ";
    QString bank_no = " ";
};

/// A client's securities wealth-management accounts, 159400. An account is valid until the next load.
class TSecumAccountList : public TSafeList<TSecumAccount> {
public:
    explicit TSecumAccountList(TCounterSession& session) : session_(session) {}

    /// Replaces the accounts; false, and none, when the request failed.
    bool Load(const TSecumAccountQuery& query);
    /// Raises for an index outside the list.
    TSecumAccount& GetAccount(int index) const { return At(index); }

private:
    TCounterSession& session_;
};

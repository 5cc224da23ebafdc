#pragma once

#include "data/ClsSysConfig.h"

class IPopupMsg;
class TClientContext;
class TCounterSession;
class TZq08IDEdit;

/// The details of one fund account. Characters are 0 where the counter sent nothing.
struct TFundAccountInfo {
    int branch_no = 0;
    QString client_id;
    QString fund_account;
    QString fund_card;
    char main_flag = '\0';
    int risk_level = 0;
    int risk_enddate = 0;
    int client_group = 0;
    int room_code = 0;
    char asset_prop = '\0';
    QString fare_kind_str;
    int discount_model = 0;
    QString en_entrust_way;
    QString client_rights;
    QString restriction;
    char profit_flag = '\0';
    int open_date = 0;
    int cancel_date = 0;
    char fundacct_status = '\0';
    int organ_audit_date = 0;
    char product_flag = '\0';
    QString remark;
    int company_no = 0;
    QString en_ext_rights;
    int finstat_settle_id = 0;
    QString cost_center;
};

/// Finds the client and fund account that the operator named, makes them the current client, and loads the
/// account's details.
class TFund {
public:
    TFund(TCounterSession& session, TClientContext& client);

    /// What the operator typed, in the ID edit's input way and exchange. On failure the current client is
    /// cleared, and what this object holds stays as it was.
    bool QueryByInput(char way, const QString& exchange, const QString& bankNo, const QString& content,
                      bool showError);
    /// Fills the details. On failure they stay as they were.
    bool LoadFundAccount(const QString& fundAccount, bool showError);
    /// Hands the client's fund accounts to the edit; true when there was at least one.
    bool FillSubAccounts(TZq08IDEdit& edit, const QString& clientId);

    /// Of the last successful lookup.
    const QString& FundAccount() const { return fundAccount_; }
    /// Of the last successful lookup; "40" is the newer counter, which knows clients by another function.
    const QString& SysnodeVersion() const { return sysnodeVersion_; }
    const TFundAccountInfo& Info() const { return info_; }

private:
    void ClearClient();
    void ShowNotices(IPopupMsg& popups);

    TCounterSession& session_;
    TClientContext& client_;
    TSysConfigList config_;
    QString fundAccount_;
    QString sysnodeVersion_;
    TFundAccountInfo info_;
};

#pragma once

#include "data/ClsSysConfig.h"

class TClientContext;
class TCounterSession;

/// An institution client's details, each field named as the counter names it. Dates are YYYYMMDD.
struct TOrganInfo {
    QString client_id;
    int branch_no = 0;
    QString organ_code;
    int organ_audit_date = 0;
    int business_audit_date = 0;
    int organ_code_begindate = 0;
    int organ_code_enddate = 0;
    QString tax_register;
    QString business_licence;
    QString company_kind;
    QString work_range;
    double register_fund = 0;
    QString register_money_type;
    QString home_page;
    QString id_address;
    QString address;
    QString zipcode;
    QString fax;
    QString e_mail;
    char statement_flag = '\0';
    QString account_data;
    QString risk_info;
    QString msn_id;
    QString skype_id;
    QString developer;
    QString develop_source;
    char cost_place = '\0';
    QString instrepr_name;
    char instrepr_id_kind = '\0';
    QString instrepr_id_no;
    int instrepr_id_begindate = 0;
    int instrepr_id_enddate = 0;
    QString instrepr_tel;
    QString contact_name;
    char contact_id_kind = '\0';
    QString contact_id_no;
    int contact_id_begindate = 0;
    int contact_id_enddate = 0;
    QString contact_tel;
    QString contact_mobile;
    QString relation_name;
    char relation_id_kind = '\0';
    QString relation_id_no;
    int relation_id_begindate = 0;
    int relation_id_enddate = 0;
    QString relation_tel;
    QString control_holder;
    char control_id_kind = '\0';
    QString control_id_no;
    int control_id_begindate = 0;
    int control_id_enddate = 0;
    QString duty_name;
    char duty_id_kind = '\0';
    QString duty_id_no;
    int duty_id_begindate = 0;
    int duty_id_enddate = 0;
    QString duty_tel;
    QString work_status_name;
    int tax_registe_begindate = 0;
    int tax_registe_enddate = 0;
    char prove_id_kind = '\0';
    QString prove_id_no;
    int prove_id_begindate = 0;
    int prove_id_enddate = 0;
    int business_licence_begindate = 0;
    int business_licence_enddate = 0;
    QString industry_type;
    QString industry_range;
    QString issued_depart;
    QString en_contact_type;
    char contact_freq = '\0';
    QString market_code;
    QString regtax_register;
    int regtax_registe_begindate = 0;
    int regtax_registe_enddate = 0;
    QString remark;
    QString city_no;
    char state_owned_prop = '\0';
    char market_prop = '\0';
    char register_fund_prop = '\0';
    QString market_place;
    QString mobile_tel;
    QString office_tel;
    QString benefit_person;
    QString country_residency;
    QString instrepr_address;
    QString instrepr_e_mail;
    QString instrepr_zipcode;
    QString consigner_tel;
    QString consigner_address;
    QString consigner_e_mail;
    QString consigner_zipcode;
    int establishment_date = 0;
    char instrepr_organ_flag = '\0';
    char contact_organ_flag = '\0';
    QString contact_e_mail;
    double paid_capital = 0;
    QString organ_name_english;
    QString corporate_card_issuer;
};

/// A client as the counter knows it. Which fields a load fills depends on the counter's version; the others
/// keep what an earlier load left. Dates are YYYYMMDD; characters are 0 where the counter sent nothing.
struct TClientRecord {
    QString client_id;
    int branch_no = 0;
    int dev_branch_no = 0;
    QString client_card;
    QString client_name;
    QString full_name;
    QString fund_account;
    int corp_client_group = 0;
    int corp_risk_level = 0;
    int corp_begin_date = 0;
    int corp_end_date = 0;
    char asset_level = '\0';
    char client_gender = '\0';
    QString nationality;
    char organ_flag = '\0'; ///< '0' for a person
    char id_kind = '\0';
    QString id_no;
    int id_begindate = 0;
    int id_enddate = 0;
    int open_date = 0;
    int cancel_date = 0;
    /// client_status, except that 'F' counts as '0' where the client's branch so configures. Business is
    /// done only for '0'.
    char effective_status = '\0';
    char client_status = '\0';
    int confirm_date = 0;
    int aml_risk_level = 0;

    // Copies of the institution details.
    QString id_address;
    QString address;
    QString zipcode;
    QString relation_tel;
    QString mobile_tel;
    QString office_tel;
    QString e_mail;
    QString fax;
    char statement_flag = '\0';
    QString account_data;
    QString risk_info;
    QString msn_id;
    QString skype_id;
    QString developer;
    QString develop_source;
    char cost_place = '\0';
    QString industry_type;
    QString industry_range;
    QString issued_depart;
    char fundacct_status = '\0';
    QString en_contact_type;
    char contact_freq = '\0';
    QString contact_tel;
    QString contact_mobile;
    QString benefit_person;
    QString remark;
    char state_owned_prop = '\0';
    char market_prop = '\0';
    char register_fund_prop = '\0';
    QString country_residency;
};

/// Loads a client and makes it the current client.
class TClientInfo : public TClientRecord {
public:
    TClientInfo(TCounterSession& session, TClientContext& client);

    /// The counter finds the client by the fund account when the client id is empty. `checkLongInfo` makes
    /// the long-term information check decide the result; `followUp` runs the risk rating check and the
    /// confirmation message, which decide nothing.
    bool LoadClientInfo(const QString& fundAccount, const QString& clientId, bool showError,
                        bool checkLongInfo, bool followUp);
    /// False for a person, and when the counter cannot say; the details then stay as they were.
    bool LoadOrganInfo(const QString& fundAccount, const QString& clientId, bool showError);
    /// LoadOrganInfo, then ApplyOrganInfo.
    bool LoadOrganDetails(const QString& fundAccount, const QString& clientId, bool showError);
    /// Copies the institution's contact and classification fields into the client's fields of the same names.
    void ApplyOrganInfo();

    const TOrganInfo& OrganInfo() const { return organ_; }

private:
    void FollowUp(bool newerCounter);

    TCounterSession& session_;
    TClientContext& client_;
    TOrganInfo organ_;
    TSysConfigList config_;
};

#pragma once

#include "tools/ClsSafeList.h"

#include <QString>

#include <vector>

class TCounterSession;
class TZq08ComboBox;

/// A fund company, 113003.
struct TExcharg1 {
    QString fund_company; ///< trimmed
    QString company_name;
    QString companysimple_name;
    QString agency_no; ///< at most 9 bytes
    int account_len = 0;
    int init_date = 0;
    char dividend_flag = '\0';
    char exchange_status = '\0';
    char subscribe_type = '\0';
    QString ofexcharg_flag;
    QString address;
    QString phone;
    QString en_settle_flag;
};

/// The TA code of a fund company, 113054; all trimmed.
struct TfundCompanyInfo {
    QString fund_company;
    QString company_name;
    QString ta_code;
};

/// One row of the open-fund configuration, 113076.
struct TOfstkConfig {
    QString fund_company;
    QString fund_code;
    char fund_status = '\0';
    QString en_allow_busin;
};

using TOfstkConfigList = TSafeList<TOfstkConfig>;

/// The fund companies that the counter knows, with their TA codes and the open-fund configuration. A failed
/// load keeps what was loaded before; the send path has shown why.
class TExchArgOf {
public:
    /// Loads the companies and their TA codes, and the open-fund configuration unless told to skip it.
    TExchArgOf(TCounterSession& session, bool skipConfig);

    void LoadFundCompanies();
    void LoadCompanyTaCodes();
    void LoadOfstkConfig();

    const std::vector<TExcharg1>& Companies() const { return companies_; }
    const std::vector<TfundCompanyInfo>& CompanyTaCodes() const { return taCodes_; }
    const TOfstkConfigList& OfstkConfig() const { return config_; }

    /// Null for a company that is not loaded. Blanks around the code do not count.
    const TExcharg1* GetFundCompany(const QString& code) const;
    /// From the TA codes, blanks around the code aside; the code as passed when they lack it.
    QString GetCompanyName(const QString& code) const;
    /// From the companies, for exactly this code; empty when they lack it.
    QString FindCompanyName(const QString& code) const;

    /// Appends "fund_company|company_name" for every company that has a code.
    void FillCompanies(TZq08ComboBox& items) const;
    /// Replaces the items with the client's fund companies, one for each account, 151008. A blank holder
    /// status takes accounts of any status. A failed request leaves the items as they were.
    void FillClientCompanies(TZq08ComboBox& items, const QString& fundAccount, const QString& idNo,
                             char idKind, char holderStatus);

private:
    TCounterSession& session_;
    std::vector<TExcharg1> companies_;
    std::vector<TfundCompanyInfo> taCodes_;
    TOfstkConfigList config_;
};

#pragma once

#include <QString>

class TCounterSession;

/// Reads the counter's numbered system configuration, one value per request: nothing is kept between calls.
///
/// Branch 0 stands for the operator's branch. A getter gives false when the request failed or no row applied,
/// and then leaves the value as the caller passed it, so that the caller's default stands.
class TSysConfigList {
public:
    /// Whether the request carries company_type. The long-term information check asks without it.
    enum class CompanyTypeField { Sent, Omitted };

    explicit TSysConfigList(TCounterSession& session, CompanyTypeField companyType = CompanyTypeField::Sent);

    bool GetCharConfig(int configNo, char& value, int branchNo = 0, char companyType = '0');
    bool GetIntConfig(int configNo, int& value, int branchNo = 0, char companyType = '0');
    bool GetStrConfig(int configNo, QString& value, int branchNo = 0, char companyType = '0');

    /// Configuration 1129 of the operator's branch: the length to which a short fund account is padded; 0
    /// when it is missing.
    int GetAccountPadLength();

private:
    template <class Value>
    bool GetConfig(int configNo, Value& value, int branchNo, char companyType);

    TCounterSession& session_;
    const CompanyTypeField companyType_;
};

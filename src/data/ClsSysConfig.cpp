/*
 * Reads single configuration values from the counter, as a character, a number or a text. The
 * public getters share one template, in which the type of the caller's variable selects the column
 * to read. Nothing is cached, so each call sends a request and replaces the session's answer.
 */
#include "data/ClsSysConfig.h"

#include "counter/CounterSession.h"

namespace {

constexpr int kAccountPadLength = 1129;

using namespace field;
constexpr FieldDef kConfigHeader[] = {kOpBranchNo,  kOperatorNo,   kOpPassword10,
                                      kOpStation64, kOpEntrustWay, kFunctionId};

// GetConfig picks among these overloads by the type of value; a further type needs its own
// overload.
void ReadConfig(const Row& row, char& value)
{
    value = row.Char("char_config");
}

void ReadConfig(const Row& row, int& value)
{
    value = row.Int("int_config");
}

void ReadConfig(const Row& row, QString& value)
{
    value = row.Text("str_config");
}

} // namespace

TSysConfigList::TSysConfigList(TCounterSession& session, CompanyTypeField companyType)
    : session_(session), companyType_(companyType)
{}

bool TSysConfigList::GetCharConfig(int configNo, char& value, int branchNo, char companyType)
{
    return GetConfig(configNo, value, branchNo, companyType);
}

bool TSysConfigList::GetIntConfig(int configNo, int& value, int branchNo, char companyType)
{
    return GetConfig(configNo, value, branchNo, companyType);
}

bool TSysConfigList::GetStrConfig(int configNo, QString& value, int branchNo, char companyType)
{
    return GetConfig(configNo, value, branchNo, companyType);
}

int TSysConfigList::GetAccountPadLength()
{
    // Stays 0 when the setting is missing or the request fails.
    int length = 0;
    GetIntConfig(kAccountPadLength, length);
    return length;
}

template <class Value>
bool TSysConfigList::GetConfig(int configNo, Value& value, int branchNo, char companyType)
{
    // Replaced before sending, because the rows are compared with it below: with 0 passed and
    // session branch 12, rows of branch 12 match.
    if (branchNo == 0)
        branchNo = session_.CommonInfo().BranchNo;

    Request request(session_, 110006, kConfigHeader);
    request.Int("branch_no", branchNo).Int("config_no", configNo);
    // Otherwise the companyType argument has no effect.
    if (companyType_ == CompanyTypeField::Sent)
        request.Char("company_type", companyType);
    if (request.Send({.showError = true}) != 0)
        return false;

    // A single row is the value whatever its branch; among several, the last one of the branch wins.
    const AnswerRows answer = session_.Answer();
    if (answer.Count() == 1) {
        ReadConfig(answer.First(), value);
        return true;
    }
    // For branch 12, rows of branches 12, 8 and 12 give the third row's value. With no match,
    // value keeps what the caller put there.
    bool found = false;
    for (const Row& row : answer) {
        if (row.Int("branch_no") == branchNo) {
            ReadConfig(row, value);
            found = true;
        }
    }
    return found;
}

#pragma once

#include "counter/ListServices.h"

/// The operator context of a form: who is logged in, and which client the form works for.
struct TRCommonInfo {
    int BranchNo = 0;
    int MenuID = 0;
    char LoginType = '\0';
    QString OperCode;
    QString OperName;
    QString Password;
    QString Mac;
    char OperatorKind = '\0';
    char ClientInput = '\0';
    int MainBranchNo = 0;
    QString MainBranchName;
    int ClientBranchNo = 0;
    TDictionaryService Dictionary;
    TBusinessListService BusinessList;
    TBranchListService BranchList;
    TFunctionsService Functions;
    QString FundAccount;
    QString ClientId;
    QString AppDir; ///< the host folder, with a final separator
    int SysID = 0;
    int ClientSysNode = 0;
    int OperNodeID = 0;
    char ClientAssetProp = '\0';

    /// The client's branch, or the operator's while there is no client.
    int BusinessBranchNo() const { return ClientBranchNo != 0 ? ClientBranchNo : BranchNo; }

    bool operator==(const TRCommonInfo&) const = default;
};

inline void CopyCommonInfo(TRCommonInfo& dest, const TRCommonInfo& source)
{
    dest = source;
}

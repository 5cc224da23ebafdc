#pragma once

#include <QString>

class TBusiForm;
class TFund;
class TZq08IDEdit;

/// What AskClientPassword found.
struct TPasswordCheckResult {
    int MenuId = 0;
    char PasswordKind = ' ';
    QString Password;      ///< at most 11 characters; empty when none
    char CheckState = '1'; ///< '0' verified, '1' not verified, '2' no password required
    char NoPasswordChoice = '1';
    bool Cancelled = false;

    /// Whether the operation may go on.
    bool Passed() const { return CheckState != '1' || NoPasswordChoice == '0'; }
};

// The gate that every agreement operation passes before its request goes out. Each stage reports its own
// refusal and answers false; only true lets the operation go on.
//
// Who must prove what:
// - a client of the operator's own branch, or of a listed branch where the function needs no cross-branch
//   handling, another zone or the operator's menu rights allow it: nothing beyond the client password;
// - any other client, where the branch, the operator and the menu allow cross-branch business at all: the
//   identity, in the dialog, by password, identity card (an individual with an identity card) or document
//   number (an institution), and a photo, archived or taken then, unless the station waives it for the kind;
// - where configuration 1403 forces it, an individual proves by card and password together.
// The proof counts only when the operator ends the dialog with OK.

bool CheckClientBusiness(TBusiForm& form, TZq08IDEdit* idEdit, int functionNo, TFund* fund,
                         const QString& fundAccountText, int clientBranch);

bool CheckImageOcx(TBusiForm& form);
bool CheckSuspectedRiskList(TBusiForm& form, int functionNo, TFund* fund, const QString& fundAccountText);
bool CheckCrossBranchClient(TBusiForm& form, TZq08IDEdit* idEdit, int functionNo, TFund* fund,
                            const QString& fundAccountText, int clientBranch);
bool CheckProhibitedBusiness(TBusiForm& form, int functionNo, TFund* fund, const QString& fundAccountText,
                             const QString& checkFieldName, const QString& checkFieldValue);

/// For the ID edit in its ID-number way: files the card it read for the client, and loads the account.
bool CheckIdCardEntry(TBusiForm& form, TZq08IDEdit& idEdit, TFund& fund);
bool UploadIdCardInfo(TBusiForm& form, TZq08IDEdit& idEdit, const QString& clientNumber);

void AskClientPassword(TBusiForm& form, int functionNo, const QString& clientNumber,
                       const QString& fundAccountText, int branch, const QString& promptText,
                       TPasswordCheckResult& result);

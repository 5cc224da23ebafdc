#pragma once

#include <QString>

/// What the gate and the identity dialog know of the verification under way, shared by all forms of the
/// module for as long as it is loaded.
struct TVerificationState {
    QString VerifyClientId;
    QString VerifyFundAccount;
    char PasswordKind = '\0';    ///< of the function: '0' none, '1' fund, '2' trade, '3' query
    int ResultMenuId = 0;        ///< menu of the last cross-branch check
    char VerifiedKind = ' ';     ///< the kind that the cross-branch dialog verified; blank when none
    QString VerifiedPassword;    ///< at most kMaxPasswordLength characters
    char CheckState = '1';       ///< '0' verified, '1' not verified, '2' no password required
    char NoPasswordChoice = '1'; ///< '0' when the operator used the no-password right
    bool Cancelled = false;
    bool IsInstitution = false;
    bool CrossBranchMode = false;
    bool PasswordBoxOn = false; ///< the password may be offered in cross-branch mode
    bool PasswordMenu = false;  ///< the menu is one of the password menus
    QString OrganCode;
    QString BusinessLicence;
    char ForcePassword = '0'; ///< '1': an individual proves by card and password
    bool CardConfirmed = false;
    QString MenuFunctionList;
    QString CrossBranchName;
    QString CrossBranchDisplayName;
    char OnlyCrossBranchRight = '\0';
    char AgreementBlocks = '0';
    bool PhotoCaptured = false; ///< a photo was taken in this dialog and is not yet registered
    QString PhotoImageNo;
    QString AgreementClientId;
    bool PhotoOk = false;
    QString OperatorRights = kRightsNotLoaded;

    static constexpr int kMaxPasswordLength = 11;
    static constexpr const char* kRightsNotLoaded = "-1";
};

TVerificationState& Verification();

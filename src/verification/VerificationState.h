#pragma once

#include "verification/ClsIDCardReader.h"

#include <QString>

#include <optional>

/// How far the client is proven: the '0', '1' and '2' of the password check's record.
enum class TCheckState : char { Verified = '0', NotVerified = '1', NoPasswordRequired = '2' };

/// Whether the operator went on with the no-password right: the '0' and '1' of the password check's record.
enum class TNoPasswordChoice : char { Used = '0', NotUsed = '1' };

enum class TVerificationMode {
    CrossBranch,   ///< a client of another branch proves identity by password, card or document
    PasswordPrompt ///< one password of the fund account
};

/// The client as the counter knows it, handed to the identity dialog.
struct TVerifiedClient {
    QString client_id;
    int branch_no = 0;
    QString id_no; ///< 18 digits for a resident identity card
    QString full_name;
    char id_kind = '\0';
    int id_enddate = 0;
};

/// What the identity dialog is asked to prove, and of whom.
struct TIdentityQuestion {
    TVerificationMode Mode = TVerificationMode::PasswordPrompt;
    QString VerifyClientId;
    QString VerifyFundAccount;
    char PasswordKind = '0'; ///< of the function: '0' none, '1' fund, '2' trade, '3' query
    TVerifiedClient Client;
    bool IsInstitution = false;
    bool PasswordBoxOn = false; ///< the password may be offered across branches
    bool PasswordMenu = false;  ///< the menu is one of the password menus
    bool ForcePassword = false; ///< an individual proves by card and password together
    QString OrganCode;
    QString BusinessLicence;
    QString PhotoImageNo;
    bool PhotoOk = false;        ///< the photo rule is met before any photo is taken
    char VerifiedKind = ' ';     ///< what stood verified before; blank when nothing
    std::optional<TIdCard> Card; ///< a resident card that was read before the dialog
    bool CompareCard = true;     ///< a card not the client's is said to differ, and proves nothing
};

/// What the identity dialog found.
struct TIdentityFound {
    TCheckState CheckState = TCheckState::NotVerified;
    char VerifiedKind = ' ';
    QString VerifiedPassword; ///< at most kMaxPasswordLength characters
    TNoPasswordChoice NoPasswordChoice = TNoPasswordChoice::NotUsed;
    bool Cancelled = false;
    bool CardConfirmed = false; ///< the card read is the client's, or cards are not compared
    bool PhotoCaptured = false; ///< a photo was taken in the dialog and is not yet registered
    bool PhotoOk = false;

    static constexpr int kMaxPasswordLength = 11;
};

/// What the verification keeps for as long as the module is loaded: the outcome of the last one, which spares
/// a second prompt of the same menu and kind, and the configuration that is read once.
struct TVerificationState {
    int ResultMenuId = 0; ///< menu of the last cross-branch check
    char VerifiedKind = ' ';
    QString VerifiedPassword;
    TCheckState CheckState = TCheckState::NotVerified;
    TNoPasswordChoice NoPasswordChoice = TNoPasswordChoice::NotUsed;
    bool Cancelled = false;

    QString CrossBranchName;
    QString CrossBranchDisplayName;
    char OnlyCrossBranchRight = '\0';
    QString OperatorRights = kRightsNotLoaded;

    static constexpr const char* kRightsNotLoaded = "-1";

    /// Keeps what the dialog found.
    void Keep(const TIdentityFound& found)
    {
        VerifiedKind = found.VerifiedKind;
        VerifiedPassword = found.VerifiedPassword;
        CheckState = found.CheckState;
        NoPasswordChoice = found.NoPasswordChoice;
        Cancelled = found.Cancelled;
    }
};

TVerificationState& Verification();

#pragma once

#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Dialog.h"
#include "controls/Edit.h"
#include "verification/VerificationState.h"

#include <QLabel>
#include <QTimer>

#include <memory>

class TBusiForm;
class TImgEdit;
class TOpenScanList;

/// "客户身份验证": the operator proves the client's identity, by password, identity card or institution
/// document; or, as a compact prompt, asks one password. What counts as proof is decided by what the dialog
/// found, not by how it closed.
class TframeQPASS : public TDialog {
public:
    explicit TframeQPASS(TBusiForm& form);
    ~TframeQPASS() override;

    void PreparePasswordPrompt();
    /// What the dialog is to prove, before it is shown.
    void Ask(const TIdentityQuestion& question);
    const TIdentityFound& Found() const { return found_; }
    /// Takes over the image list that holds the client's photo.
    void SetImages(std::unique_ptr<TOpenScanList> images);

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TVerifiedClient& Client() const { return question_.Client; }
    bool IsIndividual() const { return !question_.IsInstitution; }
    bool CrossBranch() const { return question_.Mode == TVerificationMode::CrossBranch; }
    bool PasswordOffered() const;
    bool CardMatches(const TIdCard& card) const;
    void ShowCard(const TIdCard& card);
    void ShowMessage(const QString& text, bool good);
    /// Confirms the card when it is the client's, saying `passed`, or when cards are not compared; shows what
    /// differs otherwise.
    void JudgeCard(const TIdCard& card, const QString& passed);
    void ShowMismatch(const TIdCard& card);
    void FillClientLabels();
    void LoadPhoto();
    void SetPasswordBox(bool shown, bool enabled);
    /// Hides the choice of way and the ID number: the card or the password decides.
    void HideWayChoice();
    /// A resident card in the reader: compared with the client's, and whether a password is asked as well.
    void ShowReadCard(const TIdCard& card);
    /// The card proves the client where no password is asked besides.
    void CardProves();

    void hcmbjudgetypeChange();
    bool hedPasswordValidate();
    bool VerifyPassword(bool editForm);
    bool hedidnoValidate();
    bool CheckDocument(bool fromOk);
    void btnOkClick();
    void btnCancelClick();
    void tmrIDCardTimer();
    void imgClientTmpReadDblClick();
    bool CheckCardOnOk();

    TZq08Button* const btnOk = Component("btnOk");
    TZq08Button* const btnCancel = Component("btnCancel");
    TZq08ComboBox* const hcmbjudgetype = Component("hcmbjudgetype");
    TZq08Edit* const hedidno = Component("hedidno");
    TZq08PasswordEdit* const hedPassword = Component("hedPassword");
    QLabel* const lblCheck_Type = Component("lblCheck_Type");
    QLabel* const lbl4 = Component("lbl4");
    QLabel* const lbPassword = Component("lbPassword");
    QLabel* const lblCheck_Message = Component("lblCheck_Message");
    QLabel* const lblIdName = Component("lblIdName");
    QLabel* const lblGender = Component("lblGender");
    QLabel* const lblNation = Component("lblNation");
    QLabel* const lblYear = Component("lblYear");
    QLabel* const lblMonth = Component("lblMonth");
    QLabel* const lblDay = Component("lblDay");
    QLabel* const lblAddress = Component("lblAddress");
    QLabel* const lblIdNo = Component("lblIdNo");
    QLabel* const lblBegin = Component("lblBegin");
    QLabel* const lblEnd = Component("lblEnd");
    QLabel* const imgIDReadPhotoRead = Component("imgIDReadPhotoRead");
    QLabel* const lblBranchName = Component("lblBranchName");
    QLabel* const lblClient_Id = Component("lblClient_Id");
    QLabel* const lblClientName = Component("lblClientName");
    QLabel* const lblId_No = Component("lblId_No");
    QLabel* const imgClientTmpRead = Component("imgClientTmpRead");
    QWidget* const pnlPassword = Component("pnlPassword");
    QWidget* const gbxCard = Component("gbxCard");
    QWidget* const gbxClient = Component("gbxClient");
    QTimer* const tmrIDCard = new QTimer(this);

    TBusiForm& form_;
    std::unique_ptr<TTermBDevice> reader_;
    std::unique_ptr<TOpenScanList> images_;
    std::unique_ptr<TImgEdit> imgdt1;
    TIdentityQuestion question_;
    TIdentityFound found_;
    bool polling_ = false;
};

#pragma once

#include "agreements/AgreementClientForm.h"
#include "agreements/ClsAgree.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"

#include <memory>

class TAgreeProof;
class TExchArgOf;
struct TProdArg;
class TProdArgList;
class TProdCodeList;
class TSecumAccountList;
class TStkAccount;
class TStkHolder;

/// The counter operator signs an electronic agreement for a client: the account type, the account with its
/// TA and product, the agreement type and the template, the risk disclosure and the validity, then "确定".
///
/// The first letter of the account type says how the account is found: A the holder accounts of an
/// exchange, G one typed in, B the account at a fund company, C, D and S (and B where configuration 213 is
/// '1') the accounts at a product TA, Z01 the fund account itself.
class TFrmAgreeSign : public TAgreementClientForm {
public:
    static constexpr int kMenuId = 621802;

    explicit TFrmAgreeSign(QWidget* owner);
    ~TFrmAgreeSign() override;

protected:
    void InitForm() override;
    void ClearChoices() override;

private:
    // Each loader answers whether the account choice may go on.
    bool LoadHolderAccounts();
    bool LoadFundCompanyAccount();
    bool LoadTaList();
    bool SelectOwnAccount();
    bool LoadTrustAccounts(const TProdArg& ta);
    bool LoadBankWealthAccounts(const TProdArg& ta);
    bool LoadSecumAccounts(const TProdArg& ta);
    bool LoadProductAccounts(int functionNo, const TProdArg& ta, const char* accountField,
                             const char* statusField, const QString& missing);

    void hcmbExchTypeChange();
    bool hcmbExchTypeValidate();
    void ClearAccountChoice();
    void HcmbTaNoChange();
    bool HcmbTaNoValidate();
    void hcmbAgreeTypeChange();
    void hcmbProdCodeChange();
    bool hedEtfCodeValidate();
    void cbbagreesubtypeChange();
    void LoadTemplates(const QString& prodCode, const QString& subType);
    void hcmbModelChange();
    void BtnDownloadClick() { DownloadTemplate(ChosenModel(), "DlgSave"); }
    void hbtnSaveClick();

    /// How the chosen account type names its TA and product; Other without one.
    AccountKind Kind() const { return KindOfAccount(hcmbExchType->Code()); }
    /// The account type G, whose account the operator types.
    bool TypesAccount() const;
    bool ChoosesTaFromList() const;
    TAgreeModel* ChosenModel() const { return hcmbModel->ChosenObject<TAgreeModel>(); }
    bool ChecksPass(const TAgreeModel& model);
    bool ConfirmsDuplicate(const TAgreeModel& model);
    TAgreement NewAgreement(const TAgreeModel& model);
    void PrintProof(const TAgreement& agreement);

    TZq08ComboBox* const hcmbExchType = Component("hcmbExchType");
    TZq08ComboBox* const hcmbAgreeType = Component("hcmbAgreeType");
    TZq08ComboBox* const cbbagreesubtype = Component("cbbagreesubtype");
    TZq08ComboBox* const HcmbTaNo = Component("HcmbTaNo");
    TZq08ComboBox* const hcmbHolder = Component("hcmbHolder");
    TZq08Edit* const hedg01acct = Component("hedg01acct");
    TZq08ComboBox* const hcmbProdCode = Component("hcmbProdCode");
    TZq08Edit* const hedEtfCode = Component("hedEtfCode");
    TZq08ComboBox* const hcmbModel = Component("hcmbModel");
    TZq08ComboBox* const hcmbRisk = Component("hcmbRisk");
    TDateEdit* const DtpBegindate = Component("DtpBegindate");
    TDateEdit* const dtpEnddate = Component("dtpEnddate");
    TZq08Edit* const hedRemark = Component("hedRemark");
    TZq08Button* const BtnDownload = Component("BtnDownload");
    TZq08Button* const hbtnSave = Component("hbtnSave");

    std::unique_ptr<TAgreementList> agreements_;
    std::unique_ptr<TAgreeModelList> models_;
    std::unique_ptr<TStkHolder> holders_;
    std::unique_ptr<TStkAccount> fundCompanyAccount_;
    std::unique_ptr<TSecumAccountList> secumAccounts_;
    std::unique_ptr<TExchArgOf> fundCompanies_;
    std::unique_ptr<TProdCodeList> products_;
    std::unique_ptr<TProdArgList> tas_; ///< null without the product subsystem
    std::unique_ptr<TAgreeProof> proof_;
    char fundCompanyRule_ = '0'; ///< configuration 213: '0' the client's account at the company, '1' its TA
};

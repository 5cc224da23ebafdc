#pragma once

#include "agreements/AgreementClientForm.h"
#include "agreements/ClsAgree.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/ListView.h"

#include <memory>
#include <vector>

class TAgreeProof;
class TDictionaryService;
class TExchArgOf;
struct TProdArg;
class TProdArgList;
class TProdCodeList;

/// What the forms share that work on a client's signed agreements: once the client is taken, the first page
/// of them is listed, and the row selected shows its agreement in the controls below the list, of which
/// only those are enabled that the form's operation changes.
class TSignedAgreementForm : public TAgreementClientForm {
public:
    ~TSignedAgreementForm() override;

protected:
    /// Where the forms differ.
    struct Rules {
        int functionNo;         ///< the operation, for the gate and the password
        const char* saveDialog; ///< of the template download
        const char* accountTypeHeading;
        bool listsTa; ///< a column with the TA's name after the account type
        /// An agreement of a fund company offers the products of the TA of its number after the company's
        /// funds.
        bool taProductsOfFundCompany;
    };

    TSignedAgreementForm(const QString& unit, QWidget* owner, const Rules& rules);

    void InitForm() override;
    void ClearChoices() override;
    void ClientTaken() override;

    /// The product column's cell. `funds` holds "fund_code|name" of every company.
    virtual QString ProductCell(const TAgreement& agreement, const QStringList& funds) const = 0;
    /// The agreement is shown in the controls; a form shows more of it.
    virtual void AgreementShown(const TAgreement& /*agreement*/) {}

    /// The agreement of the selected row; null without one.
    TAgreement* Selected() const { return lvAgree->SelectedObject<TAgreement>(); }
    /// Refuses, with its message, to go on without a selected agreement.
    TAgreement* RequireSelected() const;
    const TAgreeModel* ChosenModel() const { return hcmbModel->ChosenObject<TAgreeModel>(); }
    /// The operation text of the shown agreement.
    QString Compose(const QString& opening) const;
    /// After the counter accepted or passed on the operation: the proof when it accepted, then the form waits
    /// for the next client, even when the proof fails, so that the entry cannot go out twice.
    void Finish(int result, const TAgreement& done, int proofType, const QString& title);

    // For the cells of a row.
    static QString FundName(const QStringList& funds, const QString& fundCode);
    /// " " when the products lack it.
    QString ProductName(const QString& prodCode) const;
    bool HasProduct(const QString& prodCode) const;

    TZq08ListView* const lvAgree = Component("lvAgree");
    TZq08ComboBox* const hcmbExchType = Component("hcmbExchType");
    TZq08ComboBox* const hcmbAgreeType = Component("hcmbAgreeType");
    TZq08ComboBox* const cbbagreesubtype = Component("cbbagreesubtype");
    TZq08ComboBox* const HcmbTaNo = Component("HcmbTaNo");
    TZq08ComboBox* const hcmbHolder = Component("hcmbHolder");
    TZq08ComboBox* const hcmbProdCode = Component("hcmbProdCode");
    TZq08ComboBox* const hcmbModel = Component("hcmbModel");
    TZq08ComboBox* const hcmbRisk = Component("hcmbRisk");
    TDateEdit* const DtpBegindate = Component("DtpBegindate");
    TDateEdit* const dtpEnddate = Component("dtpEnddate");
    TZq08Edit* const hedRemark = Component("hedRemark");
    TZq08Button* const BtnDownload = Component("BtnDownload");
    TZq08Button* const hbtnSave = Component("hbtnSave");

private:
    void FillAgreementList();
    std::vector<AgreementColumn> Columns(const TDictionaryService& dictionary,
                                         const QStringList& funds) const;
    /// Empty when the list names no TA of that number.
    QString TaName(const QString& prodtaNo) const;
    /// Empty when the template is gone.
    QString TemplateTitle(const QString& modelNo) const;
    void lvAgreeSelectItem();
    void ShowAccount(const TAgreement& agreement);
    void ShowProducts(const TAgreement& agreement);
    void ChooseModel(const QString& modelNo);
    void BtnDownloadClick() { DownloadTemplate(ChosenModel(), rules_.saveDialog); }

    const Rules rules_;
    std::unique_ptr<TAgreeProof> proof_;
    std::unique_ptr<TAgreementList> agreements_;
    std::unique_ptr<TAgreeModelList> models_;
    std::unique_ptr<TExchArgOf> fundCompanies_;
    std::unique_ptr<TProdCodeList> products_;
    std::unique_ptr<TProdArgList> tas_; ///< null without the product subsystem, which counts as no TA
};

/// The counter operator corrects ("补正") an agreement that a client signed: its risk disclosure, its
/// validity and its remark.
class TFrmAgreementUpdate : public TSignedAgreementForm {
public:
    static constexpr int kMenuId = 621803;

    explicit TFrmAgreementUpdate(QWidget* owner);
    ~TFrmAgreementUpdate() override;

protected:
    void ClearChoices() override;
    QString ProductCell(const TAgreement& agreement, const QStringList& funds) const override;
    void AgreementShown(const TAgreement& agreement) override;

private:
    void hbtnSaveClick();
    bool ChecksPass(const TAgreement& agreement);

    TZq08Edit* const hedEtfCode = Component("hedEtfCode");
};

#pragma once

#include "agreements/ClientInfoView.h"
#include "controls/Button.h"
#include "controls/DateEdit.h"
#include "controls/IDEdit.h"
#include "data/ClsClientInfo.h"
#include "data/ClsFund.h"
#include "data/ClsSysConfig.h"
#include "forms/BusiForm.h"

#include <QGroupBox>

#include <functional>
#include <memory>
#include <span>

class TAgreeModel;
class TAgreeModelList;
class TAgreement;
class TAgreementList;
class TZq08ComboBox;
class TZq08ListView;
struct TAgreeProofInput;

/// A column of a list of agreements, and what it shows of each.
struct AgreementColumn {
    const char* caption;
    int width;
    std::function<QString(const TAgreement&)> cell;
};

/// An item of its title for each template that an agreement may be made from, which the item carries.
void OfferTemplates(TZq08ComboBox& combo, TAgreeModelList& models);

/// One row for each agreement, which the row carries; the first column shows its agreement_id.
void FillAgreementList(TZq08ListView& list, const TAgreementList& agreements,
                       std::span<const AgreementColumn> columns);

/// What the agreement forms of a client share: taking the client in the ID edit through the verification
/// gate and the password, the client panel, the client's risk level, the cancel button, the template
/// download and the operation text. A form adds its choices and the operation it sends.
///
/// A client is taken only by the two validations of the ID edit, and stops being taken as soon as the input
/// changes or is validated again, and on every reset; the form's choices are then cleared with the panel.
class TAgreementClientForm : public TBusiForm {
public:
    /// Where a form differs in taking a client, and the names of its components for the client.
    struct ClientRules {
        int functionNo; ///< the operation, for the gate and the password
        bool needsSignatureRight = false;
        bool showsRisk = true; ///< the client's risk level in the panel
        const char* inputLabel = "hlbInput";
        const char* panelBox = "RzGroupBox1";
        const char* cancelButton = "hbtnClose";
    };

    /// The parts of an operation text, in the order in which it names them.
    struct OperationText {
        QString opening; ///< such as "证券理财账户开户，"
        QString account; ///< the account's name
        QString product; ///< empty for none
        QString productCode;
        QString taCode; ///< empty for none
        QString taName;
        QString agreementType;
        QString risk;
    };

    /// The same day a year later; a year after 29 February is 28 February.
    static QDate OneYearAfter(QDate day) { return day.addYears(1); }
    /// Today and a year later.
    static void ResetDates(TDateEdit& begin, TDateEdit& end);
    /// A stored YYYYMMDD date; one that is no date leaves the edit empty.
    static void ShowDate(TDateEdit& edit, int date);
    /// What the edit holds as YYYYMMDD; the stored date, as it was, while the edit is empty.
    static int DateToStore(const TDateEdit& edit, int stored);

protected:
    TAgreementClientForm(const QString& unit, QWidget* owner, const ClientRules& rules);

    /// The inherited set-up, the panel, and configuration 1100.
    void InitForm() override;

    /// Clears the form's choices, and with `keepClient` false the ID edit and the client too.
    void ResetInput(bool keepClient);
    /// The form's own part of a reset: its choices and what they loaded.
    virtual void ClearChoices() = 0;
    /// After the client was taken, with the panel and the risk level shown.
    virtual void ClientTaken() {}
    /// Whether the cancel button has anything to clear, or else closes the form.
    virtual bool HasEntry() const;

    bool HasClient() const { return clientTaken_; }
    /// Tells the operator when there is no client, who must be taken first.
    bool RequireClient();

    /// The fund account that the lookup found, of the taken client.
    const QString& FundAccount() const { return fund_->FundAccount(); }
    const TClientInfo& Client() const { return *client_; }
    const QString& SysnodeVersion() const { return sysnodeVersion_; }
    /// One character; blank while it is not known.
    const QString& RiskLevel() const { return riskLevel_; }
    int RiskLevelValue() const;
    TSysConfigList& Config() const { return *config_; }

    /// Saves the template's file where the operator chooses.
    void DownloadTemplate(const TAgreeModel* model, const QString& dialogName);
    /// The operation text for the counter review, of the taken client.
    QString Compose(const OperationText& text) const;

    /// Which proof of an agreement, and the TA and product as the form names them.
    struct ProofKind {
        int proofType = 0;
        QString title;
        QString taName;
        QString prodName;
    };
    /// The proof of an agreement that the counter accepted for the taken client.
    TAgreeProofInput AgreementProof(const TAgreement& done, const ProofKind& kind) const;

    void hbtnCloseClick();

    TZq08IDEdit* const hedInputContent = Component("hedInputContent");

private:
    bool hedInputContentValidate();
    bool hedInputContentSubAccountValidate();
    bool PassesStatusChecks();
    void ShowClient();
    void QueryRiskLevel(const QString& fundAccount);
    void DropClient();

    const ClientRules rules_;
    QGroupBox* const panelBox_ = Component(rules_.panelBox);
    std::unique_ptr<TSysConfigList> config_;
    std::unique_ptr<TFund> fund_;
    std::unique_ptr<TClientInfo> client_;
    TfrmClientInfoView* panel_ = nullptr;
    char riskSource_ = '0'; ///< configuration 1100: '1' the client's rating, else the open-fund rating
    QString sysnodeVersion_;
    QString riskLevel_ = " ";
    bool clientTaken_ = false;
};

#pragma once

#include "agreements/AgreementClientForm.h"
#include "agreements/ClsEtfCode.h"
#include "agreements/ClsStock.h"
#include "controls/CheckCombo.h"
#include "controls/ComboBox.h"

#include <memory>

class TEtfAgreeProof;

/// The counter operator signs or cancels a client's ETF agreements: takes the client, chooses the exchange,
/// ticks the ETF codes (or "全部", all of the exchange) and presses the action button. The form sends the
/// operation through the counter review and prints its proof; whatever the answer, it then waits for the
/// next client.
///
/// The two forms differ only in the operation and in which codes they offer.
class TEtfAgreementForm : public TAgreementClientForm {
public:
    /// The item of the agreement for all ETF codes of the exchange.
    static constexpr const char* kAllCodesItem = "!|全部";

    ~TEtfAgreementForm() override;

protected:
    /// What one of the two forms does, and the names of its components.
    struct Operation {
        int functionNo;
        int proofType;
        const char* title; ///< of the proof
        const char* panelBox;
        const char* actionButton;
        const char* cancelButton;
    };

    TEtfAgreementForm(const QString& unit, QWidget* owner, const Operation& operation);

    void InitForm() override;
    void ClearChoices() override;
    void ClientTaken() override;
    bool HasEntry() const override;

    /// The items of the check combo for the exchange, in the order in which they are offered.
    virtual QStringList OfferedCodes(const QString& exchangeType) = 0;

    /// An item of a code and its name.
    static QString Item(const QString& code, const QString& name) { return code + "|" + name; }
    /// Whether the exchange's ETF codes come with their names; without, the stocks give them.
    bool CodesHaveNames() const;

    std::unique_ptr<TStockList> stocks_;
    std::unique_ptr<TEtfCodeList> codes_;  ///< the ETF codes of the chosen exchange
    std::unique_ptr<TEtfCodeList> signed_; ///< the client's signed ETF agreements there

private:
    void FillExchangeTypes();
    void hedExchangeTypeChange();
    void ActionClick();
    void PrintProof(const QString& exchangeType, const QString& stockCodes);

    const Operation operation_;
    TZq08ComboBox* const hedExchangeType = Component("hedExchangeType");
    TZq08CheckCombo* const hedEnStockCode = Component("hedEnStockCode");
    std::unique_ptr<TEtfAgreeProof> proof_;
};

/// Signs the ETF codes that the client has not signed yet.
class TEtfAgreeAsign : public TEtfAgreementForm {
public:
    static constexpr int kMenuId = 622701;

    explicit TEtfAgreeAsign(QWidget* owner);

protected:
    QStringList OfferedCodes(const QString& exchangeType) override;
};

/// Cancels ETF agreements that the client has signed.
class TetfAgreementCancel : public TEtfAgreementForm {
public:
    static constexpr int kMenuId = 622702;

    explicit TetfAgreementCancel(QWidget* owner);

protected:
    QStringList OfferedCodes(const QString& exchangeType) override;
};

#pragma once

#include "printing/ProofVariables.h"
#include "printing/proof.h"

/// What the proof of one agreement prints: the agreement as the counter has it, and what the form knows of
/// the client and the product.
struct TAgreeProofData : TProofHeader {
    QString agreement_id;
    QString company_name;
    QString sdc_account;
    QString acct_exch_type;
    QString prod_code;
    QString agree_type;
    QString trans_account;
    QString agency_no;
    QString remark;
    char sub_risk_flag = '\0';
    int risk_level = 0;
    int csfc_begin_date = 0;
    int csfc_end_date = 0;
    QString agree_model_no;
    char sign_status = '\0';
    int sign_date = 0;
    QString op_remark;
    QString title;
    QString prodta_no;
    QString ta_name;
    QString prod_name;
    QString position_str;
};

// The proofs of an agreement signed, signed later and cancelled.
constexpr int kSignProof = 1507;
constexpr int kCorrectionProof = 1508;
constexpr int kCancellationProof = 1509;

/// What a form knows of the agreement whose proof it prints; the rest is read back from the counter.
struct TAgreeProofInput {
    int serial_no = 0; ///< of the operation; nothing is printed unless it is positive
    int proof_type = kSignProof;
    QString title;
    QString client_name;
    char id_kind = '\0';
    QString id_no;
    QString op_remark;
    QString ta_name;
    QString prod_name;
    bool reset = true; ///< the proof data is cleared first
};

/// Prints the proof of an agreement after it was signed, corrected or cancelled. The data stays from one
/// proof to the next; each proof sets what it has.
class TAgreeProof : public TProof {
public:
    using TProof::TProof;

    void PrintAgreementProof(const TAgreeProofInput& input);
    /// Reads the agreement from the counter; true when it was found.
    bool LoadAgreement(int serialNo, int initDate);

    void ClearData() override {}
    void FillVariables() override;

    const TAgreeProofData& Data() const { return data_; }

private:
    TAgreeProofData data_;
};

#pragma once

#include "printing/ProofVariables.h"
#include "printing/proof.h"

/// What the proof of an ETF agreement prints. The form hands over the client and the codes; the fields that
/// nobody sets print as 0 or empty, the branch among them.
struct TEtfAgreeProofData : TProofHeader {
    QString exchange_type;
    QString op_remark;
    QString title;
    QString stock_code;
    QString remark;
};

// The proofs of ETF agreements signed and cancelled.
constexpr int kEtfSignProof = 48023;
constexpr int kEtfCancellationProof = 48024;

/// What the form hands over for the proof of ETF agreements.
struct TEtfAgreeProofInput {
    int serial_no = 0; ///< of the operation; nothing is printed unless it is positive
    int proof_type = kEtfSignProof;
    QString title;
    QString client_id;
    QString client_name;
    char id_kind = '\0';
    QString id_no;
    QString fund_account;
    QString stock_codes; ///< as the form lists them
    QString exchange_type;
    bool reset = true; ///< the proof data is cleared first
};

/// Prints the proof of ETF agreements after they were signed or cancelled. It reads nothing back from the
/// counter. The data stays from one proof to the next; each proof sets what it has.
class TEtfAgreeProof : public TProof {
public:
    using TProof::TProof;

    /// Prints nothing for a serial number that is not positive, or for a type that is not printed.
    void Print(const TEtfAgreeProofInput& input);

    void ClearData() override {}
    void FillVariables() override;

    const TEtfAgreeProofData& Data() const { return data_; }

private:
    TEtfAgreeProofData data_;
};

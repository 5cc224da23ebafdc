#pragma once

#include <QString>

class TBusinessListService;
class TCounterSession;
struct TRCommonInfo;

/// The base of the proof printers: a descendant holds the data of one kind of proof and puts it into the
/// voucher variables; the base decides how the proof reaches paper, then has the client rate the service.
///
/// For each proof: store the data, ask CheckProofPrint whether the type is printed, then Print.
///
/// A proof knows no window: it reads and records through a form's counter session, and prints for the
/// operator of its context.
class TProof {
public:
    /// Both must outlive the proof; the context is the live one, so that a proof is of the client taken last.
    TProof(TCounterSession& session, const TRCommonInfo& context) : session_(session), context_(context) {}
    virtual ~TProof() = default;
    Q_DISABLE_COPY_MOVE(TProof)

    virtual void ClearData() = 0;
    /// Sets the voucher variables from the proof's data.
    virtual void FillVariables() = 0;

    /// Prints through the report module or as a text voucher, as FASTREPORT_PRINT says, under the business
    /// title of the type; `title` names the business where the title table does not.
    void Print(int businessType, const QString& title);
    /// Copies the printer settings into the line printer. False when their output mode cannot be used here.
    bool SetupPrinter();
    /// True when the report module took the proof.
    bool PrintReport(const QString& businessType);

protected:
    TCounterSession& Session() const { return session_; }
    const TRCommonInfo& Context() const { return context_; }

private:
    void RateService();

    TCounterSession& session_;
    const TRCommonInfo& context_;
};

/// The title that a proof of the type prints at its head, such as "【委托撤单】".
QString BusinessTitle(int businessType, const QString& title, const TBusinessListService& businesses);

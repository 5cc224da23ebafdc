#pragma once

#include "contract/Linkage.h"

#include <QString>
#include <QVariant>

// c_dolmavine.dll under Trade\Biz of the host executable's folder: graphical proofs, laid out from the same
// variables as the text vouchers.

/// An object that the report module lends. The borrower releases it when done.
class IReportObject {
public:
    virtual void Release() = 0;

protected:
    virtual ~IReportObject() = default;
};

/// The report that InitReport found. The module uses nothing of it but its release.
class IReport : public IReportObject {
protected:
    ~IReport() override = default;
};

class IReportVariables : public IReportObject {
public:
    /// A text value is an expression of the report: a literal in single quotes with its quotes doubled, or
    /// anything else as it stands.
    virtual void SetVariable(const QString& name, const QVariant& value) = 0;

protected:
    ~IReportVariables() override = default;
};

/// True when the module has a report of that name; it then lends both objects.
LIBRARY_EXPORT bool InitReport(const char* reportName, IReport** report, IReportVariables** variables);
/// Prints the report with the variables set since InitReport.
LIBRARY_EXPORT bool PrintReport(const char* reportName);
/// Ends the work that InitReport began, once both objects are released.
LIBRARY_EXPORT void FreeReport();

using InitReportFunction = decltype(InitReport);
using PrintReportFunction = decltype(PrintReport);
using FreeReportFunction = decltype(FreeReport);

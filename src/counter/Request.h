#pragma once

#include "counter/Fields.h"

#include <QVariant>

#include <vector>

class TCounterSession;
struct TRCommonInfo;

/// The value of a field that is declared but not set.
inline const QVariant kNoValue;

/// What a header field carries for this operator: branch_no is the operator's branch. kNoValue for other
/// names.
QVariant HeaderValue(const char* name, const TRCommonInfo& info, int functionNo);

struct SendOptions {
    int sysNode = 0; ///< 0: the default system node
    bool showError = false;
    bool fill = false; ///< the values come from the session's named parameters instead
    int timeout = 0;   ///< in milliseconds; 0: the default
};

struct AuditOptions {
    int sysNode = 0;
    bool showError = false;
    int timeout = 0;
    bool showLevelMsg = false;
};

/// One counter request, written in the order of its packet:
///     Request request(session, 141004, header::kShort);
///     request.Int("branch_no", 0).Str("fund_account", 18, fundAccount);
///     if (request.Send({.showError = true}) == 0)
///         for (const Row& row : session.Answer()) ...
/// Names must outlive the request, as literals do.
class Request {
public:
    /// Begins with the header's fields, filled from the session's operator context.
    Request(TCounterSession& session, int functionNo, FieldList header = {});

    /// Appends fields; those that belong to a header are filled from the operator context, others stay unset.
    Request& Fields(FieldList fields);
    Request& Int(const char* name, const QVariant& value);
    Request& Float(const char* name, int scale, const QVariant& value);
    Request& Str(const char* name, int width, const QString& value);
    Request& Str(const char* name, int width, const QVariant& value);
    Request& Str(const char* name, int width, const char* value) { return Str(name, width, QString(value)); }
    /// A string of width 1.
    Request& Char(const char* name, char value);
    Request& Raw(const char* name, int width, const QByteArray& value);

    /// Gives a field that is there already another value, or kNoValue.
    Request& Set(const char* name, const QVariant& value);

    /// Writes the request into the session's request builder, for a caller that sends it by other means.
    void Pack() const;
    /// The result of TCounterSession::CallFunction.
    int Send(const SendOptions& options) const;
    /// The result of TCounterSession::CallFunctionWithAudit.
    int SendWithAudit(const AuditOptions& options) const;

private:
    struct Entry {
        FieldDef field;
        QVariant value;
    };

    Request& Add(const FieldDef& field, const QVariant& value);

    TCounterSession& session_;
    int functionNo_;
    std::vector<Entry> entries_;
};

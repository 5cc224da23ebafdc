#pragma once

#include "counter/Answer.h"
#include "counter/CounterSession.h"
#include "formats/Text.h"

#include <span>
#include <variant>

/// One member of a record and the named parameter that carries it into a request: the table that reads a
/// record from an answer also writes it into a request, its reading rules aside. A request states the
/// parameters it sends once, in a list:
///     constexpr ParamField<TAgreement> kCancelParams[] = {
///         PARAM_FIELD(TAgreement, agreement_id),
///         {"action_in", &TAgreeModelQuery::action}, // a parameter named otherwise than its member
///     };
template <class Record>
using ParamField = RecordField<Record>;

#define PARAM_FIELD(Record, field) RECORD_FIELD(Record, field)

inline QVariant ParamValue(const QString& value)
{
    return value;
}

/// A code goes as a text of one character.
inline QVariant ParamValue(char value)
{
    return CharText(value);
}

inline QVariant ParamValue(int value)
{
    return value;
}

inline QVariant ParamValue(double value)
{
    return value;
}

/// Sets the session's named parameters from the listed members, leaving the others as they are.
template <class Record>
void WriteParams(TCounterSession& session, const Record& record,
                 std::type_identity_t<std::span<const ParamField<Record>>> fields)
{
    for (const ParamField<Record>& field : fields)
        std::visit([&](auto member) { session.SetFieldValue(field.name, ParamValue(record.*member)); },
                   field.member);
}

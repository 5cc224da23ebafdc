/*
 * Fills a proof's report variables with a client's field values, through requests to the counter
 * on one session. The organ flag picks the list of field names, and is itself asked for when it is
 * blank or has no caption of its own. The values come from a further request, but the list of
 * names decides which variables are set. Each step copies what it needs out of the session's
 * answer before the next request goes out.
 */
#include "printing/Clientproof.h"

#include "contract/Report.h"
#include "counter/CounterSession.h"
#include "data/THashMaps.h"
#include "formats/Text.h"
#include "tools/Tools.h"

namespace {

constexpr int kOrganFlagQuery = 143011;
constexpr int kOrganFieldsQuery = 200008;
constexpr int kClientFieldsQuery = 143013;

using namespace field;
constexpr FieldDef kOrganFieldsHeader[] = {kOpBranchNo,  kOperatorNo,   kUserType, kOpPassword15,
                                           kOpStation64, kOpEntrustWay, kMenuId,   kFunctionId,
                                           kBranchNo,    kAuditAction};
/// The standard header without audit_action.
constexpr FieldDef kClientFieldsHeader[] = {kOpBranchNo,   kOperatorNo,   kUserType,
                                            kOpPassword15, kOpStation255, kOpEntrustWay,
                                            kMenuId,       kFunctionId,   kBranchNo};

SendOptions Options(const TCounterSession& session, bool showError)
{
    // Only the request for the field names asks for errors to be shown; the ones for the flag and
    // the values fall back to blanks.
    return {.sysNode = session.CommonInfo().SysID, .showError = showError};
}

/// Blank when the counter cannot say.
char AskOrganFlag(TCounterSession& session, const QString& clientId, bool reset)
{
    if (reset)
        session.InitBusiFields();
    Request request(session, kOrganFlagQuery, header::kClientQuery);
    request.Str("client_id", 18, clientId).Int("branch_no", session.CommonInfo().ClientBranchNo);
    if (request.Send(Options(session, false)) != 0 || session.Answer().IsEmpty())
        return ' ';
    return FirstChar(session.Answer().First().Text("organ_flag"));
}

QStringList OrganFieldNames(TCounterSession& session, char organFlag, bool reset)
{
    if (reset)
        session.InitBusiFields();
    Request request(session, kOrganFieldsQuery, kOrganFieldsHeader);
    request.Set("branch_no", 0).Char("organ_flag", organFlag).Str("field_name", 255, " ");
    QStringList names;
    if (request.Send(Options(session, true)) != 0)
        return names;
    for (const Row& row : session.Answer()) {
        const QString name = row.Text("field_name");
        // Rows of another flag are passed over, and names that differ only in case count once, in
        // the spelling that came first.
        if (FirstChar(row.Text("organ_flag")) == organFlag && !names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

} // namespace

void LoadClientFieldValues(TCounterSession& session, const QString& clientId, THashMap& values, bool reset)
{
    // Cleared before the request, so that a failure leaves an empty map and not the values of an
    // earlier client.
    values.Clear();
    if (reset)
        session.InitBusiFields();
    Request request(session, kClientFieldsQuery, kClientFieldsHeader);
    request.Str("client_id", 18, clientId).Str("error_pathinfo", 500, "");
    if (request.Send(Options(session, false)) != 0)
        return;
    for (const Row& row : session.Answer())
        values.Put(row.Text("field_name"), row.Text("field_value"));
}

void SetClientReportVariables(TCounterSession* session, const QString& clientId, char organFlag,
                              IReportVariables& variables, const QStringList& alreadySet, bool reset)
{
    if (!session || IsBlank(clientId))
        return;
    // A caption equal to the flag itself counts as unknown: flag "1" with the caption "1" becomes
    // blank and is asked for below, while any other caption keeps the flag.
    const QString known = session->CommonInfo().Dictionary.GetCaption("organ_flag", organFlag);
    if (known == CharText(organFlag))
        organFlag = ' ';
    if (organFlag == ' ' || organFlag == '\0')
        organFlag = AskOrganFlag(*session, Trim(clientId), reset);
    if (organFlag == ' ' || organFlag == '\0')
        return;

    const QStringList names = OrganFieldNames(*session, organFlag, reset);
    THashMap values;
    LoadClientFieldValues(*session, Trim(clientId), values, reset);
    // A listed name without a value still gets the empty literal, so after a failed value request
    // that holds for all names not set already.
    for (const QString& name : names) {
        if (alreadySet.contains(name, Qt::CaseInsensitive))
            continue;
        // A quote in a client's value must not end the literal.
        variables.SetVariable(name, values.ContainsKey(name) ? QuotedLiteral(values.Get(name)) : "''");
    }
}

#pragma once

#include <QString>
#include <QStringList>

class IReportVariables;
class TCounterSession;
class THashMap;

/// Sets as report variables the fields that the counter keeps for the client's kind (the organ flag), except
/// those that the proof has set already. A flag that the dictionary does not know is asked of the counter.
/// `reset` gives the session's named parameters their header values before each request.
void SetClientReportVariables(TCounterSession* session, const QString& clientId, char organFlag,
                              IReportVariables& variables, const QStringList& alreadySet, bool reset);

/// The client's field values from the counter, by field name.
void LoadClientFieldValues(TCounterSession& session, const QString& clientId, THashMap& values, bool reset);

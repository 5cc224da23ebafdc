#pragma once

#include "counter/AgreementFunc.h"

/// Sends one of the six agreement functions with the session's named parameters, with `check` after the
/// counter review. Callers reset the parameters, set their values, call this and read the answer at once.
inline int ExecAgreementFlow(TCounterSession& session, int functionNo, bool showError, bool check)
{
    return ExecFlow(session, CallAgreementFunc, functionNo, showError, check);
}

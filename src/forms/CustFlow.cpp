#include "forms/CustFlow.h"

#include "counter/CustFunc.h"
#include "platform/Guard.h"

#include <QScopeGuard>

int ExecCustFlow(TBusiForm& form, int functionNo, bool showError, bool check)
{
    return ExecFlow(form.Session(), CallCustFunc, functionNo, showError, check);
}

int ExecInSetupContext(TBusiForm& form, int functionNo)
{
    if (form.IsWaitingForAnswer())
        return kRequestFailed;

    // Guarded like a handler, so that the form cannot be closed under its own request.
    int result = kRequestFailed;
    RunGuarded([&] {
        const auto restore = qScopeGuard([&form, live = form.GetCommonInfo()] { form.SetCommonInfo(live); });
        form.SetCommonInfo(form.SetupCommonInfo());
        result = ExecCustFlow(form, functionNo, /*showError*/ true, /*check*/ false);
    });
    return result;
}

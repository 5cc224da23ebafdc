#include "counter/Catalogue.h"

#include "counter/BusiFormReview.h"
#include "counter/CounterSession.h"
#include "platform/Boxes.h"

int CallCatalogued(TCounterSession& session, Catalogue catalogue, int functionNo, int sysNode, bool showError)
{
    for (const CatalogueEntry& entry : catalogue) {
        if (entry.functionNo == functionNo) {
            return Request(session, functionNo, entry.header)
                .Fields(entry.body)
                .Send({.sysNode = sysNode, .showError = showError, .fill = true, .timeout = entry.timeout});
        }
    }
    WarningDialog("客户端接口中找不到功能" + QString::number(functionNo) + "的定义");
    return kRequestFailed;
}

int ExecFlow(TCounterSession& session, Dispatcher* dispatch, int functionNo, bool showError, bool check)
{
    if (check) {
        if (const int refusal =
                session.Review().CheckAudit(functionNo, /*showError*/ true, /*showLevelMsg*/ true))
            return refusal;
    }
    return functionNo == 0 ? 0 : dispatch(session, functionNo, 0, showError);
}

#pragma once

#include "counter/Catalogue.h"

/// The customer functions, 143001 to 143935, that the host can run on a form.
Catalogue CustomerCatalogue();

/// The request routine of every function in the customer catalogue.
int CallCustFunc(TCounterSession& session, int functionNo, int sysNode, bool showError);

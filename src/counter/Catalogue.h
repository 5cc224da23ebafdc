#pragma once

#include "counter/Fields.h"

#include <vector>

class TCounterSession;

/// A counter function whose values all come from the session's named parameters.
struct CatalogueEntry {
    int functionNo;
    FieldList header;
    int timeout;
    std::vector<FieldDef> body;
};

using Catalogue = std::span<const CatalogueEntry>;

/// Sends the function of that number. For a number that the catalogue lacks it warns and gives -1.
int CallCatalogued(TCounterSession& session, Catalogue catalogue, int functionNo, int sysNode,
                   bool showError);

using Dispatcher = int(TCounterSession& session, int functionNo, int sysNode, bool showError);

/// With `check` the counter review, then the function. Number 0 sends nothing.
int ExecFlow(TCounterSession& session, Dispatcher* dispatch, int functionNo, bool showError, bool check);

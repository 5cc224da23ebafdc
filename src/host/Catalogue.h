#pragma once

#include "host/Fields.h"

#include <vector>

class TBusiForm;

/// A counter function whose values all come from the form's named parameters.
struct CatalogueEntry {
    int functionNo;
    FieldList header;
    int timeout;
    std::vector<FieldDef> body;
};

using Catalogue = std::span<const CatalogueEntry>;

/// Sends the function of that number. For a number that the catalogue lacks it warns and gives -1.
int CallCatalogued(TBusiForm& form, Catalogue catalogue, int functionNo, int sysNode, bool showError);

using Dispatcher = int(TBusiForm& form, int functionNo, int sysNode, bool showError);

/// With `check` the counter review, then the function. Number 0 sends nothing.
int ExecFlow(TBusiForm& form, Dispatcher* dispatch, int functionNo, bool showError, bool check);

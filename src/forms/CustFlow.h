#pragma once

#include "forms/BusiForm.h"

/// Sends a function of the customer catalogue, with `check` after the counter review. Number 0 sends nothing.
int ExecCustFlow(TBusiForm& form, int functionNo, bool showError, bool check);

/// Runs a catalogued function for the host, in the operator context that the form had at set-up.
int ExecInSetupContext(TBusiForm& form, int functionNo);

#pragma once

#include "counter/Catalogue.h"

#include <string_view>

namespace agreement_function {
constexpr int kMaintainTemplate = 148200;
constexpr int kQueryTemplates = 148201;
constexpr int kSign = 148202;
constexpr int kQueryAgreements = 148203;
constexpr int kCorrect = 148204;
constexpr int kCancel = 148205;
} // namespace agreement_function

/// Sends one of the six functions with the values of the session's named parameters. Any other number is
/// warned about and gives -1.
int CallAgreementFunc(TCounterSession& session, int functionNo, int sysNode, bool showError);

/// The width of the named string field of one of the six functions; 0 when it has no such field.
int AgreementFieldWidth(int functionNo, std::string_view field);

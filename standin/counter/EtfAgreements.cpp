#include "standin/counter/Functions.h"

namespace standin {

void ServeEtfAgreements(Counter& /*counter*/) {}

} // namespace standin

#include "standin/counter/Functions.h"

namespace standin {

void ServeAgreements(Counter& /*counter*/) {}

} // namespace standin

#include "standin/counter/Functions.h"

namespace standin {

void ServeVerification(Counter& /*counter*/) {}

} // namespace standin

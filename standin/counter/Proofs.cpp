#include "standin/counter/Functions.h"

namespace standin {

void ServeProofs(Counter& /*counter*/) {}

} // namespace standin

#include "standin/counter/Functions.h"

namespace standin {

void ServeReferenceData(Counter& /*counter*/) {}

} // namespace standin

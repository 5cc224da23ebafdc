#include "standin/counter/Functions.h"

namespace standin {

void ServeTemplates(Counter& /*counter*/) {}

} // namespace standin

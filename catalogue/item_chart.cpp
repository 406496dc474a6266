#include "catalogue/handlers.h"

namespace tangxi {

void RegisterItemChartHandlers() {}

}  // namespace tangxi

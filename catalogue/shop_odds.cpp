#include "catalogue/handlers.h"

namespace tangxi {

void RegisterShopOddsHandlers() {}

}  // namespace tangxi

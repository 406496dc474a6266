#include "catalogue/handlers.h"

namespace tangxi {

void RegisterLineupPageHandlers() {}

}  // namespace tangxi

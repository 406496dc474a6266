#include "catalogue/handlers.h"

namespace tangxi {

void RegisterLineupListHandlers() {}

}  // namespace tangxi

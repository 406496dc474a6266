#include "feedback/handlers.h"

namespace tangxi {

void RegisterFeedbackHandlers() {}

}  // namespace tangxi

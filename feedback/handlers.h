// Registration of the feedback window's handlers.
#pragma once

namespace tangxi {

void RegisterFeedbackHandlers();

}  // namespace tangxi

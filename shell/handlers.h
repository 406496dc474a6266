// Registration of each window's handlers, one routine per source file.
#pragma once

#include "platform/runtime/runtime.h"

namespace tangxi {

// The handler of events the program takes no notice of (mouse moves over a
// picture, a label's feedback), shared by every window that binds one.
void IgnoreEvent(const EventArgs& args);

void RegisterMainBarHandlers();
void RegisterPromptBoxHandlers();
void RegisterDonationHandlers();
void RegisterInstructionsHandlers();

}  // namespace tangxi

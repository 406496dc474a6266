// Registration of each window's handlers, one routine per source file.
#pragma once

namespace tangxi {

void RegisterMainBarHandlers();
void RegisterPromptBoxHandlers();
void RegisterDonationHandlers();
void RegisterInstructionsHandlers();

}  // namespace tangxi

// The program's entry and the registration of every window handler.
#pragma once

namespace tangxi {

// Binds every handler name the window data uses to its function.
void RegisterProgramHandlers();

// Called once by the window run time; returns 0.
int ProgramStart();

// The start signal for a launcher; returns 0 (a module initialiser).
int WriteStartSignal();

}  // namespace tangxi

#include "shell/program_start.h"

#include "platform/runtime/runtime.h"

namespace tangxi {

void RegisterProgramHandlers() {}

int ProgramStart() {
  InitializeRuntime();
  RunMessageLoop();
  return 0;
}

}  // namespace tangxi

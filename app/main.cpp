// The executable: hands the program's entry to the window run time.
#include "platform/runtime/runtime.h"
#include "shell/program_start.h"

int main(int argc, char** argv) {
  tangxi::RegisterProgramHandlers();
  return tangxi::RunProgram(argc, argv, &tangxi::ProgramStart);
}

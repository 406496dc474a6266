/*
 * Queues three confirm clicks before running the entry, because each start-up prompt box opens
 * modally while it runs.
 */
#include "tests/support/start_program.h"

#include <gtest/gtest.h>

#include "shell/program_start.h"

namespace tangxi::test {

void StartProgram(UiDriver& ui) {
  RegisterProgramHandlers();
  for (int i = 0; i < 3; ++i)
    ui.QueueModalClick("PromptBoxWindow", u8"按钮EX_确认");
  EXPECT_EQ(ProgramStart(), 0);
}

}  // namespace tangxi::test

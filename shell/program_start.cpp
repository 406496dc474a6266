#include "shell/program_start.h"

#include "catalogue/handlers.h"
#include "feedback/handlers.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/text_ops.h"
#include "platform/win32/shared_memory.h"
#include "shell/handlers.h"
#include "shell/prompt_box.h"
#include "shell/window_ids.h"

namespace tangxi {
namespace {

// At exit: the texts and icon of the last prompt request. Built-in texts and
// pictures are never released.
void FreeGlobalsAtExit() {
  FreePromptBoxRequest();
}

}  // namespace

// When the program runs from a file ending in ".tmp" (a launcher's copy), it
// tells the launcher it has started: three zero bytes at the start of the
// launcher's shared memory. The launcher creates the mapping; without one, or
// with one too short for the three bytes, nothing is written.
int WriteStartSignal() {
  if (ToLowerCase(TextRight(GetExecutableName(), 4)) != ".tmp")
    return 0;
  const Text name = ToFullWidth("Movra-TK");
  const std::int32_t mapping =
      OpenFileMappingA(FILE_MAP_READ | FILE_MAP_WRITE, false, name.c_str());
  void* view = MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0);
  static const char kZeros[3] = {0, 0, 0};
  if (view != nullptr && MappedViewSize(view) >= sizeof kZeros) {
    RtlMoveMemory(view, kZeros, sizeof kZeros);
  }
  CloseHandle(mapping);
  // The view stays mapped until the process ends.
  return 0;
}

void RegisterProgramHandlers() {
  RegisterMainBarHandlers();
  RegisterPromptBoxHandlers();
  RegisterDonationHandlers();
  RegisterInstructionsHandlers();
  RegisterLineupListHandlers();
  RegisterLineupPageHandlers();
  RegisterItemChartHandlers();
  RegisterShopOddsHandlers();
  RegisterFeedbackHandlers();
}

int ProgramStart() {
  InitializeRuntime();
  RegisterExitRoutine(&FreeGlobalsAtExit);
  WriteStartSignal();
  LoadStartupWindow(MainWindow);
  RunMessageLoop();
  return 0;
}

}  // namespace tangxi

// Starts the program headless and, when its first prompt box shows, prints
// the first three bytes of the start signal's shared memory (or "none") and
// ends: the signal must be written before anything is shown.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/runtime/runtime.h"
#include "platform/runtime/testing.h"
#include "shell/program_start.h"
#include "tests/shell/start_signal/mapping_name.h"

namespace {

void Report() {
  int fd = shm_open(StartSignalMappingName().c_str(), O_RDONLY, 0);
  if (fd < 0) {
    std::printf("none\n");
    return;
  }
  unsigned char bytes[3] = {0xFF, 0xFF, 0xFF};
  ssize_t n = read(fd, bytes, sizeof bytes);
  close(fd);
  std::printf("%zd:%02X%02X%02X\n", n, bytes[0], bytes[1], bytes[2]);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  tangxi::hooks::SetMessageBoxResponder([](const tangxi::hooks::MessageBoxRequest&) { return 1; });
  tangxi::hooks::SetModalHook([](tangxi::WindowId) {
    Report();
    std::fflush(stdout);
    std::_Exit(0);
  });
  tangxi::RegisterProgramHandlers();
  return tangxi::RunProgram(argc, argv, &tangxi::ProgramStart);
}

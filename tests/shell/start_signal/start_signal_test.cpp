// The start signal, against real POSIX shared memory, with the program run
// under many file names.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/shell/start_signal/mapping_name.h"

#include <gtest/gtest.h>

#include "tests/shell/start_signal/mapping_name.h"

namespace {

namespace fs = std::filesystem;

// A mapping of `size` bytes, all 0xAB, as the launcher would create it.
void CreateMapping(std::size_t size) {
  shm_unlink(StartSignalMappingName().c_str());
  int fd = shm_open(StartSignalMappingName().c_str(), O_CREAT | O_RDWR, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
  std::string fill(size, '\xAB');
  ASSERT_EQ(write(fd, fill.data(), fill.size()), static_cast<ssize_t>(size));
  close(fd);
}

// Runs the program as `fileName` and returns what it reports.
std::string RunAs(const std::string& fileName) {
  fs::create_directories(PROBE_WORK_DIR);
  const fs::path link = fs::path(PROBE_WORK_DIR) / fileName;
  fs::remove(link);
  std::error_code error;
  fs::create_hard_link(PROBE_PATH, link, error);
  if (error)
    fs::copy_file(PROBE_PATH, link);
  std::string command = "QT_QPA_PLATFORM=offscreen '" + link.string() + "' 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 128> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
      out += buffer.data();
    pclose(pipe);
  }
  fs::remove(link);
  while (!out.empty() && out.back() == '\n')
    out.pop_back();
  return out;
}

// Every case shares the one mapping name, so they run in one test, in turn.
TEST(StartSignalTest, WrittenOnlyFromAFileEndingInTmpAndBeforeAnythingShows) {
  struct Case {
    const char* fileName;
    std::size_t mappingSize;  // 0: no mapping
    const char* report;
  };
  const Case cases[] = {
      {"Tangxi.exe", 16, "3:ABABAB"},
      {"Tangxi.tmp", 16, "3:000000"},
      {"Tangxi.TMP", 16, "3:000000"},
      {"Tangxi.Tmp", 16, "3:000000"},
      {"Tangxi.tmpx", 16, "3:ABABAB"},
      {"Tangxitmp", 16, "3:ABABAB"},
      {"Tangxi.tmp", 3, "3:000000"},
      {"Tangxi.tmp", 1, "1:ABFFFF"},  // too short for the signal: left alone
      {"Tangxi.tmp", 0, "none"},      // no launcher: start-up goes on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fileName) + " with a mapping of " + std::to_string(c.mappingSize));
    shm_unlink(StartSignalMappingName().c_str());
    if (c.mappingSize > 0)
      CreateMapping(c.mappingSize);
    EXPECT_EQ(RunAs(c.fileName), c.report);
  }
  shm_unlink(StartSignalMappingName().c_str());
}

}  // namespace

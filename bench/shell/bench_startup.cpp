// Start-up times of the program, against a bare Qt program that shows one
// frameless window of the bar's size, both measured in the same run by
// spawning them. Run with --benchmark_repetitions=N to get medians.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

extern char** environ;

namespace {

long long Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Spawns the probe and returns the moments it reported, with "spawned" for
// the moment just before the spawn.
std::map<std::string, long long> RunProbe(const char* mode) {
  std::map<std::string, long long> moments;
  int out[2];
  if (pipe(out) != 0)
    return moments;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
  char* argv[] = {const_cast<char*>(PROBE_PATH), const_cast<char*>(mode), nullptr};
  pid_t pid = 0;
  moments["spawned"] = Now();
  int rc = posix_spawn(&pid, PROBE_PATH, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return moments;
  }
  FILE* in = fdopen(out[0], "r");
  char label[64];
  long long at = 0;
  while (std::fscanf(in, "%63s %lld", label, &at) == 2)
    moments[label] = at;
  std::fclose(in);
  waitpid(pid, nullptr, 0);
  return moments;
}

void Between(benchmark::State& state, const char* mode, const char* from, const char* to) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  for (auto _ : state) {
    auto m = RunProbe(mode);
    if (m.count(from) == 0 || m.count(to) == 0) {
      state.SkipWithError("the probe did not report");
      break;
    }
    state.SetIterationTime(static_cast<double>(m[to] - m[from]) / 1e9);
  }
}

void BM_ProcessStartToFirstPromptBox(benchmark::State& state) {
  Between(state, "program", "spawned", "first_box");
}
void BM_ThirdAnswerToBarShown(benchmark::State& state) {
  Between(state, "program", "third_answer", "bar_shown");
}
void BM_BareQtFramelessWindowShown(benchmark::State& state) {
  Between(state, "bare", "spawned", "shown");
}

BENCHMARK(BM_ProcessStartToFirstPromptBox)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_ThirdAnswerToBarShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BareQtFramelessWindowShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();

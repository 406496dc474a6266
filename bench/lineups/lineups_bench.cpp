// The lineup pages' cost: the memory that stays with the process once all
// eighteen pages a user can open are loaded (each opened, painted and hidden
// in turn, as the list rows leave them), and the time from a row's press to
// the first paint of one page, with a cold and a warm picture cache.
#include <QApplication>
#include <QImage>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "catalogue/lineup_windows.h"
#include "platform/kit/pictures.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/testing.h"
#include "shell/program_start.h"

namespace tangxi {
namespace {

// The process's resident set, from /proc.
double ResidentMiB() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr)
    return 0;
  char line[256];
  long kib = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmRSS:", 6) == 0)
      std::sscanf(line + 6, "%ld", &kib);
  }
  std::fclose(status);
  return static_cast<double>(kib) / 1024;
}

void StartOnce() {
  static bool started = false;
  if (started)
    return;
  started = true;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  hooks::SetDrivenLoop(true);
  RegisterProgramHandlers();
  InitializeRuntime();
}

// As a list row does it: every other page hidden, this one shown and loaded.
QWidget* OpenFromRow(WindowId page) {
  for (WindowId other : kLineupWindows) {
    if (other != page)
      WriteControlProperty(other, prop::Visible, 0);
  }
  WriteControlProperty(page, prop::Visible, 1);
  LoadWindow(page);
  return hooks::WindowWidget(page);
}

void Paint(QWidget* window) {
  QImage target(window->size(), QImage::Format_ARGB32_Premultiplied);
  window->render(&target);
  QApplication::processEvents();
}

void UnloadAll() {
  for (WindowId page : kLineupWindows) {
    if (IsCreated(page))
      UnloadWindow(page, true);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

// NotHammerGodWindow has no enabled row.
constexpr std::size_t kOpenable = std::size(kLineupWindows) - 1;

void BM_AllEighteenPagesLoaded(benchmark::State& state) {
  StartOnce();
  double growth = 0;
  double firstPage = 0;
  std::size_t decoded = 0;
  for (auto _ : state) {
    state.PauseTiming();
    UnloadAll();
    kit::ClearPictureCaches();
    const double before = ResidentMiB();
    state.ResumeTiming();
    for (std::size_t i = 0; i < kOpenable; ++i) {
      Paint(OpenFromRow(kLineupWindows[i]));
      if (i == 0)
        firstPage = ResidentMiB() - before;
    }
    state.PauseTiming();
    growth = ResidentMiB() - before;
    decoded = kit::DecodeCacheBytes();
    state.ResumeTiming();
  }
  state.counters["rss_growth_MiB"] = growth;
  // The first page also pays what any first window pays (fonts, glyphs) and
  // decodes the portraits and icons the others share.
  state.counters["first_page_MiB"] = firstPage;
  state.counters["each_further_page_MiB"] = (growth - firstPage) / (kOpenable - 1);
  state.counters["decode_cache_MiB"] = static_cast<double>(decoded) / (1024 * 1024);
  UnloadAll();
}

// From the press to the first paint of a page not loaded yet.
void LoadAndFirstPaint(benchmark::State& state, WindowId page, bool cold) {
  StartOnce();
  UnloadAll();
  kit::ClearPictureCaches();
  for (auto _ : state) {
    state.PauseTiming();
    if (cold)
      kit::ClearPictureCaches();
    state.ResumeTiming();
    Paint(OpenFromRow(page));
    state.PauseTiming();
    UnloadWindow(page, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}

// The largest board picture (1,085 pixels wide).
void BM_LoadAndFirstPaint_MechMysticProtector_ColdCache(benchmark::State& state) {
  LoadAndFirstPaint(state, MechMysticProtectorWindow, true);
}
void BM_LoadAndFirstPaint_MechMysticProtector_WarmCache(benchmark::State& state) {
  LoadAndFirstPaint(state, MechMysticProtectorWindow, false);
}
// A guided page with three core rows.
void BM_LoadAndFirstPaint_ProjectSniper_ColdCache(benchmark::State& state) {
  LoadAndFirstPaint(state, ProjectSniperWindow, true);
}

// Showing a hidden page again: nothing is created or filled.
void BM_ShowHiddenPageAgain(benchmark::State& state) {
  StartOnce();
  UnloadAll();
  Paint(OpenFromRow(AstroVanguardWindow));
  Paint(OpenFromRow(GreatDragonWindow));
  bool first = true;
  for (auto _ : state) {
    Paint(OpenFromRow(first ? AstroVanguardWindow : GreatDragonWindow));
    first = !first;
  }
  UnloadAll();
}

BENCHMARK(BM_AllEighteenPagesLoaded)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadAndFirstPaint_MechMysticProtector_ColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndFirstPaint_MechMysticProtector_WarmCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndFirstPaint_ProjectSniper_ColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowHiddenPageAgain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tangxi

BENCHMARK_MAIN();

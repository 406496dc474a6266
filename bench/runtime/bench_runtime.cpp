// Window loading and window data start-up costs.
#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "platform/runtime/runtime.h"
#include "platform/runtime/testing.h"
#include "shell/program_start.h"

namespace tangxi {
namespace {

void Prepare() {
  static bool done = false;
  if (done)
    return;
  done = true;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  RegisterProgramHandlers();
  hooks::SetDrivenLoop(true);
  hooks::SetMessageBoxResponder([](const hooks::MessageBoxRequest&) { return 1; });
}

// Counts the paints a window receives.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      ++paints;
    return false;
  }
  int paints = 0;
};

// A window of 100 controls, from LoadWindow until its first paint, with
// fonts and skins already resolved by an earlier load.
void BM_LoadWindowOf100ControlsToFirstPaint(benchmark::State& state) {
  Prepare();
  InitializeRuntime();
  const WindowId window = FindWindowByName("BenchHundred");
  LoadWindow(window);
  UnloadWindow(window);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (auto _ : state) {
    PaintCounter counter;
    LoadWindow(window);
    hooks::WindowWidget(window)->installEventFilter(&counter);
    while (counter.paints == 0)
      QCoreApplication::processEvents();
    state.PauseTiming();
    UnloadWindow(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadWindowOf100ControlsToFirstPaint)->Unit(benchmark::kMillisecond);

// Reading and checking every window data file, as InitializeRuntime does at
// start.
void BM_ParseAndCheckAllWindowData(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    hooks::ResetRuntime();
    InitializeRuntime();
  }
}
BENCHMARK(BM_ParseAndCheckAllWindowData)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tangxi

BENCHMARK_MAIN();

// Painting windows full of pictures: the first paint of a window with 60
// picture boxes with a cold and a warm picture cache, a board picture in its
// box, and the repaint of a window of 63 pictures once they are scaled.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/kit/pictures.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/testing.h"

namespace tangxi {
namespace {

// Each id gets its own window data in StartOnce, and WindowJson derives that window's unit id from
// the id's low 24 bits.
constexpr WindowId kSixty{0x52BE0001};
constexpr WindowId kChart{0x52BE0002};
constexpr WindowId kBoard{0x52BE0003};

// A 120x120 portrait-like PNG of its own: a gradient with noise, so that
// every picture is distinct and compresses like a real one.
ByteSet Portrait(int seed) {
  // A channel adds a random offset n in 0..23 to terms from the position and the seed, and is
  // masked to 0..255. Because the generator is seeded, a seed gives the same bytes on every run.
  // For seed 0, pixel (0,0) and n=5, the colour is (5,5,5).
  QImage image(120, 120, QImage::Format_ARGB32);
  QRandomGenerator random(static_cast<quint32>(seed));
  for (int y = 0; y < 120; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < 120; ++x) {
      const int n = static_cast<int>(random.bounded(24));
      line[x] = qRgb((x * 2 + seed * 7 + n) & 0xFF, (y * 2 + n) & 0xFF, (seed * 31 + n) & 0xFF);
    }
  }
  // The PNG is encoded into memory, and the ByteSet is built from its bytes and size.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return ByteSet(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

ByteSet Board() {
  // 40 circles of radius 45 are drawn in 4 rows of 10, spaced 105 pixels across and 130 down. For
  // example, i=13 is centred at (345,190).
  QImage image(1085, 583, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient g(0, 0, 1085, 583);
  g.setColorAt(0, QColor(40, 90, 60));
  g.setColorAt(1, QColor(20, 40, 90));
  p.fillRect(image.rect(), g);
  for (int i = 0; i < 40; ++i) {
    p.setBrush(QColor::fromHsv(i * 9, 200, 220));
    p.drawEllipse(QPoint(30 + (i % 10) * 105, 60 + (i / 10) * 130), 45, 45);
  }
  // Painting is ended before the image is encoded.
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return ByteSet(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Window data of `boxes` PictureEx boxes of `side` pixels in rows of 10.
std::string WindowJson(const char* name, WindowId id, int boxes, int side) {
  // Box ids start one above 0x16000000 and rise by one per box, the same ids LoadWithPictures
  // writes to. With side 35, box 23 sits at x=5+3*45=140 and y=60+2*45=150.
  std::string controls;
  for (int i = 0; i < boxes; ++i) {
    char box[256];
    std::snprintf(
        box, sizeof box,
        R"({"name": "box%d", "kind": "PictureEx", "id": "0x%08X", "rect": [%d, %d, %d, %d]},)", i,
        0x16000001u + static_cast<unsigned>(i), 5 + (i % 10) * (side + 10),
        60 + (i / 10) * (side + 10), side, side);
    controls += box;
  }
  char head[256];
  // The unit id ORs 0x06000000 with the window id's low 24 bits plus one. For kSixty that gives
  // 0x06000002.
  std::snprintf(
      head, sizeof head,
      R"({"name": "%s", "id": "0x%08X", "unitId": "0x%08X", "size": [460, 520], "visible": false, "controls": [)",
      name, id.value, 0x06000000u | ((id.value & 0xFFFFFF) + 1));
  // The WindowEx control closes the array, so the comma after the last picture box is followed by
  // an element.
  return std::string(head) + controls +
         R"({"name": "unit", "kind": "WindowEx", "id": "0x16FFFFFF", "rect": [0, 0, 48, 48], "border": 3, "skin": "exui默认窗口皮肤"}]})";
}

// The list is built on first use and filled only by StartOnce. Callers index it, so they may ask
// for at most 63 pictures.
std::vector<ByteSet>& Pictures() {
  static std::vector<ByteSet> pictures;
  return pictures;
}

// Every benchmark calls this, and the guard makes the set-up run once per process. The window data
// is added before InitializeRuntime so the runtime has it at start. The offscreen platform is used
// unless one is already set.
void StartOnce() {
  static bool started = false;
  if (started)
    return;
  started = true;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  hooks::SetDrivenLoop(true);
  hooks::AddWindowData("bench/sixty.json", WindowJson("SixtyWindow", kSixty, 60, 35));
  hooks::AddWindowData("bench/chart.json", WindowJson("ChartWindow", kChart, 63, 35));
  hooks::AddWindowData("bench/board.json", WindowJson("BoardWindow", kBoard, 1, 440));
  InitializeRuntime();
  // 63 pictures cover the largest window, the 63-box chart.
  for (int i = 0; i < 63; ++i)
    Pictures().push_back(Portrait(i));
}

// The boxes are looked up by the same ids WindowJson gave them, so `boxes` must not exceed that
// window's box count.
QWidget* LoadWithPictures(WindowId id, int boxes) {
  LoadWindow(id);
  for (int i = 0; i < boxes; ++i) {
    ControlRef box{id, ControlId{0x16000001u + static_cast<unsigned>(i)}};
    WriteControlProperty(box, prop::PictureExPicture, Pictures()[static_cast<std::size_t>(i)]);
  }
  return hooks::WindowWidget(id);
}

void Unload(WindowId id) {
  UnloadWindow(id, true);
  // Widgets left for deferred deletion are freed now, so they do not pile up across iterations.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Only render is timed, since load and unload run paused. The caches are cleared once before the
// loop, so in the warm variant only the first iteration decodes.
void FirstPaint(benchmark::State& state, bool cold) {
  StartOnce();
  QImage target(460, 520, QImage::Format_ARGB32_Premultiplied);
  kit::ClearPictureCaches();
  for (auto _ : state) {
    state.PauseTiming();
    if (cold)
      kit::ClearPictureCaches();
    QWidget* window = LoadWithPictures(kSixty, 60);
    state.ResumeTiming();
    window->render(&target);
    state.PauseTiming();
    Unload(kSixty);
    state.ResumeTiming();
  }
  // The counter reports the decode cache as the last iteration left it.
  state.counters["decoded_KiB"] = static_cast<double>(kit::DecodeCacheBytes()) / 1024;
}

void BM_FirstPaint60Pictures_ColdCache(benchmark::State& state) {
  FirstPaint(state, true);
}
void BM_FirstPaint60Pictures_WarmCache(benchmark::State& state) {
  FirstPaint(state, false);
}

// The board is encoded once, outside the loop. Each iteration clears the caches and loads untimed,
// then times a single render.
void BM_FirstPaintBoardPicture_ColdCache(benchmark::State& state) {
  StartOnce();
  const ByteSet board = Board();
  QImage target(460, 520, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    state.PauseTiming();
    kit::ClearPictureCaches();
    LoadWindow(kBoard);
    WriteControlProperty(ControlRef{kBoard, ControlId{0x16000001u}}, prop::PictureExPicture, board);
    QWidget* window = hooks::WindowWidget(kBoard);
    state.ResumeTiming();
    window->render(&target);
    state.PauseTiming();
    Unload(kBoard);
    state.ResumeTiming();
  }
}

void BM_Repaint63Pictures(benchmark::State& state) {
  StartOnce();
  // The chart window stays loaded across every iteration and is unloaded only at the end.
  QWidget* window = LoadWithPictures(kChart, 63);
  QImage target(460, 520, QImage::Format_ARGB32_Premultiplied);
  window->render(&target);  // the first paint decodes and scales
  for (auto _ : state) {
    window->render(&target);
    // This keeps the compiler from treating the writes to target as unused.
    benchmark::ClobberMemory();
  }
  Unload(kChart);
}

// All four benchmarks report in milliseconds.
BENCHMARK(BM_FirstPaint60Pictures_ColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaint60Pictures_WarmCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintBoardPicture_ColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint63Pictures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tangxi

// This supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();

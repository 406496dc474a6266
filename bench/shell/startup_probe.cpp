// Reports, on CLOCK_MONOTONIC, when the program's first prompt box is first
// painted, when the third box is answered and when the bar is first painted;
// or, with "bare", when a plain frameless Qt window of the bar's size is first
// painted.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

#include "platform/kit/control.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/testing.h"
#include "shell/program_start.h"

namespace {

long long Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Reports the first paint of a widget under a label, then runs `then`.
class FirstPaint : public QObject {
 public:
  FirstPaint(const char* label, std::function<void()> then)
      : label_(label), then_(std::move(then)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      std::printf("%s %lld\n", label_, Now());
      std::fflush(stdout);
      if (then_)
        QTimer::singleShot(0, then_);
    }
    return false;
  }

 private:
  const char* label_;
  std::function<void()> then_;
  bool seen_ = false;
};

void Click(QWidget* widget) {
  QWidget* top = widget->window();
  top->winId();
  const QPoint at = widget->mapTo(top, widget->rect().center());
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

void End() {
  std::_Exit(0);
}

int RunBare(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget bar(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  bar.resize(679, 95);
  bar.move(35, 15);
  FirstPaint paint("shown", End);
  bar.installEventFilter(&paint);
  bar.show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  if (argc > 1 && std::strcmp(argv[1], "bare") == 0)
    return RunBare(argc, argv);

  static int boxes = 0;
  static FirstPaint barPaint("bar_shown", End);
  tangxi::hooks::SetMessageBoxResponder([](const tangxi::hooks::MessageBoxRequest&) { return 1; });
  tangxi::hooks::SetModalHook([](tangxi::WindowId box) {
    ++boxes;
    auto answer = [box] {
      if (boxes == 3)
        std::printf("third_answer %lld\n", Now());
      Click(tangxi::hooks::ControlWidget(tangxi::FindControl(box, "按钮EX_确认")));
    };
    if (boxes > 1) {
      QTimer::singleShot(0, answer);
      return;
    }
    // The first box counts as shown once it is painted.
    static FirstPaint boxPaint("first_box", answer);
    tangxi::hooks::WindowWidget(box)->installEventFilter(&boxPaint);
    tangxi::hooks::WindowWidget(tangxi::FindWindowByName("MainWindow"))
        ->installEventFilter(&barPaint);
  });
  tangxi::RegisterProgramHandlers();
  return tangxi::RunProgram(argc, argv, &tangxi::ProgramStart);
}

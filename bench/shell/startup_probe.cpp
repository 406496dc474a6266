// Reports, on CLOCK_MONOTONIC, when the program's first prompt box shows,
// when the third box is answered and when the bar is first painted; or, with
// "bare", when a plain frameless Qt window of the bar's size is first painted.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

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

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(const char* label) : label_(label) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      std::printf("%s %lld\n", label_, Now());
      std::fflush(stdout);
      std::_Exit(0);
    }
    return false;
  }

 private:
  const char* label_;
};

void Click(QWidget* widget) {
  QWidget* top = widget->window();
  top->winId();
  const QPoint at = widget->mapTo(top, widget->rect().center());
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

int RunBare(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget bar(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  bar.resize(679, 95);
  bar.move(35, 15);
  FirstPaint paint("shown");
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

  static FirstPaint barPaint("bar_shown");
  static int boxes = 0;
  tangxi::hooks::SetMessageBoxResponder([](const tangxi::hooks::MessageBoxRequest&) { return 1; });
  tangxi::hooks::SetModalHook([](tangxi::WindowId box) {
    ++boxes;
    if (boxes == 1) {
      std::printf("first_box %lld\n", Now());
      tangxi::hooks::WindowWidget(tangxi::FindWindowByName("MainWindow"))
          ->installEventFilter(&barPaint);
    }
    QTimer::singleShot(0, [box] {
      if (boxes == 3)
        std::printf("third_answer %lld\n", Now());
      Click(tangxi::hooks::ControlWidget(tangxi::FindControl(box, "按钮EX_确认")));
    });
  });
  tangxi::RegisterProgramHandlers();
  return tangxi::RunProgram(argc, argv, &tangxi::ProgramStart);
}

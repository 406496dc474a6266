/*
 * Drives the program in-process through Qt input events and the run time's test hooks. The
 * constructor installs the hooks: message boxes are recorded and answered from a queue, and each
 * modal window goes to OnModal, which takes the next queued action and runs it from a zero-delay
 * timer. Lookups go from a window name to a WindowId, then to a ControlRef found by the control's
 * GBK name, then to its widget. Each input call ends with Process, so posted events and deferred
 * deletions are handled before the test reads anything. The destructor checks that the modal queue
 * was used up and resets the run time.
 */
#include "tests/support/ui_driver.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "platform/win32/gbk.h"

namespace tangxi::test {
namespace {

// The same bytes reinterpreted as char, with no copy, so the view is valid only as long as `s` is.
std::string_view AsChars(std::u8string_view s) {
  return {reinterpret_cast<const char*>(s.data()), s.size()};
}

// winId() forces Qt to create the native window, so windowHandle() returns the QWindow that the
// QTest mouse calls need instead of null.
QWindow* NativeWindow(QWidget* w) {
  w->winId();
  return w->windowHandle();
}

}  // namespace

// A failed conversion records a non-fatal failure and the test goes on with `out` as the
// conversion left it.
Text Gbk(std::u8string_view utf8) {
  Text out;
  EXPECT_TRUE(Utf8ToGbk(AsChars(utf8), &out)) << "not representable in GBK";
  return out;
}

std::string Utf8(const Text& gbk) {
  return GbkToUtf8(gbk);
}

// Applies the same headless default as the test main, so a driver also works under a main that did
// not set it.
UiDriver::UiDriver() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  hooks::ResetRuntime();
  hooks::SetDrivenLoop(true);
  // Every box is recorded, even when no answer is queued; queued answers are used first in, first
  // out, and the default is 1.
  hooks::SetMessageBoxResponder([this](const hooks::MessageBoxRequest& request) {
    boxes_.push_back(request);
    if (boxAnswers_.empty())
      return 1;
    int answer = boxAnswers_.front();
    boxAnswers_.pop_front();
    return answer;
  });
  hooks::SetModalHook([this](WindowId w) { OnModal(w); });
}

// The modal hook is removed before the reset, but the message-box responder stays until after it,
// so a box raised during the reset is still answered and recorded.
UiDriver::~UiDriver() {
  EXPECT_TRUE(modals_.empty()) << modals_.size() << " queued modal answers were never used";
  hooks::SetModalHook(nullptr);
  hooks::ResetRuntime();
  hooks::SetMessageBoxResponder(nullptr);
}

void UiDriver::Initialize() {
  InitializeRuntime();
}

void UiDriver::QueueModal(ModalAction action) {
  modals_.push_back(std::move(action));
}

// Copies the names into owned strings, because the action runs later, after the caller's views may
// be gone.
void UiDriver::QueueModalClick(std::string_view window, std::u8string_view control) {
  std::string w(window);
  std::u8string c(control);
  QueueModal([w, c](UiDriver& ui, WindowId) { ui.Click(w, c); });
}

// Every modal window is recorded, whether or not it is answered. With no action queued, the test
// fails and the window is closed from the modal loop, so the loop can end instead of hanging.
void UiDriver::OnModal(WindowId window) {
  modalsSeen_.push_back(window);
  if (modals_.empty()) {
    ADD_FAILURE() << "a modal window appeared with no answer queued";
    // Looks the window up again, since it may already be gone by the time the timer fires.
    QTimer::singleShot(0, [window] {
      if (QWidget* w = hooks::WindowWidget(window))
        w->close();
    });
    return;
  }
  // Queued actions are used in order: the n-th one answers the n-th modal window.
  ModalAction action = std::move(modals_.front());
  modals_.pop_front();
  // Runs inside the modal loop, once it has started.
  QTimer::singleShot(0, [this, action = std::move(action), window] { action(*this, window); });
}

WindowId UiDriver::Window(std::string_view window) const {
  return FindWindowByName(window);
}

// Control names are looked up as GBK, the encoding the program holds them in.
ControlRef UiDriver::Control(std::string_view window, std::u8string_view control) const {
  return FindControl(Window(window), Gbk(control));
}

kit::Control* UiDriver::Widget(std::string_view window, std::u8string_view control) const {
  return hooks::ControlWidget(Control(window, control));
}

QWidget* UiDriver::WindowWidget(std::string_view window) const {
  return hooks::WindowWidget(Window(window));
}

// Maps the control's centre into its top-level window's coordinates and clicks there, so whichever
// control lies on top at that point takes the click.
void UiDriver::Click(std::string_view window, std::u8string_view control) {
  kit::Control* widget = Widget(window, control);
  if (widget == nullptr) {
    ADD_FAILURE() << "click on a control of a window that is not loaded: " << window;
    return;
  }
  QWidget* top = widget->window();
  ClickAt(window, widget->mapTo(top, widget->rect().center()));
}

// Modal answers must be queued before this call: the release does not return while a modal window
// it opened is still open.
void UiDriver::ClickAt(std::string_view window, QPoint windowPos) {
  QWidget* top = WindowWidget(window);
  if (top == nullptr) {
    ADD_FAILURE() << "click on a window that is not loaded: " << window;
    return;
  }
  QWindow* native = NativeWindow(top);
  QTest::mouseMove(native, windowPos);
  QTest::mousePress(native, Qt::LeftButton, Qt::NoModifier, windowPos);
  // The release may run a handler that opens a modal window; it returns
  // when that window has gone.
  QTest::mouseRelease(native, Qt::LeftButton, Qt::NoModifier, windowPos);
  Process();
}

// On a null widget, ASSERT_NE fails the test and returns from this function only.
void UiDriver::Hover(std::string_view window, std::u8string_view control) {
  kit::Control* widget = Widget(window, control);
  ASSERT_NE(widget, nullptr);
  MoveMouse(window, widget->mapTo(widget->window(), widget->rect().center()));
}

void UiDriver::MoveMouse(std::string_view window, QPoint windowPos) {
  QWidget* top = WindowWidget(window);
  ASSERT_NE(top, nullptr);
  QTest::mouseMove(NativeWindow(top), windowPos);
  Process();
}

// The window is made active and its events are processed before focus is set, so the focus lands
// in an active window.
void UiDriver::Focus(std::string_view window, std::u8string_view control) {
  kit::Control* widget = Widget(window, control);
  ASSERT_NE(widget, nullptr);
  QWidget* top = widget->window();
  QApplication::setActiveWindow(top);
  Process();
  widget->setFocus(Qt::MouseFocusReason);
  Process();
}

// Keys go to the focus proxy when there is one, because that widget takes the keyboard input.
// ASCII characters are sent as key clicks; any other character is sent alone as an input-method
// commit.
void UiDriver::Type(std::string_view window, std::u8string_view control, const QString& text) {
  Focus(window, control);
  kit::Control* widget = Widget(window, control);
  QWidget* target = widget->focusProxy() != nullptr ? widget->focusProxy() : widget;
  for (QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(target, c.toLatin1());
    } else {
      // Chinese text arrives from the input method as a committed string.
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QApplication::sendEvent(target, &commit);
    }
  }
  Process();
}

// close() sends a close event, just as the system's close command does, so the program's close
// handling runs and may refuse it.
void UiDriver::CloseFromSystem(std::string_view window) {
  QWidget* top = WindowWidget(window);
  ASSERT_NE(top, nullptr);
  top->close();
  Process();
}

// Asks the run time whether the window is created; this does not depend on whether it is visible.
bool UiDriver::IsLoaded(std::string_view window) const {
  return IsCreated(Window(window));
}

bool UiDriver::IsShown(std::string_view window) const {
  QWidget* w = WindowWidget(window);
  return w != nullptr && w->isVisible();
}

bool UiDriver::IsShown(std::string_view window, std::u8string_view control) const {
  kit::Control* w = Widget(window, control);
  return w != nullptr && w->isVisible();
}

Value UiDriver::Property(std::string_view window, std::u8string_view control, int property) const {
  return ReadControlProperty(Control(window, control), property);
}

Value UiDriver::Property(std::string_view window, int property) const {
  return ReadControlProperty(Window(window), property);
}

// For example, a frame at (100,80) with an inside of 400×300 gives QRect(100,80,400,300). A window
// that is not loaded gives an empty QRect.
QRect UiDriver::Geometry(std::string_view window) const {
  QWidget* w = WindowWidget(window);
  return w == nullptr ? QRect() : QRect(w->frameGeometry().topLeft(), w->size());
}

// Qt's geometry(), which is relative to the parent widget.
QRect UiDriver::Geometry(std::string_view window, std::u8string_view control) const {
  kit::Control* w = Widget(window, control);
  return w == nullptr ? QRect() : w->geometry();
}

// Reads the property as GBK text and converts it to UTF-8 for comparison with literals.
std::string UiDriver::TextOf(std::string_view window, std::u8string_view control,
                             int property) const {
  return Utf8(Property(window, control, property).TextValue());
}

// The result is a reference, so when the desktop is of another kind the reason is recorded and the
// process aborts.
win32::InMemoryDesktop& UiDriver::desktop() const {
  auto* d = dynamic_cast<win32::InMemoryDesktop*>(&win32::CurrentDesktop());
  if (d == nullptr) {
    ADD_FAILURE() << "the tests run on the in-memory desktop";
    std::abort();
  }
  return *d;
}

std::int32_t UiDriver::Handle(std::string_view window) const {
  return GetWindowHandle(Window(window));
}

// childAt finds the innermost widget under the point; the loop climbs to the first kit::Control,
// so a click on a control's inner part maps to that control.
kit::Control* UiDriver::ControlAt(std::string_view window, QPoint windowPos) const {
  QWidget* top = WindowWidget(window);
  if (top == nullptr)
    return nullptr;
  for (QWidget* w = top->childAt(windowPos); w != nullptr; w = w->parentWidget()) {
    if (auto* c = dynamic_cast<kit::Control*>(w))
      return c;
  }
  return nullptr;
}

// grab() renders the widget off-screen. A window that is not loaded gives a null image, which
// SaveScreenshot then fails to save.
QImage UiDriver::Screenshot(std::string_view window) const {
  QWidget* top = WindowWidget(window);
  if (top == nullptr)
    return {};
  return top->grab().toImage();
}

void UiDriver::SaveScreenshot(std::string_view window, const std::string& path) const {
  EXPECT_TRUE(Screenshot(window).save(QString::fromStdString(path), "PNG")) << path;
}

// Does nothing when the variable is unset or empty; otherwise a failed save fails the test and
// reports the path.
void UiDriver::KeepForReview(const QImage& image, const std::string& name) {
  const QByteArray dir = qgetenv("TANGXI_SCREENSHOTS");
  if (dir.isEmpty())
    return;
  const QString path = QString::fromUtf8(dir) + "/" + QString::fromStdString(name) + ".png";
  EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

// processEvents does not run deferred deletions, so widgets passed to deleteLater are deleted here
// explicitly, before the test's next check.
void UiDriver::Process() const {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace tangxi::test

// Drives the program in-process, as a user would: real Qt input events on
// controls found by window and control name, answers to modal windows and
// message boxes, and reads of properties, geometry, stacking and pictures.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/control.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/testing.h"
#include "platform/win32/desktop.h"

namespace tangxi::test {

class UiDriver {
 public:
  // Starts Qt headless (unless a platform was chosen) and resets the run time.
  UiDriver();
  // Unloads everything; fails the test if a queued answer was never used.
  ~UiDriver();
  UiDriver(const UiDriver&) = delete;
  UiDriver& operator=(const UiDriver&) = delete;

  // The run time's start; the tests' handlers must be registered before.
  void Initialize();

  // --- answers -------------------------------------------------------------

  // The next modal window runs `action` inside its loop (typically a click
  // on one of its buttons). A modal window with no queued action fails the
  // test and is closed.
  using ModalAction = std::function<void(UiDriver&, WindowId)>;
  void QueueModal(ModalAction action);
  // Shorthand: click a control of the modal window.
  void QueueModalClick(std::string_view window, std::u8string_view control);
  std::size_t pendingModals() const { return modals_.size(); }
  // Modal windows seen so far, in order.
  const std::vector<WindowId>& modalsSeen() const { return modalsSeen_; }

  // Message boxes are recorded and answered with the queued results, or
  // with IDOK (1) when none is queued.
  void QueueMessageBoxAnswer(int result) { boxAnswers_.push_back(result); }
  const std::vector<hooks::MessageBoxRequest>& messageBoxes() const { return boxes_; }

  // --- input -------------------------------------------------------------

  // A left click in the middle of the control (or at `at`, in the control's
  // coordinates), sent to its window so that whichever control lies on top
  // there takes it.
  void Click(std::string_view window, std::u8string_view control);
  void ClickAt(std::string_view window, QPoint windowPos);
  // Pointer movement to a point of the control (its middle by default).
  void Hover(std::string_view window, std::u8string_view control);
  void MoveMouse(std::string_view window, QPoint windowPos);
  void Focus(std::string_view window, std::u8string_view control);
  void Type(std::string_view window, std::u8string_view control, const QString& text);
  // The system's close command (Alt+F4, a task bar's close).
  void CloseFromSystem(std::string_view window);

  // --- reading -----------------------------------------------------------

  WindowId Window(std::string_view window) const;
  ControlRef Control(std::string_view window, std::u8string_view control) const;
  kit::Control* Widget(std::string_view window, std::u8string_view control) const;
  QWidget* WindowWidget(std::string_view window) const;

  bool IsLoaded(std::string_view window) const;
  bool IsShown(std::string_view window) const;
  bool IsShown(std::string_view window, std::u8string_view control) const;
  Value Property(std::string_view window, std::u8string_view control, int property) const;
  Value Property(std::string_view window, int property) const;
  // A window's place on the screen (its frame's top-left corner, as the
  // placement calls set it) and the size of its inside.
  QRect Geometry(std::string_view window) const;
  QRect Geometry(std::string_view window, std::u8string_view control) const;
  // The text of a GBK text property, as UTF-8.
  std::string TextOf(std::string_view window, std::u8string_view control, int property) const;

  win32::InMemoryDesktop& desktop() const;
  std::int32_t Handle(std::string_view window) const;
  // The control found under a point of the window, as the mouse finds it.
  kit::Control* ControlAt(std::string_view window, QPoint windowPos) const;

  // The window as drawn, and saved as a PNG for review.
  QImage Screenshot(std::string_view window) const;
  void SaveScreenshot(std::string_view window, const std::string& path) const;
  // Keeps a picture for a person to look at: saved as <name>.png in the
  // folder TANGXI_SCREENSHOTS names, and nowhere when it is not set.
  static void KeepForReview(const QImage& image, const std::string& name);

  void Process() const;

 private:
  void OnModal(WindowId window);

  std::deque<ModalAction> modals_;
  std::vector<WindowId> modalsSeen_;
  std::deque<int> boxAnswers_;
  std::vector<hooks::MessageBoxRequest> boxes_;
};

// A GBK text from UTF-8, for comparisons with what the program holds.
Text Gbk(std::u8string_view utf8);
std::string Utf8(const Text& gbk);

}  // namespace tangxi::test

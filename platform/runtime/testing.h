// Seams for the tests' UI driver: answering boxes, driving the loop by hand,
// extra window data, and reaching the live widgets. The program never calls
// these.
#pragma once

#include <functional>
#include <string>

#include "platform/runtime/types.h"

class QWidget;

namespace tangxi::kit {
class Control;
}

namespace tangxi::hooks {

struct MessageBoxRequest {
  std::string caption;  // UTF-8
  std::string content;  // UTF-8
  int flags = 0;
};

// Every message box, the run time's error boxes included, goes to the
// responder instead of the screen; its result is the pressed button's Win32
// number. An empty responder restores real boxes.
using MessageBoxResponder = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxResponder(MessageBoxResponder responder);

// Called once a modal window is shown, just before its loop runs.
using ModalHook = std::function<void(WindowId window)>;
void SetModalHook(ModalHook hook);

// RunMessageLoop processes what is pending and returns at once.
void SetDrivenLoop(bool driven);

// Window data read at InitializeRuntime besides the embedded files.
void AddWindowData(std::string file, std::string json);

// Unloads every window and forgets all run-time state but the registered
// handlers (the window data is read again by the next InitializeRuntime), so
// that the next test starts afresh.
void ResetRuntime();

QWidget* WindowWidget(WindowId window);
kit::Control* ControlWidget(ControlRef control);
kit::Control* ControlForHandle(std::int32_t handle);

// Load order of the loaded windows, oldest first.
std::vector<WindowId> LoadedWindows();

}  // namespace tangxi::hooks

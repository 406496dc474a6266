// The window run time: the operations the program calls to load, show and
// unload its windows, read and write their properties, run its message loop
// and end. Windows and controls are built from the window data embedded in
// the executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/runtime/types.h"

namespace tangxi {

// What a handler is told about the event that ran it. Most handlers ignore
// it; families of like handlers bound in many windows use `window`.
struct EventArgs {
  WindowId window;
  ControlId control;  // the window's own unit for window events
  int event = 0;
  int arg1 = 0;  // the two integers of the mouse-over and feedback events
  int arg2 = 0;
};

using Handler = void (*)(const EventArgs& args);

// Binds a handler name used in the window data of one window (by its name,
// "MainWindow") to a function. Must happen before InitializeRuntime, which
// refuses window data that names a handler nobody registered.
void RegisterHandler(std::string_view windowName, std::string_view handlerName, Handler handler);

// --- start and end -------------------------------------------------------

// Runs `start` (the program's entry) inside the run time and returns the
// process exit code. Exit routines run after `start` returns.
int RunProgram(int argc, char** argv, int (*start)());

// The run time's own start: the GUI, the window data (parsed and validated;
// faulty data shows "载入窗口模板数据段出错!" and ends the program).
void InitializeRuntime();

void LoadStartupWindow(WindowId window);

// Runs the message loop until the last window of the program is destroyed.
void RunMessageLoop();

// Ends the program at once: exit routines, then every window, then the
// process with this exit code.
[[noreturn]] void ExitProgram(int code);

void RegisterExitRoutine(void (*routine)());

// --- windows -------------------------------------------------------------

bool IsCreated(WindowId window);

// Loads a window: builds it and its controls, raises window.Created while it
// is hidden, then shows it when its Visible is set. A window already loaded is
// only restored (when minimized) or activated. A modal load disables the
// program's other windows and returns when the window is gone. A load of a
// window whose unload is pending completes that unload first.
bool LoadWindow(WindowId window, std::optional<WindowId> owner = std::nullopt, bool modal = false);

// Unloads a loaded window when the running handler returns (at once when no
// handler runs, or when closeNow is set). Fatal for a window not loaded.
void UnloadWindow(WindowId window, bool closeNow = false);

// The native handle of a window or a control. Fatal for a window not loaded.
std::int32_t GetWindowHandle(WindowId window);
std::int32_t GetWindowHandle(ControlRef control);

// The own unit of a window, and a control found by its name in the window
// data (a GBK text). An unknown name is a fatal error.
ControlRef WindowUnit(WindowId window);
ControlRef FindControl(WindowId window, std::string_view name);
// A window found by its name in the window data ("MainWindow").
WindowId FindWindowByName(std::string_view name);

// Properties. Standard properties 0 to 7 of a window that is not loaded are
// kept and applied at its next load; any other access to a window that is
// not loaded, an unknown property, or a value of the wrong type is fatal.
Value ReadControlProperty(ControlRef target, int property, int element = -1);
void WriteControlProperty(ControlRef target, int property, const Value& value, int element = -1);
inline Value ReadControlProperty(WindowId window, int property) {
  return ReadControlProperty(WindowUnit(window), property);
}
inline void WriteControlProperty(WindowId window, int property, const Value& value) {
  WriteControlProperty(WindowUnit(window), property, value);
}

// Runs the pending window events and returns.
void ProcessEvents();

// The run time's message box. `flags` are the Win32 MB_ values (0: OK only,
// 1: OK and cancel, 3: yes, no and cancel, 4: yes and no; plus 16/32/48/64
// for the icon). The empty caption shows "信息：". Returns the pressed
// button's Win32 number (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7).
int ShowMessageBox(const Text& content, int flags = 0, const Text& caption = Text());

// The misuse the run time treats as fatal: the error box "运行时出错!" with
// the error text (UTF-8), then exit code -1.
[[noreturn]] void FatalRuntimeError(std::string_view utf8Text);

}  // namespace tangxi

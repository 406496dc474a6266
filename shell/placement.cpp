#include "shell/placement.h"

#include "platform/win32/window_placement.h"

namespace tangxi {

void BringToForeground(std::int32_t handle) {
  // The system may refuse: another program can hold the foreground. The
  // window still becomes topmost.
  SetForegroundWindow(handle);
}

void SetWindowTopmost(std::int32_t handle, bool topmost) {
  if (topmost) {
    BringToForeground(handle);
    SetWindowPos(handle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  } else {
    SetWindowPos(handle, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  }
}

void PlaceWindow(WindowId window, int x, int y) {
  SetWindowTopmost(GetWindowHandle(window), true);
  const std::int32_t handle = GetWindowHandle(window);
  const int width = ReadControlProperty(window, prop::Width).Int();
  const int height = ReadControlProperty(window, prop::Height).Int();
  MoveWindow(handle, x, y, width, height, true);
  // With no foreground window this passes a null handle, which fails harmlessly.
  SetWindowPos(GetForegroundWindow(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

}  // namespace tangxi

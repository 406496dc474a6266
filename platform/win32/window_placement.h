// Win32 window placement as the program calls it, on 32-bit handles. The
// calls act on the current Desktop: the real screen (X11) in the program, an
// in-memory one in tests.
#pragma once

#include <cstdint>

namespace tangxi {

inline constexpr std::int32_t HWND_TOPMOST = -1;
inline constexpr std::int32_t HWND_NOTOPMOST = -2;
inline constexpr std::uint32_t SWP_NOSIZE = 0x0001;
inline constexpr std::uint32_t SWP_NOMOVE = 0x0002;
inline constexpr std::uint32_t SWP_NOZORDER = 0x0004;
inline constexpr std::uint32_t SWP_NOACTIVATE = 0x0010;

bool SetWindowPos(std::int32_t window, std::int32_t insertAfter, int x, int y, int cx, int cy,
                  std::uint32_t flags);
bool MoveWindow(std::int32_t window, int x, int y, int width, int height, bool repaint);
std::int32_t GetForegroundWindow();
bool SetForegroundWindow(std::int32_t window);

}  // namespace tangxi

// Keeping the program's windows above the game: topmost, foreground, and the
// fixed screen places their created handlers move them to.
#pragma once

#include <cstdint>

#include "platform/runtime/runtime.h"

namespace tangxi {

// With `topmost` set: brings the window to the foreground and makes it
// topmost; otherwise makes it not topmost. Never moves, sizes, shows or hides.
void SetWindowTopmost(std::int32_t handle, bool topmost = false);

void BringToForeground(std::int32_t handle);

// The first steps of most created handlers: the window made topmost, moved to
// (x, y) keeping its size, and whatever window is in the foreground now (the
// game's, often) made topmost too. Runs before the window is first shown, so
// it is never seen at its stored place.
void PlaceWindow(WindowId window, int x, int y);

}  // namespace tangxi

// The feedback window and the online message board it writes to.
#pragma once

#include "platform/runtime/types.h"

namespace tangxi {

// The message board: its host and the board owner's account name (the
// "_dlmc" value of every message).
inline constexpr char kMessageBoardHost[] = "liuyan.example.com";
inline constexpr char kMessageBoardAccount[] = "tangxi";

namespace hooks {
// Test seam: sends the messages to `base` ("http://127.0.0.1:8080") in place
// of the board's host; the empty text restores the board. The program never
// calls it.
void SetMessageBoardBase(const Text& base);
}  // namespace hooks

}  // namespace tangxi

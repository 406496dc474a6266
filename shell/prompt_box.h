// The program's own skinned, modal prompt box.
#pragma once

#include <cstdint>

#include "platform/runtime/types.h"

namespace tangxi {

// How the box was closed: 0 confirmed, 1 cancelled, 2 closed with its cross.
// Not reset between boxes: a box closed any other way returns the previous
// answer (0 before the first).
inline constexpr int kPromptConfirmed = 0;
inline constexpr int kPromptCancelled = 1;
inline constexpr int kPromptClosed = 2;

// What the next box shows; filled by ShowPromptBox, read by the box's created
// handler.
struct PromptBoxRequest {
  Text title;
  Text content;
  Text confirmCaption;
  Text cancelCaption;
  int buttonStyle = 0;    // 0 confirm, 1 cancel, 2 both, other: no button
  int contentLayout = 0;  // 0 to 5, see InitPromptBox
  ByteSet icon;           // empty: the built-in tick
};

// Shows the box and returns when it has gone, with its answer. Empty texts
// take the defaults "提示:", "确定", "取消" and an example content.
int ShowPromptBox(const Text& title = Text(), const Text& content = Text(), int contentLayout = 0,
                  const Text& confirmCaption = Text(), const Text& cancelCaption = Text(),
                  int buttonStyle = 0, const ByteSet& icon = ByteSet());

// The request of the last box and the last answer.
const PromptBoxRequest& CurrentPromptBoxRequest();
int LastPromptResult();

// Releases the last request's texts and icon (at exit).
void FreePromptBoxRequest();

}  // namespace tangxi

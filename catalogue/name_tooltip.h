// The champion-name hover tooltip: the one tooltip of the program, attached
// with the same fixed settings wherever a box names a champion or an item.
#pragma once

#include "platform/runtime/types.h"

namespace tangxi {

// Attaches `text` as the hover tooltip of a box, replacing any earlier one:
// white text on a panel black at alpha 230 that fades out downwards, shown
// `delay` ms after the pointer enters and hidden by its first movement or
// after two seconds. "\r\n" in the text starts a new line.
void AttachNameTooltip(ControlRef box, const Text& text, int delay = 0);

}  // namespace tangxi

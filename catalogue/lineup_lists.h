// The two lineup list pages: the rows' portraits and hover names, which the
// page's created handler puts in before the page is first shown.
#pragma once

#include "platform/runtime/types.h"

namespace tangxi {

// Writes the portrait of every named box of a list page's rows, and the empty
// picture into the boxes its table clears; the boxes of the blank rows and
// the few left empty are not touched. `page` is LineupListWindow1 or 2, and
// loaded.
void FillLineupListPictures(WindowId page);

// Attaches the champion-name hover tooltip to every box of a list page that
// shows a portrait, and to no other box.
void AttachLineupListTooltips(WindowId page);

}  // namespace tangxi

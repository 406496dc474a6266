// The main bar: the start-up sequence the user sees, and the open and close
// buttons of its four bar pages.
#pragma once

#include "platform/runtime/types.h"

namespace tangxi {

// The two halves of the donation plea shown at start.
extern const char kDonationPleaFirstHalf[];
extern const char kDonationPleaSecondHalf[];
// The notice of the third start-up box.
extern const char kVersionNotice[];

// The bar pages' side of their pair of buttons on the bar: a page's created
// handler shows the pair's close button, which then covers the open button;
// the page's own close handler puts the pair back (close button hidden, open
// button shown). Both list pages share one pair.
void ShowPairCloseButton(WindowId page);
void ClosePairOf(WindowId page);

}  // namespace tangxi

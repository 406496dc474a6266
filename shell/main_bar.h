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

}  // namespace tangxi

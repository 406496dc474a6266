// The numbers of the windows the program loads, shows and unloads by name.
#pragma once

#include "platform/runtime/types.h"

namespace tangxi {

inline constexpr WindowId MainWindow{0x52010001};
inline constexpr WindowId PromptBoxWindow{0x52020D52};
inline constexpr WindowId InstructionsWindow{0x52020C14};
inline constexpr WindowId DonationWindow{0x5201D2B9};
inline constexpr WindowId DonationThanksWindow{0x52016203};
inline constexpr WindowId LineupListWindow1{0x5201565C};
inline constexpr WindowId LineupListWindow2{0x520168B9};
inline constexpr WindowId ItemChartWindow{0x520155FA};
inline constexpr WindowId ShopOddsWindow{0x52016356};
inline constexpr WindowId FeedbackWindow{0x52020BCF};

}  // namespace tangxi

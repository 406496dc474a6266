// The nineteen lineup pages, in the order of the list rows that name them.
#pragma once

#include "platform/runtime/types.h"

namespace tangxi {

// Each page's window id. FrameOf in lineup_pages.cpp and StageLineupOf both take the first row
// whose id is equal, so every id must stay distinct, or the second page would get the first page's
// frame and line-ups.
inline constexpr WindowId AstroVanguardWindow{0x5201724B};
inline constexpr WindowId GreatDragonWindow{0x52016561};
inline constexpr WindowId ProjectManaReaverChronoSniperWindow{0x520160AF};
inline constexpr WindowId OdysseyBlasterDemolitionistWindow{0x52016157};
inline constexpr WindowId OdysseyChronoBlademasterWindow{0x52017473};
inline constexpr WindowId BattlecastChronoBlasterWindow{0x520164A0};
inline constexpr WindowId StarGuardianSorcererChronoWindow{0x52015915};
inline constexpr WindowId BattlecastMechInfiltratorWindow{0x5201663E};
inline constexpr WindowId MechMysticProtectorWindow{0x52016717};
inline constexpr WindowId StarGuardianSorcererWindow{0x52016806};
inline constexpr WindowId SorcererDemolitionistInfiltratorWindow{0x52016A4A};
inline constexpr WindowId DarkStarVanguardChronoWindow{0x5201A232};
inline constexpr WindowId MysticDarkStarVanguardWindow{0x52016C09};
inline constexpr WindowId ProtectorDragonWindow{0x5201CB05};
inline constexpr WindowId XayahRakanCelestialWindow{0x5201CBC7};
inline constexpr WindowId AstroBrawlerBlasterWindow{0x5201CC70};
inline constexpr WindowId ProjectSniperWindow{0x5201CD36};
inline constexpr WindowId ProtectorMysticCelestialWindow{0x5201D0BA};
inline constexpr WindowId NotHammerGodWindow{0x5201CE95};

// The same nineteen ids in the order declared above, which is not ascending id order, and in the
// same order as kPages and kLineups. A page added here also needs a row in both: FrameOf ends the
// run for a page missing from kPages, and StageLineupOf returns an empty line-up for one missing
// from kLineups.
inline constexpr WindowId kLineupWindows[] = {
    AstroVanguardWindow,
    GreatDragonWindow,
    ProjectManaReaverChronoSniperWindow,
    OdysseyBlasterDemolitionistWindow,
    OdysseyChronoBlademasterWindow,
    BattlecastChronoBlasterWindow,
    StarGuardianSorcererChronoWindow,
    BattlecastMechInfiltratorWindow,
    MechMysticProtectorWindow,
    StarGuardianSorcererWindow,
    SorcererDemolitionistInfiltratorWindow,
    DarkStarVanguardChronoWindow,
    MysticDarkStarVanguardWindow,
    ProtectorDragonWindow,
    XayahRakanCelestialWindow,
    AstroBrawlerBlasterWindow,
    ProjectSniperWindow,
    ProtectorMysticCelestialWindow,
    NotHammerGodWindow,
};

}  // namespace tangxi

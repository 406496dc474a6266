/*
 * Registers created and close handlers for a fixed list of page names, but only for pages whose
 * window description is embedded in the program. Each created handler places its window at (0, 0),
 * and each close handler unloads it.
 */
#include "tests/catalogue/lineup_lists/stand_in_lineup_pages.h"

#include <string>

#include "platform/runtime/resources.h"
#include "platform/runtime/runtime.h"
#include "shell/placement.h"

namespace tangxi::test {
namespace {

const char* const kPages[] = {
    "AstroVanguardWindow",
    "GreatDragonWindow",
    "ProjectManaReaverChronoSniperWindow",
    "OdysseyBlasterDemolitionistWindow",
    "OdysseyChronoBlademasterWindow",
    "BattlecastChronoBlasterWindow",
    "StarGuardianSorcererChronoWindow",
    "BattlecastMechInfiltratorWindow",
    "MechMysticProtectorWindow",
    "StarGuardianSorcererWindow",
    "SorcererDemolitionistInfiltratorWindow",
    "DarkStarVanguardChronoWindow",
    "MysticDarkStarVanguardWindow",
    "ProtectorDragonWindow",
    "XayahRakanCelestialWindow",
    "AstroBrawlerBlasterWindow",
    "ProjectSniperWindow",
    "ProtectorMysticCelestialWindow",
    "NotHammerGodWindow",
};

void InitLineupWindow(const EventArgs& args) {
  PlaceWindow(args.window, 0, 0);
}

void CloseLineupWindow(const EventArgs& args) {
  UnloadWindow(args.window);
}

}  // namespace

void RegisterStandInLineupPages() {
  for (const char* page : kPages) {
    // A page with no embedded "windows/<name>.json" gets no handlers. Registration skips it and
    // moves on to the next name.
    if (FindEmbeddedFile("windows/" + std::string(page) + ".json").empty())
      continue;
    RegisterHandler(page, "InitLineupWindow", &InitLineupWindow);
    RegisterHandler(page, "CloseLineupWindow", &CloseLineupWindow);
  }
}

}  // namespace tangxi::test

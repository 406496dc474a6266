// The shop odds: a bar page whose whole table is stored with its window, so
// its handlers only place it and keep the bar's pair in step.
#include "catalogue/handlers.h"
#include "platform/runtime/runtime.h"
#include "shell/main_bar.h"
#include "shell/placement.h"
#include "shell/window_ids.h"

namespace tangxi {
namespace {

void InitPage(const EventArgs&) {
  PlaceWindow(ShopOddsWindow, 64, 110);
  ShowPairCloseButton(ShopOddsWindow);
}

void ClosePage(const EventArgs&) {
  UnloadWindow(ShopOddsWindow);
  ClosePairOf(ShopOddsWindow);
}

}  // namespace

void RegisterShopOddsHandlers() {
  RegisterHandler("ShopOddsWindow", "InitPage", &InitPage);
  RegisterHandler("ShopOddsWindow", "ClosePage", &ClosePage);
}

}  // namespace tangxi

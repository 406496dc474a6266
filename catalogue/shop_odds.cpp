// The shop odds: a bar page whose whole table is stored with its window, so
// its handlers only place it and keep the bar's pair in step.
#include "catalogue/handlers.h"
#include "platform/runtime/runtime.h"
#include "shell/placement.h"
#include "shell/window_ids.h"

namespace tangxi {
namespace {

void SetBarButtonShown(const char* button, int shown) {
  WriteControlProperty(FindControl(MainWindow, button), prop::ButtonExShown, shown);
}

void InitPage(const EventArgs&) {
  PlaceWindow(ShopOddsWindow, 64, 110);
  SetBarButtonShown("按钮EX8", 1);
}

void ClosePage(const EventArgs&) {
  UnloadWindow(ShopOddsWindow);
  SetBarButtonShown("按钮EX8", 0);
  SetBarButtonShown("按钮EX7", 1);
}

}  // namespace

void RegisterShopOddsHandlers() {
  RegisterHandler("ShopOddsWindow", "InitPage", &InitPage);
  RegisterHandler("ShopOddsWindow", "ClosePage", &ClosePage);
}

}  // namespace tangxi

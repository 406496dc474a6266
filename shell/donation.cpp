// The two donation windows: the plea shown once at start, and the donation
// page of the bar.
#include "platform/runtime/runtime.h"
#include "shell/handlers.h"
#include "shell/main_bar.h"
#include "shell/placement.h"
#include "shell/window_ids.h"

namespace tangxi {
namespace {

void InitDonationWindow(const EventArgs&) {
  PlaceWindow(DonationWindow, 0, 0);
}

void InitPage(const EventArgs&) {
  PlaceWindow(DonationThanksWindow, 64, 110);
  ShowPairCloseButton(DonationThanksWindow);
}

void ClosePage(const EventArgs&) {
  UnloadWindow(DonationThanksWindow);
  ClosePairOf(DonationThanksWindow);
}

}  // namespace

void RegisterDonationHandlers() {
  RegisterHandler("DonationWindow", "InitDonationWindow", &InitDonationWindow);
  RegisterHandler("DonationThanksWindow", "InitPage", &InitPage);
  RegisterHandler("DonationThanksWindow", "ClosePage", &ClosePage);
}

}  // namespace tangxi

#include "tests/shell/main_bar/stand_in_pages.h"

#include <string>

#include "platform/runtime/resources.h"
#include "platform/runtime/runtime.h"
#include "shell/placement.h"
#include "shell/window_ids.h"

namespace tangxi::test {
namespace {

// An entry with a null openButton also has a null closeButton, so the handlers leave the bar
// buttons alone for that page.
struct StandIn {
  const char* name;
  WindowId window;
  int x, y;
  const char* openButton;  // null: not a bar page
  const char* closeButton;
};

const StandIn kStandIns[] = {
    {"ItemChartWindow", ItemChartWindow, 64, 110, "按钮EX3", "按钮EX4"},
    {"ShopOddsWindow", ShopOddsWindow, 64, 110, "按钮EX7", "按钮EX8"},
    {"LineupListWindow1", LineupListWindow1, 64, 120, "按钮EX1", "按钮EX2"},
    {"LineupListWindow2", LineupListWindow2, 64, 120, "按钮EX1", "按钮EX2"},
    {"FeedbackWindow", FeedbackWindow, 0, 0, nullptr, nullptr},
};

// A window not in the table falls back to the first entry, the chart page.
const StandIn& Of(WindowId window) {
  for (const auto& s : kStandIns) {
    if (s.window == window)
      return s;
  }
  return kStandIns[0];
}

void SetBarButton(const char* button, int shown) {
  WriteControlProperty(FindControl(MainWindow, button), prop::ButtonExShown, shown);
}

void InitPage(const EventArgs& args) {
  const StandIn& page = Of(args.window);
  PlaceWindow(page.window, page.x, page.y);
  if (page.closeButton != nullptr)
    SetBarButton(page.closeButton, 1);
}

void ClosePage(const EventArgs& args) {
  const StandIn& page = Of(args.window);
  UnloadWindow(page.window);
  if (page.closeButton != nullptr) {
    SetBarButton(page.closeButton, 0);
    SetBarButton(page.openButton, 1);
  }
}

// Hides page 1 without unloading it, so the bar's close button later finds both list pages loaded.
void ShowNextListPage(const EventArgs&) {
  WriteControlProperty(LineupListWindow1, prop::Visible, 0);
  WriteControlProperty(LineupListWindow2, prop::Visible, 1);
  LoadWindow(LineupListWindow2, MainWindow);
}

void ShowPreviousListPage(const EventArgs&) {
  WriteControlProperty(LineupListWindow2, prop::Visible, 0);
  WriteControlProperty(LineupListWindow1, prop::Visible, 1);
  LoadWindow(LineupListWindow1, MainWindow);
}

}  // namespace

void RegisterStandInPages() {
  for (const auto& s : kStandIns) {
    if (FindEmbeddedFile("windows/" + std::string(s.name) + ".json").empty())
      continue;
    RegisterHandler(s.name, "InitPage", &InitPage);
    RegisterHandler(s.name, "ClosePage", &ClosePage);
    if (s.window == LineupListWindow1)
      RegisterHandler(s.name, "ShowNextListPage", &ShowNextListPage);
    if (s.window == LineupListWindow2)
      RegisterHandler(s.name, "ShowPreviousListPage", &ShowPreviousListPage);
  }
}

}  // namespace tangxi::test

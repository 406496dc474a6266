// The two lineup list pages: the bar page that leads to the lineups, its two
// halves, and the rows' "使用" buttons that open the lineup pages.
#include "catalogue/lineup_lists.h"

#include <string>
#include <string_view>

#include "catalogue/handlers.h"
#include "catalogue/lineup_list_rows.h"
#include "catalogue/lineup_windows.h"
#include "catalogue/name_tooltip.h"
#include "catalogue/picture_constants.h"
#include "platform/runtime/runtime.h"
#include "shell/handlers.h"
#include "shell/main_bar.h"
#include "shell/placement.h"
#include "shell/window_ids.h"

namespace tangxi {
namespace {

// A portrait box by its number: "图片框EX" followed by the number.
ControlRef Box(WindowId page, int number) {
  return FindControl(page, "图片框EX" + std::to_string(number));
}

// Calls `visit` with each box of a page's rows that the table fills, in the
// fill's order: row by row, left to right.
template <typename Visit>
void ForEachFilledBox(WindowId page, Visit visit) {
  int row = 1;
  for (const LineupListRow& content : LineupListRows(page)) {
    // The header rule holds number 12, so row 1 starts one lower than the
    // rest of the pattern says.
    const int first = row == 1 ? 1 : 11 * row - 9;
    auto visitBox = [&](ControlRef box, const RowBox& entry) {
      if (!entry.untouched())
        visit(box, entry);
    };
    for (int i = 0; i < 8; ++i)
      visitBox(Box(page, first + i), content.composition[static_cast<std::size_t>(i)]);
    if (content.ninthBox != nullptr)
      visitBox(FindControl(page, content.ninthBox), content.ninth);
    for (int i = 0; i < 3; ++i)
      visitBox(Box(page, first + 8 + i), content.core[static_cast<std::size_t>(i)]);
    ++row;
  }
}

WindowId OtherListPage(WindowId page) {
  return page == LineupListWindow1 ? LineupListWindow2 : LineupListWindow1;
}

void InitPage(const EventArgs& args) {
  const WindowId page = args.window;
  PlaceWindow(page, 64, 120);
  ShowPairCloseButton(page);
  // The pages fill and attach in opposite orders. Neither step reads what the
  // other writes, so the page comes out the same.
  if (page == LineupListWindow1) {
    AttachLineupListTooltips(page);
    FillLineupListPictures(page);
  } else {
    FillLineupListPictures(page);
    AttachLineupListTooltips(page);
  }
}

// Only this page goes; the other one keeps its state.
void ClosePage(const EventArgs& args) {
  UnloadWindow(args.window);
  ClosePairOf(args.window);
}

// A list page hidden here stays loaded; one not loaded yet takes the Visible
// written now at its load.
void SwitchListPage(WindowId from, WindowId to) {
  WriteControlProperty(from, prop::Visible, 0);
  WriteControlProperty(to, prop::Visible, 1);
  LoadWindow(to, MainWindow);
}

void ShowNextListPage(const EventArgs&) {
  SwitchListPage(LineupListWindow1, LineupListWindow2);
}

void ShowPreviousListPage(const EventArgs&) {
  SwitchListPage(LineupListWindow2, LineupListWindow1);
}

// Which lineup page each row's "使用" button opens. Rows 9 and 10 of the
// second page are stored disabled, so their entries never run.
struct UseButton {
  WindowId listPage;
  const char* button;
  WindowId target;
};

const UseButton kUseButtons[] = {
    {LineupListWindow1, "按钮EX4", AstroVanguardWindow},
    {LineupListWindow1, "按钮EX1", GreatDragonWindow},
    {LineupListWindow1, "按钮EX2", ProjectManaReaverChronoSniperWindow},
    {LineupListWindow1, "按钮EX3", OdysseyBlasterDemolitionistWindow},
    {LineupListWindow1, "按钮EX5", OdysseyChronoBlademasterWindow},
    {LineupListWindow1, "按钮EX6", BattlecastChronoBlasterWindow},
    {LineupListWindow1, "按钮EX7", StarGuardianSorcererChronoWindow},
    {LineupListWindow1, "按钮EX8", BattlecastMechInfiltratorWindow},
    {LineupListWindow1, "按钮EX9", MechMysticProtectorWindow},
    {LineupListWindow1, "按钮EX10", StarGuardianSorcererWindow},
    {LineupListWindow2, "按钮EX4", SorcererDemolitionistInfiltratorWindow},
    {LineupListWindow2, "按钮EX1", DarkStarVanguardChronoWindow},
    {LineupListWindow2, "按钮EX2", MysticDarkStarVanguardWindow},
    {LineupListWindow2, "按钮EX3", ProtectorDragonWindow},
    {LineupListWindow2, "按钮EX5", XayahRakanCelestialWindow},
    {LineupListWindow2, "按钮EX6", AstroBrawlerBlasterWindow},
    {LineupListWindow2, "按钮EX7", ProjectSniperWindow},
    {LineupListWindow2, "按钮EX8", ProtectorMysticCelestialWindow},
    {LineupListWindow2, "按钮EX9", NotHammerGodWindow},
    {LineupListWindow2, "按钮EX10", StarGuardianSorcererWindow},
};

// Shows the row's lineup page and hides every other one, so that one lineup
// at a time lies beside the list. Pages are hidden, never unloaded: each
// comes back as the user left it. A page not loaded keeps the Visible written
// to it for its next load, which is why the target is made visible before it
// is loaded.
void OpenLineupFromList(const EventArgs& args) {
  for (const UseButton& use : kUseButtons) {
    if (use.listPage != args.window ||
        FindControl(use.listPage, use.button).control != args.control)
      continue;
    for (WindowId page : kLineupWindows) {
      if (page != use.target)
        WriteControlProperty(page, prop::Visible, 0);
    }
    WriteControlProperty(OtherListPage(use.listPage), prop::Visible, 0);
    WriteControlProperty(use.target, prop::Visible, 1);
    LoadWindow(use.target, MainWindow);
    return;
  }
}

}  // namespace

void FillLineupListPictures(WindowId page) {
  ForEachFilledBox(page, [](ControlRef box, const RowBox& entry) {
    WriteControlProperty(box, prop::PictureExPicture,
                         entry.cleared() ? ByteSet() : Portrait(entry.hover()));
  });
}

void AttachLineupListTooltips(WindowId page) {
  ForEachFilledBox(page, [](ControlRef box, const RowBox& entry) {
    if (!entry.cleared())
      AttachNameTooltip(box, entry.hover(), entry.delay());
  });
}

void RegisterLineupListHandlers() {
  for (const char* page : {"LineupListWindow1", "LineupListWindow2"}) {
    RegisterHandler(page, "InitPage", &InitPage);
    RegisterHandler(page, "ClosePage", &ClosePage);
    RegisterHandler(page, "OpenLineupFromList", &OpenLineupFromList);
  }
  RegisterHandler("LineupListWindow1", "ShowNextListPage", &ShowNextListPage);
  RegisterHandler("LineupListWindow2", "ShowPreviousListPage", &ShowPreviousListPage);
  RegisterHandler("LineupListWindow2", "IgnoreEvent", &IgnoreEvent);
}

}  // namespace tangxi

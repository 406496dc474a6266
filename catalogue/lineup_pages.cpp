// The frame shared by the nineteen lineup pages: one handler per role, bound
// by name in every page's window data, reading the page's values from tables.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/handlers.h"
#include "catalogue/lineup_tables.h"
#include "catalogue/lineup_windows.h"
#include "catalogue/name_tooltip.h"
#include "catalogue/picture_constants.h"
#include "platform/runtime/runtime.h"
#include "shell/handlers.h"
#include "shell/placement.h"

namespace tangxi {
namespace {

// What the frame's handlers need to know of a page beyond its window data.
struct PageFrame {
  WindowId page;
  const char* name;
  int collapsed, expanded, full;  // the fold heights A, B and C
  std::array<int, 9> stageBoxes;  // box numbers from the left; 0: no ninth box
};

constexpr std::array<int, 9> kEightBoxes{1, 2, 3, 4, 5, 6, 7, 8, 0};
constexpr std::array<int, 9> NineBoxes(int ninth) {
  return {1, 2, 3, 4, 5, 6, 7, 8, ninth};
}

constexpr PageFrame kPages[] = {
    {AstroVanguardWindow, "AstroVanguardWindow", 328, 647, 807, NineBoxes(24)},
    {GreatDragonWindow, "GreatDragonWindow", 318, 612, 825, {1, 2, 38, 4, 5, 6, 7, 8, 40}},
    {ProjectManaReaverChronoSniperWindow, "ProjectManaReaverChronoSniperWindow", 325, 619, 734,
     kEightBoxes},
    {OdysseyBlasterDemolitionistWindow, "OdysseyBlasterDemolitionistWindow", 327, 656, 760,
     NineBoxes(40)},
    {OdysseyChronoBlademasterWindow, "OdysseyChronoBlademasterWindow", 318, 606, 772, kEightBoxes},
    {BattlecastChronoBlasterWindow, "BattlecastChronoBlasterWindow", 413, 674, 800, kEightBoxes},
    {StarGuardianSorcererChronoWindow, "StarGuardianSorcererChronoWindow", 325, 638, 811,
     kEightBoxes},
    {BattlecastMechInfiltratorWindow, "BattlecastMechInfiltratorWindow", 326, 637, 817,
     NineBoxes(36)},
    {MechMysticProtectorWindow, "MechMysticProtectorWindow", 324, 565, 737, kEightBoxes},
    {StarGuardianSorcererWindow, "StarGuardianSorcererWindow", 318, 572, 735, kEightBoxes},
    {SorcererDemolitionistInfiltratorWindow, "SorcererDemolitionistInfiltratorWindow", 324, 530,
     697, kEightBoxes},
    {DarkStarVanguardChronoWindow, "DarkStarVanguardChronoWindow", 318, 591, 751, kEightBoxes},
    {MysticDarkStarVanguardWindow, "MysticDarkStarVanguardWindow", 325, 571, 738, kEightBoxes},
    {ProtectorDragonWindow, "ProtectorDragonWindow", 325, 685, 839, NineBoxes(51)},
    {XayahRakanCelestialWindow, "XayahRakanCelestialWindow", 413, 724, 861, NineBoxes(50)},
    {AstroBrawlerBlasterWindow, "AstroBrawlerBlasterWindow", 413, 653, 833, NineBoxes(49)},
    {ProjectSniperWindow, "ProjectSniperWindow", 413, 661, 826, NineBoxes(49)},
    {ProtectorMysticCelestialWindow, "ProtectorMysticCelestialWindow", 413, 660, 860,
     NineBoxes(50)},
    {NotHammerGodWindow, "NotHammerGodWindow", 340, 628, 724, kEightBoxes},
};

const PageFrame& FrameOf(WindowId page) {
  for (const PageFrame& frame : kPages) {
    if (frame.page == page)
      return frame;
  }
  // Only the pages above bind these handlers.
  FatalRuntimeError("lineup page handler run for a window that is not a lineup page");
}

ControlRef Box(WindowId page, int number) {
  return FindControl(page, "图片框EX" + std::to_string(number));
}

void SetPicture(ControlRef box, const ByteSet& picture) {
  WriteControlProperty(box, prop::PictureExPicture, picture);
}

// What a stage box is given: a portrait (empty: none) and a hover name
// (null: none).
struct StageWrite {
  int index;
  ByteSet picture;
  const char* text;
};

ByteSet PortraitOf(const StageEntry& entry) {
  if (entry.portrait == nullptr)
    return Portrait(entry.text);
  if (std::string_view(entry.portrait).empty())
    return ByteSet();
  return Portrait(entry.portrait);
}

// Every picture goes in before the first name is attached.
void WriteStageRow(const PageFrame& frame, const std::vector<StageWrite>& writes) {
  for (const StageWrite& w : writes)
    SetPicture(Box(frame.page, frame.stageBoxes[w.index]), w.picture);
  for (const StageWrite& w : writes) {
    if (w.text != nullptr)
      AttachNameTooltip(Box(frame.page, frame.stageBoxes[w.index]), w.text);
  }
}

std::vector<StageWrite> WritesOf(std::span<const StageEntry> lineup) {
  std::vector<StageWrite> writes;
  for (std::size_t i = 0; i < lineup.size(); ++i)
    writes.push_back({static_cast<int>(i), PortraitOf(lineup[i]), lineup[i].text});
  return writes;
}

// Names stay attached: a box emptied here keeps the name it had.
void ClearStagePortraits(const PageFrame& frame) {
  for (int number : frame.stageBoxes) {
    if (number != 0)
      SetPicture(Box(frame.page, number), ByteSet());
  }
}

void FillCoreSection(WindowId page) {
  for (const CorePortrait& p : CorePortraits()) {
    if (p.page == page)
      SetPicture(Box(page, p.box), Portrait(p.champion));
  }
  for (const ItemGroup& g : ItemGroups()) {
    if (g.page != page)
      continue;
    if (g.item == nullptr) {
      SetPicture(Box(page, g.itemBox), ByteSet());
      SetPicture(Box(page, g.leftBox), ByteSet());
      SetPicture(Box(page, g.rightBox), ByteSet());
      continue;
    }
    SetPicture(Box(page, g.itemBox), ItemIcon(g.item));
    SetPicture(Box(page, g.leftBox), ItemIcon(g.left));
    SetPicture(Box(page, g.plusBox), RecipePlus());
    SetPicture(Box(page, g.rightBox), ItemIcon(g.right));
  }
}

// The page opens on its early stage, as its "前期" button would show it, but
// for the few boxes its fill writes otherwise.
void FillLineupPage(const PageFrame& frame) {
  FillCoreSection(frame.page);
  std::vector<StageWrite> writes = WritesOf(StageLineupOf(frame.page, Stage::Early));
  for (const FillDifference& d : PageFillDifferences()) {
    if (d.page != frame.page)
      continue;
    StageWrite w{d.box, Portrait(d.portrait), d.text};
    if (static_cast<std::size_t>(d.box) < writes.size())
      writes[static_cast<std::size_t>(d.box)] = w;
    else
      writes.push_back(w);
  }
  WriteStageRow(frame, writes);
}

void InitLineupWindow(const EventArgs& args) {
  const PageFrame& frame = FrameOf(args.window);
  PlaceWindow(frame.page, 0, 0);
  FillLineupPage(frame);
  WriteControlProperty(frame.page, prop::Height, frame.collapsed);
}

const char* const kStageCaptions[] = {"前期过渡", "中期过渡", "后期阵容"};

void ShowStage(const EventArgs& args, Stage stage) {
  const PageFrame& frame = FrameOf(args.window);
  ClearStagePortraits(frame);
  WriteControlProperty(FindControl(frame.page, "标签EX1"), prop::LabelExCaption,
                       kStageCaptions[static_cast<int>(stage)]);
  WriteStageRow(frame, WritesOf(StageLineupOf(frame.page, stage)));
}

void ShowEarlyStage(const EventArgs& args) {
  ShowStage(args, Stage::Early);
}
void ShowMidStage(const EventArgs& args) {
  ShowStage(args, Stage::Middle);
}
void ShowLateStage(const EventArgs& args) {
  ShowStage(args, Stage::Late);
}

void Fold(WindowId page, int height, const char* expandCaption) {
  WriteControlProperty(page, prop::Height, height);
  WriteControlProperty(FindControl(page, "按钮EX5"), prop::ButtonExCaption, expandCaption);
}

// Any height but A counts as unfolded.
void ToggleExpand(const EventArgs& args) {
  const PageFrame& frame = FrameOf(args.window);
  if (ReadControlProperty(frame.page, prop::Height).Int() == frame.collapsed)
    Fold(frame.page, frame.expanded, "收起");
  else
    Fold(frame.page, frame.collapsed, "展开");
}

// Any height but B counts as not expanded. The details button names the
// expand button's next step, never its own.
void ToggleDetails(const EventArgs& args) {
  const PageFrame& frame = FrameOf(args.window);
  if (ReadControlProperty(frame.page, prop::Height).Int() == frame.expanded)
    Fold(frame.page, frame.full, "收起");
  else
    Fold(frame.page, frame.expanded, "展开");
}

// The close button is on screen only while its page is loaded, so the page
// needs no test.
void CloseLineupWindow(const EventArgs& args) {
  UnloadWindow(FrameOf(args.window).page);
}

void ShowGuideText(const EventArgs& args) {
  for (const GuideParagraph& g : GuideParagraphs()) {
    if (g.page == args.window && FindControl(g.page, g.button).control == args.control) {
      WriteControlProperty(FindControl(g.page, "标签EX4"), prop::LabelExCaption, g.text);
      return;
    }
  }
}

bool HasGuide(WindowId page) {
  for (const GuideParagraph& g : GuideParagraphs()) {
    if (g.page == page)
      return true;
  }
  return false;
}

}  // namespace

void RegisterLineupPageHandlers() {
  for (const PageFrame& frame : kPages) {
    RegisterHandler(frame.name, "InitLineupWindow", &InitLineupWindow);
    RegisterHandler(frame.name, "ShowEarlyStage", &ShowEarlyStage);
    RegisterHandler(frame.name, "ShowMidStage", &ShowMidStage);
    RegisterHandler(frame.name, "ShowLateStage", &ShowLateStage);
    RegisterHandler(frame.name, "ToggleExpand", &ToggleExpand);
    RegisterHandler(frame.name, "ToggleDetails", &ToggleDetails);
    RegisterHandler(frame.name, "CloseLineupWindow", &CloseLineupWindow);
    RegisterHandler(frame.name, "IgnoreEvent", &IgnoreEvent);
    if (HasGuide(frame.page))
      RegisterHandler(frame.name, "ShowGuideText", &ShowGuideText);
  }
}

}  // namespace tangxi

// What each lineup page shows, written down from the catalogue's own
// description of the pages, for the tests to walk.
//
// Line-ups are the hover names of the stage boxes from the left, separated by
// spaces: "卡牌" shows the portrait of that name (or of the champion it is
// another name for), "光辉!" a name over an empty box, "璐璐?" a portrait
// without a name, "." a box left alone. Core sections list portraits as
// "<box number> <champion>" and items as "<box number> <item>=<left>+<right>"
// ("<box number> -" for an empty group); a recipe is found below its item.
// A "*" after a portrait marks its "★★★" label, after an item its "优先"
// label.
// Texts are GBK.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace tangxi::test {

struct PageCase {
  const char* window;
  const char* title;
  int width;
  std::array<int, 3> heights;   // collapsed, expanded, full
  std::vector<int> stageBoxes;  // box numbers, from the left
  const char* detailsCaption;
  std::array<const char*, 3> stages;  // early, middle, late
  const char* fill;                   // "" when the page opens on its early line-up
  const char* portraits;
  const char* items;
};

struct GuideCase {
  const char* window;
  std::array<const char8_t*, 5> buttons;  // in the order of the topics
  const char* storedCaption;
  std::array<const char*, 5> openings;  // each paragraph's first characters
};

inline constexpr std::array<const char*, 5> kGuideTopics = {"前期过度", "搜牌节奏", "阵型站位",
                                                            "装备分析", "克制分析"};

std::span<const PageCase> PageCases();
std::span<const GuideCase> GuideCases();

}  // namespace tangxi::test

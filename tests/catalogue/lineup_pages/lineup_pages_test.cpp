// The nineteen lineup pages, loaded directly and driven as a user would: the
// page on opening, the stage buttons, the fold buttons, the guide buttons,
// the close button and a page that is hidden and shown again. Each test walks
// the table of pages in page_cases.cpp. Plain string literals are GBK.
#include <QPoint>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/picture_constants.h"
#include "platform/kit/control.h"
#include "platform/kit/tooltip.h"
#include "platform/runtime/runtime.h"
#include "shell/program_start.h"
#include "tests/catalogue/lineup_pages/page_cases.h"
#include "tests/support/ui_driver.h"

namespace tangxi::test {
namespace {

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  if (text.empty())
    return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos)
      return parts;
    start = end + separator.size();
  }
}

std::u8string BoxName(int number) {
  const std::string digits = std::to_string(number);
  return u8"图片框EX" + std::u8string(digits.begin(), digits.end());
}

// What a stage row shows: a picture and the name last attached, per box.
struct StageRow {
  std::vector<ByteSet> pictures;
  std::vector<std::string> names;  // GBK, "" for none

  explicit StageRow(std::size_t boxes) : pictures(boxes), names(boxes) {}

  // A line-up written over the row, as a stage button or the page fill does.
  void Write(std::string_view lineup, bool clearFirst) {
    if (clearFirst)
      std::fill(pictures.begin(), pictures.end(), ByteSet());
    const std::vector<std::string> entries = Split(lineup, " ");
    ASSERT_LE(entries.size(), pictures.size()) << lineup;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      std::string name = entries[i];
      if (name == ".")
        continue;
      const char mark = name.back();
      if (mark == '!' || mark == '?')
        name.pop_back();
      pictures[i] = mark == '!' ? ByteSet() : Portrait(name);
      if (mark != '?')
        names[i] = name;
    }
  }
};

const char8_t* const kStageButtonNames[] = {u8"按钮EX1", u8"按钮EX2", u8"按钮EX3"};
const char* const kStageCaptions[] = {"前期过渡", "中期过渡", "后期阵容"};

// The two components the item chart gives an item, by the icons' shared files
// ("pictures/items/combined_R_C.png" is made of components R and C).
std::multiset<std::string> ChartRecipe(const std::string& item) {
  const auto icons = ItemIconTable();
  for (const PictureConstantEntry& icon : icons) {
    int r = 0;
    int c = 0;
    if (item == icon.name && std::sscanf(icon.path, "pictures/items/combined_%d_%d", &r, &c) == 2)
      return {icons[static_cast<std::size_t>(r - 1)].name,
              icons[static_cast<std::size_t>(c - 1)].name};
  }
  return {};
}

class LineupPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::tooltip_testing::SetClock([this] { return now_; });
    RegisterProgramHandlers();
    ui_.Initialize();
  }
  void TearDown() override { kit::tooltip_testing::SetClock({}); }

  // As a list row opens a page: shown, then loaded (or only activated).
  void Open(const char* window) {
    WriteControlProperty(ui_.Window(window), prop::Visible, 1);
    LoadWindow(ui_.Window(window));
    ui_.Process();
  }
  void Unload(const char* window) {
    UnloadWindow(ui_.Window(window), true);
    ui_.Process();
  }

  void Click(const char* window, const char8_t* button) {
    ui_.Click(window, button);
    ui_.Process();
  }
  void PressStage(const char* window, int stage) { Click(window, kStageButtonNames[stage]); }

  ByteSet Picture(const char* window, std::u8string_view box) const {
    return ui_.Property(window, box, prop::PictureExPicture).Bytes();
  }
  Text Caption(const char* window, const char8_t* control) const {
    return ui_.Property(window, control, prop::LabelExCaption).TextValue();
  }
  int Height(const char* window) const { return ui_.Property(window, prop::Height).Int(); }

  // The name the hover tooltip shows once the pointer has rested on a box
  // (GBK, "" when none shows). The pointer comes from outside the box.
  std::string HoverName(const char* window, std::u8string_view box) {
    ui_.MoveMouse(window, QPoint(300, 60));
    ui_.Hover(window, box);
    now_ += 600;
    kit::tooltip_testing::Check();
    ui_.Process();
    std::string name;
    if (kit::tooltip_testing::Shown())
      name = Gbk(std::u8string_view(reinterpret_cast<const char8_t*>(
          kit::tooltip_testing::ShownText().toUtf8().constData())));
    ui_.MoveMouse(window, QPoint(300, 60));
    return name;
  }

  void ExpectStageRow(const PageCase& page, const StageRow& row) {
    for (std::size_t i = 0; i < page.stageBoxes.size(); ++i) {
      const std::u8string box = BoxName(page.stageBoxes[i]);
      SCOPED_TRACE(std::string(box.begin(), box.end()));
      EXPECT_TRUE(Picture(page.window, box) == row.pictures[i]);
      EXPECT_EQ(Utf8(HoverName(page.window, box)), Utf8(row.names[i]));
    }
  }

  StageRow Filled(const PageCase& page) {
    StageRow row(page.stageBoxes.size());
    row.Write(*page.fill != '\0' ? page.fill : page.stages[0], false);
    return row;
  }

  std::vector<kit::Control*> Controls(const char* window) const {
    const QList<kit::Control*> all = ui_.WindowWidget(window)->findChildren<kit::Control*>();
    return {all.begin(), all.end()};
  }

  // The recipe row under an item icon: a "+" box 34 to 40 pixels below it
  // and just right of its left edge, with a component box on either side.
  static std::vector<kit::Control*> RecipeUnder(const std::vector<kit::Control*>& controls,
                                                const kit::Control* item) {
    const ControlData& it = item->data();
    const kit::Control* plus = nullptr;
    for (const kit::Control* c : controls) {
      const ControlData& d = c->data();
      if (d.kind == ControlKind::PictureEx && d.width == 16 && d.top >= it.top + 34 &&
          d.top <= it.top + 40 && d.left >= it.left && d.left <= it.left + 12) {
        plus = c;
      }
    }
    if (plus == nullptr)
      return {};
    kit::Control* left = nullptr;
    kit::Control* right = nullptr;
    kit::Control* plusBox = nullptr;
    for (kit::Control* c : controls) {
      const ControlData& d = c->data();
      if (d.kind != ControlKind::PictureEx || d.top != plus->data().top)
        continue;
      const int x = plus->data().left;
      if (c == plus)
        plusBox = c;
      else if (d.width == 25 && d.left + 25 >= x - 4 && d.left + 25 <= x)
        left = c;
      else if (d.width == 25 && d.left >= x + 16 && d.left <= x + 20)
        right = c;
    }
    if (left == nullptr || right == nullptr)
      return {};
    return {left, plusBox, right};
  }

  static ByteSet PictureOf(const kit::Control* c) {
    return ReadControlProperty(c->ref(), prop::PictureExPicture).Bytes();
  }

  // A name followed by "*" carries a label above its box.
  static bool TakeMark(std::string* name) {
    if (name->empty() || name->back() != '*')
      return false;
    name->pop_back();
    return true;
  }

  // Every small box below the stage row is a portrait, an item or part of a
  // recipe, and shows what the page's core build says; the "★★★" and "优先"
  // labels stand over the boxes the build marks.
  void ExpectCoreSection(const PageCase& page) {
    const std::vector<kit::Control*> controls = Controls(page.window);
    std::set<const kit::Control*> unexplained;
    for (const kit::Control* c : controls) {
      const ControlData& d = c->data();
      if (d.kind == ControlKind::PictureEx && d.width <= 35 && d.top != 80)
        unexplained.insert(c);
    }
    std::vector<const kit::Control*> starred;
    std::vector<const kit::Control*> first;
    for (const std::string& entry : Split(page.portraits, ", ")) {
      std::vector<std::string> parts = Split(entry, " ");
      ASSERT_EQ(parts.size(), 2u) << entry;
      const kit::Control* box = ui_.Widget(page.window, BoxName(std::stoi(parts[0])));
      ASSERT_NE(box, nullptr) << entry;
      SCOPED_TRACE(Utf8(entry));
      if (TakeMark(&parts[1]))
        starred.push_back(box);
      EXPECT_EQ(box->data().width, 35);
      EXPECT_TRUE(PictureOf(box) == Portrait(parts[1]));
      unexplained.erase(box);
    }
    for (const std::string& entry : Split(page.items, ", ")) {
      SCOPED_TRACE(Utf8(entry));
      const std::vector<std::string> parts = Split(entry, " ");
      ASSERT_EQ(parts.size(), 2u);
      const kit::Control* item = ui_.Widget(page.window, BoxName(std::stoi(parts[0])));
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->data().width, 30);
      const std::vector<kit::Control*> recipe = RecipeUnder(controls, item);
      ASSERT_EQ(recipe.size(), 3u) << "no recipe row under the item";
      unexplained.erase(item);
      for (const kit::Control* c : recipe)
        unexplained.erase(c);
      if (parts[1] == "-") {
        EXPECT_TRUE(PictureOf(item).empty());
        for (const kit::Control* c : recipe)
          EXPECT_TRUE(PictureOf(c).empty());
        continue;
      }
      std::vector<std::string> made = Split(parts[1], "=");
      ASSERT_EQ(made.size(), 2u);
      if (TakeMark(&made[0]))
        first.push_back(item);
      const std::vector<std::string> from = Split(made[1], "+");
      ASSERT_EQ(from.size(), 2u);
      EXPECT_TRUE(PictureOf(item) == ItemIcon(made[0]));
      EXPECT_TRUE(PictureOf(recipe[0]) == ItemIcon(from[0]));
      EXPECT_TRUE(PictureOf(recipe[1]) == RecipePlus());
      EXPECT_TRUE(PictureOf(recipe[2]) == ItemIcon(from[1]));
      EXPECT_EQ(ChartRecipe(made[0]), (std::multiset<std::string>{from[0], from[1]}));
    }
    for (const kit::Control* c : unexplained)
      ADD_FAILURE() << "core box " << Utf8(c->data().name) << " shows nothing the build names";
    ExpectMarks(controls, "★★★", Rgb(255, 255, 0), starred, 8, {19, 21, 24});
    ExpectMarks(controls, "优先", Rgb(255, 0, 0), first, 0, {20, 24});
  }

  // Labels of one caption: one over each marked box, `left` pixels left of
  // it (or 2 more) and one of `above` pixels above it.
  void ExpectMarks(const std::vector<kit::Control*>& controls, const Text& caption, Colour colour,
                   std::vector<const kit::Control*> marked, int left, std::vector<int> above) {
    SCOPED_TRACE(Utf8(caption));
    for (const kit::Control* label : controls) {
      const ControlData& d = label->data();
      if (d.kind != ControlKind::LabelEx ||
          ReadControlProperty(label->ref(), prop::LabelExCaption).TextValue() != caption) {
        continue;
      }
      EXPECT_EQ(d.colour, colour) << Utf8(d.name);
      auto over = std::find_if(marked.begin(), marked.end(), [&](const kit::Control* box) {
        const int dx = box->data().left - d.left;
        const int dy = box->data().top - d.top;
        return (dx == left || dx == left + 2) &&
               std::find(above.begin(), above.end(), dy) != above.end();
      });
      if (over == marked.end()) {
        ADD_FAILURE() << Utf8(d.name) << " stands over no marked box";
        continue;
      }
      marked.erase(over);
    }
    for (const kit::Control* box : marked)
      ADD_FAILURE() << Utf8(box->data().name) << " has no label over it";
  }

  std::int64_t now_ = 1000000;
  UiDriver ui_;
};

TEST_F(LineupPageTest, OpensCollapsedAtTheTopLeftWithItsCoreSectionAndEarlyStage) {
  for (const PageCase& page : PageCases()) {
    SCOPED_TRACE(page.window);
    const std::size_t namesBefore = kit::tooltip_testing::Attached();
    Open(page.window);
    ASSERT_TRUE(ui_.IsShown(page.window));
    EXPECT_EQ(ui_.Geometry(page.window), QRect(0, 0, page.width, page.heights[0]));
    EXPECT_EQ(Height(page.window), page.heights[0]);
    EXPECT_TRUE(ui_.desktop().IsTopmost(ui_.Handle(page.window)));
    EXPECT_EQ(Caption(page.window, u8"标签EX2"), page.title);
    EXPECT_EQ(Caption(page.window, u8"标签EX1"), "前期过渡");
    EXPECT_EQ(ui_.Property(page.window, u8"按钮EX5", prop::ButtonExCaption).TextValue(), "展开");
    EXPECT_EQ(ui_.Property(page.window, u8"按钮EX6", prop::ButtonExCaption).TextValue(),
              page.detailsCaption);

    // Names go only on the stage boxes: the core section has none.
    const StageRow row = Filled(page);
    const auto named = std::count_if(row.names.begin(), row.names.end(),
                                     [](const std::string& n) { return !n.empty(); });
    EXPECT_EQ(kit::tooltip_testing::Attached() - namesBefore, static_cast<std::size_t>(named));
    ExpectStageRow(page, row);
    ExpectCoreSection(page);
    Unload(page.window);
  }
}

TEST_F(LineupPageTest, StageButtonsShowTheirLineUpAndNamesStayWithTheirBoxes) {
  // Late first, so that the shorter line-ups after it leave boxes that still
  // carry late names; the same button twice repeats the same writes.
  const int order[] = {2, 1, 0, 2, 2, 0};
  for (const PageCase& page : PageCases()) {
    SCOPED_TRACE(page.window);
    Open(page.window);
    StageRow row = Filled(page);
    for (int stage : order) {
      SCOPED_TRACE(Utf8(kStageCaptions[stage]));
      PressStage(page.window, stage);
      row.Write(page.stages[static_cast<std::size_t>(stage)], true);
      EXPECT_EQ(Caption(page.window, u8"标签EX1"), kStageCaptions[stage]);
      EXPECT_EQ(Height(page.window), page.heights[0]);
      EXPECT_EQ(ui_.Property(page.window, u8"按钮EX5", prop::ButtonExCaption).TextValue(), "展开");
      ExpectStageRow(page, row);
    }
    Unload(page.window);
  }
}

TEST_F(LineupPageTest, FoldButtonsStepThroughTheThreeHeights) {
  struct Step {
    const char8_t* button;
    int height;  // index into the page's heights
    const char* expandCaption;
  };
  // Covers every (height, button) pair of the fold state machine.
  const Step steps[] = {
      {u8"按钮EX5", 1, "收起"}, {u8"按钮EX5", 0, "展开"}, {u8"按钮EX6", 1, "展开"},
      {u8"按钮EX6", 2, "收起"}, {u8"按钮EX6", 1, "展开"}, {u8"按钮EX6", 2, "收起"},
      {u8"按钮EX5", 0, "展开"},
  };
  for (const PageCase& page : PageCases()) {
    SCOPED_TRACE(page.window);
    Open(page.window);
    PressStage(page.window, 2);
    const ByteSet firstBox = Picture(page.window, BoxName(page.stageBoxes[0]));
    for (const Step& step : steps) {
      SCOPED_TRACE(reinterpret_cast<const char*>(step.button));
      Click(page.window, step.button);
      const int height = page.heights[static_cast<std::size_t>(step.height)];
      EXPECT_EQ(Height(page.window), height);
      EXPECT_EQ(ui_.Geometry(page.window), QRect(0, 0, page.width, height));
      EXPECT_EQ(ui_.Property(page.window, u8"按钮EX5", prop::ButtonExCaption).TextValue(),
                step.expandCaption);
      EXPECT_EQ(ui_.Property(page.window, u8"按钮EX6", prop::ButtonExCaption).TextValue(),
                page.detailsCaption);
      if (step.height == 2)
        UiDriver::KeepForReview(ui_.Screenshot(page.window), page.window);
    }
    EXPECT_EQ(Caption(page.window, u8"标签EX1"), "后期阵容");
    EXPECT_TRUE(Picture(page.window, BoxName(page.stageBoxes[0])) == firstBox);
    Unload(page.window);
  }
}

TEST_F(LineupPageTest, EachHeightEndsBelowWholeBands) {
  for (const PageCase& page : PageCases()) {
    SCOPED_TRACE(page.window);
    Open(page.window);
    const std::vector<kit::Control*> controls = Controls(page.window);
    const int buttonRowBottom = ui_.Geometry(page.window, u8"按钮EX5").bottom() + 1;
    EXPECT_EQ(ui_.Geometry(page.window, u8"按钮EX6").bottom() + 1, buttonRowBottom);
    EXPECT_GE(page.heights[0] - buttonRowBottom, 4);
    EXPECT_LE(page.heights[0] - buttonRowBottom, 8);
    // No control is cut by a fold, and each fold ends a few pixels below the
    // last control it shows.
    for (std::size_t fold = 0; fold < 3; ++fold) {
      const int height = page.heights[fold];
      int lowest = 0;
      for (const kit::Control* c : controls) {
        const ControlData& d = c->data();
        if (d.top >= height)
          continue;
        EXPECT_LE(d.top + d.height, height) << Utf8(d.name) << " is cut at height " << height;
        lowest = std::max(lowest, d.top + d.height);
      }
      const int margin = height - lowest;
      if (fold == 1) {
        EXPECT_GE(margin, 1);
        EXPECT_LE(margin, 8);
      } else if (fold == 2) {
        EXPECT_GE(margin, 5);
        EXPECT_LE(margin, 15);
      }
    }
    Unload(page.window);
  }
}

Text Unwrapped(Text text) {
  for (const char* drop : {"\r\n", "]"}) {
    for (std::size_t at = text.find(drop); at != Text::npos; at = text.find(drop))
      text.erase(at, std::string_view(drop).size());
  }
  return text;
}

TEST_F(LineupPageTest, GuideButtonsPutTheirParagraphIntoTheGuideLabel) {
  for (const GuideCase& guide : GuideCases()) {
    SCOPED_TRACE(guide.window);
    Open(guide.window);
    EXPECT_EQ(Caption(guide.window, u8"标签EX4"), guide.storedCaption);
    // The guide row shows only on the fully folded-out page.
    Click(guide.window, u8"按钮EX6");
    Click(guide.window, u8"按钮EX6");
    std::vector<Text> paragraphs;
    for (std::size_t topic = 0; topic < 5; ++topic) {
      SCOPED_TRACE(Utf8(kGuideTopics[topic]));
      EXPECT_EQ(ui_.Property(guide.window, guide.buttons[topic], prop::ButtonExCaption).TextValue(),
                kGuideTopics[topic]);
      Click(guide.window, guide.buttons[topic]);
      const Text text = Caption(guide.window, u8"标签EX4");
      EXPECT_TRUE(text.starts_with(guide.openings[topic])) << Utf8(text);
      Click(guide.window, guide.buttons[topic]);
      EXPECT_EQ(Caption(guide.window, u8"标签EX4"), text);
      paragraphs.push_back(text);
    }
    // The stored caption is the first paragraph laid out in lines.
    EXPECT_EQ(paragraphs[0], Unwrapped(guide.storedCaption));

    // The chosen paragraph survives folding and stage switching.
    Click(guide.window, guide.buttons[4]);
    Click(guide.window, u8"按钮EX5");
    Click(guide.window, u8"按钮EX6");
    Click(guide.window, u8"按钮EX6");
    PressStage(guide.window, 1);
    EXPECT_EQ(Caption(guide.window, u8"标签EX4"), paragraphs[4]);
    Unload(guide.window);
  }
}

const PageCase& CaseOf(std::string_view window) {
  for (const PageCase& page : PageCases()) {
    if (page.window == window)
      return page;
  }
  return PageCases()[0];
}

TEST_F(LineupPageTest, CloseButtonUnloadsOnlyItsPageWhichThenOpensAfresh) {
  const PageCase& page = CaseOf("AstroBrawlerBlasterWindow");
  const GuideCase& guide = GuideCases()[2];
  ASSERT_STREQ(guide.window, page.window);
  Open("GreatDragonWindow");
  WriteControlProperty(ui_.Window("GreatDragonWindow"), prop::Visible, 0);
  Open(page.window);
  Click(page.window, u8"按钮EX5");
  Click(page.window, u8"按钮EX6");
  Click(page.window, guide.buttons[3]);
  ASSERT_NE(Caption(page.window, u8"标签EX4"), guide.storedCaption);
  PressStage(page.window, 2);

  Click(page.window, u8"按钮EX4");
  EXPECT_FALSE(ui_.IsLoaded(page.window));
  EXPECT_TRUE(ui_.IsLoaded("GreatDragonWindow"));
  EXPECT_FALSE(ui_.IsShown("GreatDragonWindow"));

  Open(page.window);
  EXPECT_EQ(ui_.Geometry(page.window), QRect(0, 0, page.width, page.heights[0]));
  EXPECT_EQ(ui_.Property(page.window, u8"按钮EX5", prop::ButtonExCaption).TextValue(), "展开");
  EXPECT_EQ(Caption(page.window, u8"标签EX1"), "前期过渡");
  EXPECT_EQ(Caption(page.window, u8"标签EX4"), guide.storedCaption);
  ExpectStageRow(page, Filled(page));
}

TEST_F(LineupPageTest, AHiddenPageComesBackAsItWasLeft) {
  const PageCase& page = CaseOf("AstroVanguardWindow");
  Open(page.window);
  // Marked pages stay marked until they are created afresh.
  WriteControlProperty(ui_.Window(page.window), prop::Tag, 1);
  Click(page.window, u8"按钮EX5");
  PressStage(page.window, 2);
  PressStage(page.window, 0);

  WriteControlProperty(ui_.Window(page.window), prop::Visible, 0);
  Open("ProjectSniperWindow");
  EXPECT_FALSE(ui_.IsShown(page.window));
  WriteControlProperty(ui_.Window("ProjectSniperWindow"), prop::Visible, 0);
  Open(page.window);

  EXPECT_TRUE(ui_.IsShown(page.window));
  EXPECT_EQ(ui_.Property(page.window, prop::Tag).Int(), 1);
  EXPECT_EQ(ui_.Geometry(page.window), QRect(0, 0, page.width, page.heights[1]));
  EXPECT_EQ(ui_.Property(page.window, u8"按钮EX5", prop::ButtonExCaption).TextValue(), "收起");
  EXPECT_EQ(Caption(page.window, u8"标签EX1"), "前期过渡");
  // Early after late: boxes 4 to 9 empty, 4 to 8 still named by the late
  // line-up, the ninth box's fill portrait gone for good.
  StageRow row = Filled(page);
  row.Write(page.stages[2], true);
  row.Write(page.stages[0], true);
  EXPECT_EQ(row.names[7], "锤石");
  EXPECT_TRUE(row.pictures[8].empty());
  ExpectStageRow(page, row);
}

}  // namespace
}  // namespace tangxi::test

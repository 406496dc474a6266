// The two lineup list pages, driven as a user would through the main bar and
// the UI driver: their rows, their portraits and hover names, paging between
// them, and the "使用" buttons that open the lineup pages.
// Compiled with GBK literals, like the program: plain strings are GBK texts.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/lineup_lists.h"
#include "catalogue/picture_constants.h"
#include "platform/kit/tooltip.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/window_data.h"
#include "platform/win32/window_placement.h"
#include "tests/support/start_program.h"
#include "tests/support/ui_driver.h"

namespace tangxi::test {
namespace {

// Driver names of the two list pages. Disabled and Slots compare these pointers directly, so rows
// must use these constants, not equal strings.
constexpr const char* kPage1 = "LineupListWindow1";
constexpr const char* kPage2 = "LineupListWindow2";

// Rating colours are orange on page 1's T1 SS rows, red on page 2's S级 rows 4 to 8, and white
// elsewhere, blank rows included.
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kOrange = Rgb(255, 128, 0);
constexpr Colour kRed = Rgb(255, 0, 0);

// One row of a list page as the user sees it. A null hover text is a box
// that shows nothing and names no one.
struct Row {
  const char* page;
  int row;
  // Rating caption in GBK, compared with the label's text; empty on the blank rows.
  const char* rating;
  Colour ratingColour;
  // Label holding the lineup name; the rating label is found separately as 标签EX(15 + row).
  const char8_t* nameLabel;
  const char* name;
  // Hover names of the eight composition boxes, left to right; a null entry is an empty box with
  // no portrait.
  std::array<const char*, 8> composition;
  const char8_t* ninthBox;  // null: the row has none
  // May be null while ninthBox is set, as on page 1 row 8: the box exists but shows nothing.
  const char* ninth;
  // Hover names of the three core boxes; trailing nulls are empty boxes.
  std::array<const char*, 3> core;
  const char8_t* use;
  // Driver name of the lineup window the use button brings up. Page 2 row 10 repeats page 1 row
  // 10's target, but its button is disabled.
  const char* opens;
};

// Ten rows per page. Page 2 rows 9 and 10 are blank: no portraits, empty captions and disabled
// buttons.
const Row kRows[] = {
    {kPage1,
     1,
     "【T4阵容 B】",
     kWhite,
     u8"标签EX26",
     "宇航员重装战士",
     {"泰坦", "卡尔玛", "纳尔", "烬", "提莫", "猴子", "璐璐", "锤石"},
     nullptr,
     nullptr,
     {"烬", "提莫", "纳尔"},
     u8"按钮EX4",
     "AstroVanguardWindow"},
    {kPage1,
     2,
     "【T1阵容 SS】",
     kOrange,
     u8"标签EX32",
     "大威天龙",
     {"石头人", "机器人", "伊泽瑞尔", "皮城执法官", "纳尔", "金克丝", "索拉卡", "龙王"},
     u8"图片框EX116",
     "璐璐",
     {"金克丝", "伊泽瑞尔", "纳尔"},
     u8"按钮EX1",
     "GreatDragonWindow"},
    {kPage1,
     3,
     "【T1阵容 SS】",
     kOrange,
     u8"标签EX28",
     "源计划破法未来狙",
     {"剑姬", "日女", "寒冰", "薇恩", "皮城执法官", "刀妹", "猴子", "艾克"},
     u8"图片框EX115",
     "锤石",
     {"薇恩", "日女", "刀妹"},
     u8"按钮EX2",
     "ProjectManaReaverChronoSniperWindow"},
    {kPage1,
     4,
     "【T2阵容 S】",
     kWhite,
     u8"标签EX29",
     "奥德赛强袭爆破战士",
     {"炸弹人", "机器人", "伊泽", "纳尔", "金克丝", "索拉卡", "龙王", "璐璐"},
     u8"图片框EX112",
     "船长",
     {"金克丝", "船长", nullptr},
     u8"按钮EX3",
     "OdysseyBlasterDemolitionistWindow"},
    {kPage1,
     5,
     "【T2阵容 S】",
     kWhite,
     u8"标签EX30",
     "奥德赛未来六剑士",
     {"慎", "亚索", "劫", "剑圣", "小鱼人", "刀妹", "瑞雯", nullptr},
     nullptr,
     nullptr,
     {"劫", "剑圣", "亚索"},
     u8"按钮EX5",
     "OdysseyChronoBlademasterWindow"},
    {kPage1,
     6,
     "【T2阵容 S】",
     kWhite,
     u8"标签EX31",
     "战地未来强袭斗枪",
     {"俄洛伊", "魔腾", "机器人", "大嘴", "蛇女", "伊泽瑞尔", "维克托", "厄加特"},
     nullptr,
     nullptr,
     {"大嘴", "俄洛伊", "维克托"},
     u8"按钮EX6",
     "BattlecastChronoBlasterWindow"},
    {kPage1,
     7,
     "【T4阵容 B】",
     kWhite,
     u8"标签EX27",
     "星之守护六法未来战士",
     {"波比", "卡牌", "佐伊", "狐狸", "辛德拉", "猴子", "维克托", "泽拉斯"},
     nullptr,
     nullptr,
     {"波比", "卡牌", nullptr},
     u8"按钮EX7",
     "StarGuardianSorcererChronoWindow"},
    {kPage1,
     8,
     "【T3阵容 A】",
     kWhite,
     u8"标签EX33",
     "银河战地机甲刺",
     {"梦魇", "安妮", "劫", "兰博", "小鱼人", "维克托", "艾克", nullptr},
     u8"图片框EX113",
     nullptr,
     {"劫", "兰博", nullptr},
     u8"按钮EX8",
     "BattlecastMechInfiltratorWindow"},
    {kPage1,
     9,
     "【T3阵容 A】",
     kWhite,
     u8"标签EX34",
     "机甲秘术圣盾使",
     {"洛", "赵信", "蛇女", "卡尔玛", "索拉卡", "璐璐", "龙王", "厄加特"},
     nullptr,
     nullptr,
     {"赵信", "蛇女", "龙王"},
     u8"按钮EX9",
     "MechMysticProtectorWindow"},
    {kPage1,
     10,
     "【T1阵容 SS】",
     kOrange,
     u8"标签EX35",
     "星之守护六法师",
     {"卡牌", "佐伊", "狐狸", "安妮", "辛德拉", "锐雯", "维克托", "风女"},
     nullptr,
     nullptr,
     {"锐雯", "维克托", "风女"},
     u8"按钮EX10",
     "StarGuardianSorcererWindow"},

    {kPage2,
     1,
     "【T2阵容 S】",
     kWhite,
     u8"标签EX26",
     "银河魔法爆破刺",
     {"安妮", "蛇女", "兰博", "小鱼人", "维克托", "索拉卡", "艾克", "船长"},
     nullptr,
     nullptr,
     {"兰博", "维克托", "船长"},
     u8"按钮EX4",
     "SorcererDemolitionistInfiltratorWindow"},
    {kPage2,
     2,
     "【T3阵容 A】",
     kWhite,
     u8"标签EX27",
     "暗星重装未来战士",
     {"铁男", "寒冰", "卡尔玛", "烬", "猴子", "璐璐", "锤石", "泽拉斯"},
     nullptr,
     nullptr,
     {"烬", "泽拉斯", nullptr},
     u8"按钮EX1",
     "DarkStarVanguardChronoWindow"},
    {kPage2,
     3,
     "【T2阵容 S】",
     kWhite,
     u8"标签EX28",
     "四秘术暗星重装战士",
     {"铁男", "泰坦", "杰斯", "蛇女", "卡尔玛", "索拉卡", "猴子", "璐璐"},
     nullptr,
     nullptr,
     {"杰斯", "蛇女", nullptr},
     u8"按钮EX2",
     "MysticDarkStarVanguardWindow"},
    {kPage2,
     4,
     "【S级】",
     kRed,
     u8"标签EX29",
     "[圣盾龙王]6圣盾4星神2秘术",
     {"厄加特", "龙王", "皇子", "赵信", "洛", "寒冰", "妮寇", "索拉卡"},
     u8"图片框EX112",
     "璐璐",
     {"厄加特", "龙王", nullptr},
     u8"按钮EX3",
     "ProtectorDragonWindow"},
    {kPage2,
     5,
     "【S级】",
     kRed,
     u8"标签EX30",
     "[霞洛星神剑]6剑士2星神2圣盾2未来",
     {"皇子", "剑姬", "逆羽", "洛", "刀妹", "艾克", "慎", "剑圣"},
     u8"图片框EX116",
     "锐雯",
     {"皇子", "剑姬", "逆羽"},
     u8"按钮EX5",
     "XayahRakanCelestialWindow"},
    {kPage2,
     6,
     "【S级】",
     kRed,
     u8"标签EX31",
     "[宇航员斗枪]3宇航员2枪2斗2重装",
     {"伊泽瑞尔", "纳尔", "金克丝", "石头人", "泰坦", "巴德", "索拉卡", "猴子"},
     u8"图片框EX117",
     "龙王",
     {"伊泽瑞尔", "纳尔", "金克丝"},
     u8"按钮EX6",
     "AstroBrawlerBlasterWindow"},
    {kPage2,
     7,
     "【S级】",
     kRed,
     u8"标签EX32",
     "[源计划狙神]6源计划3剑士2狙神",
     {"薇恩", "刀妹", "艾克", "日女", "剑姬", "寒冰", "皮城执法官", "猴子"},
     u8"图片框EX113",
     "锤石",
     {"薇恩", "刀妹", "艾克"},
     u8"按钮EX7",
     "ProjectSniperWindow"},
    {kPage2,
     8,
     "【S级】",
     kRed,
     u8"标签EX33",
     "[新圣盾秘星神]四圣盾四秘术四星神",
     {"赵信", "蛇女人", "厄加特", "皇子", "洛", "寒冰", "卡尔玛", "索拉卡"},
     u8"图片框EX114",
     "璐璐",
     {"赵信", "蛇女", "厄加特"},
     u8"按钮EX8",
     "ProtectorMysticCelestialWindow"},
    {kPage2,
     9,
     "",
     kWhite,
     u8"标签EX34",
     "",
     {},
     nullptr,
     nullptr,
     {},
     u8"按钮EX9",
     "NotHammerGodWindow"},
    {kPage2,
     10,
     "",
     kWhite,
     u8"标签EX35",
     "",
     {},
     nullptr,
     nullptr,
     {},
     u8"按钮EX10",
     "StarGuardianSorcererWindow"},
};

// Rows whose "使用" button is stored disabled.
bool Disabled(const Row& r) {
  // Compares pointers against kPage2, so it is true only for page 2 rows 9 and 10.
  return r.page == kPage2 && r.row >= 9;
}

// The boxes whose name shows 100 ms later than the others.
const std::set<std::pair<std::string, std::u8string>> kLate = {
    {kPage1, u8"图片框EX100"}, {kPage1, u8"图片框EX111"}, {kPage2, u8"图片框EX1"},
    {kPage2, u8"图片框EX2"},   {kPage2, u8"图片框EX3"},   {kPage2, u8"图片框EX4"},
    {kPage2, u8"图片框EX5"},   {kPage2, u8"图片框EX6"},   {kPage2, u8"图片框EX7"},
    {kPage2, u8"图片框EX8"},   {kPage2, u8"图片框EX9"},   {kPage2, u8"图片框EX10"},
    {kPage2, u8"图片框EX11"},  {kPage2, u8"图片框EX78"},
};

// Hover texts that name a champion otherwise than its portrait does.
const std::pair<std::string, std::string> kOtherNames[] = {
    {"卡牌", "卡牌大师"}, {"魔腾", "梦魇"},   {"瑞雯", "锐雯"},
    {"伊泽", "伊泽瑞尔"}, {"蛇女人", "蛇女"},
};

// Only the five listed names map to another portrait; every other hover text is its own key. For
// example, "伊泽" on page 1 row 4 maps to the 伊泽瑞尔 portrait.
std::string PortraitName(const std::string& hover) {
  for (const auto& [other, portrait] : kOtherNames) {
    if (hover == other)
      return portrait;
  }
  return hover;
}

// Top edge of each row's boxes and use button, rows 1 to 10. The gaps are 34 or 35 pixels, so a
// table is used rather than a formula.
constexpr int kBoxTops[] = {48, 83, 117, 152, 187, 222, 257, 292, 327, 362};

// to_string yields char digits, copied one by one into the char8_t string: Numbered(u8"标签EX", 16)
// gives 标签EX16.
std::u8string Numbered(std::u8string_view prefix, int number) {
  std::u8string name(prefix);
  for (char c : std::to_string(number))
    name += static_cast<char8_t>(c);
  return name;
}

std::u8string BoxName(int number) {
  return Numbered(u8"图片框EX", number);
}

// A portrait box of a row with where it lies and whom it names.
struct Slot {
  std::u8string box;
  QRect place;
  // Null means the box has no portrait and no hover text.
  const char* hover;
};

// A row's boxes left to right: composition, ninth, core.
std::vector<Slot> Slots(const Row& r) {
  // Rows are 1-based, hence row - 1.
  const int top = kBoxTops[r.row - 1];
  // Row 1 starts below the header rule's number, 12.
  const int first = r.row == 1 ? 1 : 11 * r.row - 9;
  std::vector<Slot> boxes;
  // Composition boxes are 25 by 25, every 30 pixels from x = 326 to 536.
  for (int i = 0; i < 8; ++i)
    boxes.push_back({BoxName(first + i), QRect(326 + 30 * i, top, 25, 25), r.composition[i]});
  if (r.ninthBox != nullptr) {
    // Page 2 row 7's ninth box sits one pixel above its row, at 256 against 257; every other ninth
    // box shares its row's top.
    const int ninthTop = r.page == kPage2 && r.row == 7 ? 256 : top;
    boxes.push_back({r.ninthBox, QRect(568, ninthTop, 25, 25), r.ninth});
  }
  // Core boxes start at x = 612, right of the ninth-box column at 568.
  for (int i = 0; i < 3; ++i)
    boxes.push_back({BoxName(first + 8 + i), QRect(612 + 30 * i, top, 25, 25), r.core[i]});
  return boxes;
}

// The GBK test string goes through Utf8 first, giving the text the tooltip is compared with.
QString QText(const char* gbk) {
  return QString::fromStdString(Utf8(gbk));
}

class LineupListsTest : public ::testing::Test {
 protected:
  LineupListsTest() {
    // Tooltip delays follow now_ as CheckAfter moves it. The destructor clears the clock because
    // the lambda captures this.
    kit::tooltip_testing::SetClock([this] { return now_; });
  }
  ~LineupListsTest() override { kit::tooltip_testing::SetClock({}); }

  void SetUp() override {
    StartProgram(ui_);
    // Sampled before the lists open, so later counts add only the list pages' hover texts: 108 for
    // page 1 and 90 for page 2.
    tooltipsBefore_ = kit::tooltip_testing::Attached();
    // Every test thus starts with page 1 up and page 2 not yet loaded.
    ui_.Click("MainWindow", u8"按钮EX1");  // "查看阵容"
  }

  int Shown(const char8_t* barButton) const {
    return ui_.Property("MainWindow", barButton, prop::ButtonExShown).Int();
  }
  // PairOpen: both bar buttons shown. PairClosed: the close button 按钮EX2 hidden and the open
  // button still shown.
  bool PairOpen() const { return Shown(u8"按钮EX2") == 1 && Shown(u8"按钮EX1") == 1; }
  bool PairClosed() const { return Shown(u8"按钮EX2") == 0 && Shown(u8"按钮EX1") == 1; }

  // A window marked stays marked until it is created afresh.
  void Mark(const char* window) { WriteControlProperty(ui_.Window(window), prop::Tag, 1); }
  // A window built afresh reads Tag 0, so Marked tells a kept instance from a recreated one.
  bool Marked(const char* window) const { return ui_.Property(window, prop::Tag).Int() == 1; }

  // Brings a list page up with the other page's page button.
  void ShowListPage(const char* page) {
    if (ui_.IsShown(page))
      return;
    // The click goes to the other page, which must be the one up; after SetUp that is page 1.
    // 按钮EX11 pages forward on page 1 and back on page 2.
    ui_.Click(page == kPage1 ? kPage2 : kPage1, u8"按钮EX11");
    ASSERT_TRUE(ui_.IsShown(page));
  }

  void Use(const Row& r) {
    // Paging here hides the other list page, as EachUseButtonShowsItsPageAloneBesideTheList
    // checks.
    ShowListPage(r.page);
    ui_.Click(r.page, r.use);
  }

  // Returns the first match, so StarGuardianSorcererWindow resolves to page 1 row 10, whose button
  // is enabled. An unknown name adds a failure and falls back to row 0 so the caller's reference
  // stays valid.
  const Row& RowOf(const char* lineupPage) const {
    for (const Row& r : kRows) {
      if (std::string(r.opens) == lineupPage)
        return r;
    }
    ADD_FAILURE() << lineupPage;
    return kRows[0];
  }

  // The lineup pages on screen.
  std::vector<std::string> ShownLineupPages() const {
    std::vector<std::string> shown;
    for (const Row& r : kRows) {
      // Disabled rows are skipped, so page 2 row 10's repeat is not listed twice and blank rows'
      // targets never count.
      if (ui_.IsShown(r.opens) && !Disabled(r))
        shown.push_back(r.opens);
    }
    return shown;
  }

  // A check of the tooltip timer, `ms` after the last.
  void CheckAfter(std::int64_t ms) {
    // The clock moves before Check so the timer sees the step; Process then handles the resulting
    // events before the caller asserts.
    now_ += ms;
    kit::tooltip_testing::Check();
    ui_.Process();
  }

  Value Picture(const char* page, const std::u8string& box) const {
    return ui_.Property(page, box, prop::PictureExPicture);
  }

  std::int64_t now_ = 100000;
  std::size_t tooltipsBefore_ = 0;
  UiDriver ui_;
};

TEST_F(LineupListsTest, TheBarShowsPageOneAtItsPlaceAboveTheGame) {
  EXPECT_TRUE(ui_.IsShown(kPage1));
  EXPECT_EQ(ui_.Geometry(kPage1), QRect(64, 120, 813, 436));
  EXPECT_TRUE(ui_.desktop().IsTopmost(ui_.Handle(kPage1)));
  EXPECT_TRUE(PairOpen());
  EXPECT_FALSE(ui_.IsLoaded(kPage2));
  // Only page 1's 108 hover texts are attached, one per portrait, since page 2 is not built yet.
  EXPECT_EQ(kit::tooltip_testing::Attached(), tooltipsBefore_ + 108);
}

TEST_F(LineupListsTest, EveryRowShowsItsRatingNameAndUseButton) {
  ShowListPage(kPage2);
  for (const Row& r : kRows) {
    SCOPED_TRACE(std::string(r.page) + " row " + std::to_string(r.row));
    // Row 3 gives 50 + 70 = 120.
    const int labelTop = 50 + 35 * (r.row - 1);
    // On page 2's S级 rows the rating label narrows to 64, and the name starts at x 64 and is 256
    // wide.
    const bool sRow = r.page == kPage2 && r.row >= 4 && r.row <= 8;
    // Rating labels are numbered 15 above their row: row 1 uses 标签EX16 and row 10 uses 标签EX25.
    const std::u8string rating = Numbered(u8"标签EX", 15 + r.row);
    EXPECT_EQ(ui_.Property(r.page, rating, prop::LabelExCaption).TextValue(), r.rating);
    EXPECT_EQ(ui_.Widget(r.page, rating)->data().colour, r.ratingColour);
    EXPECT_EQ(ui_.Geometry(r.page, rating), QRect(8, labelTop, sRow ? 64 : 120, 20));

    EXPECT_EQ(ui_.Property(r.page, r.nameLabel, prop::LabelExCaption).TextValue(), r.name);
    // Three names are wider than the usual 145 pixels.
    int nameWidth = 145;
    if (r.page == kPage1 && r.row == 4)
      nameWidth = 160;
    if (r.page == kPage1 && r.row == 7)
      nameWidth = 176;
    if (r.page == kPage2 && r.row == 3)
      nameWidth = 168;
    EXPECT_EQ(ui_.Geometry(r.page, r.nameLabel),
              sRow ? QRect(64, labelTop, 256, 20) : QRect(144, labelTop, nameWidth, 20));

    // The button uses the box top, not the label top: row 1 has 48 against 50.
    EXPECT_EQ(ui_.Geometry(r.page, r.use), QRect(722, kBoxTops[r.row - 1], 80, 27));
    EXPECT_EQ(ui_.Property(r.page, r.use, prop::ButtonExCaption).TextValue(), "使用");
    EXPECT_EQ(ui_.Property(r.page, r.use, prop::Disabled).Int(), Disabled(r) ? 1 : 0);
  }
}

TEST_F(LineupListsTest, EveryPortraitBoxShowsItsChampionAndTheOthersShowNothing) {
  // Paging to page 2 keeps page 1 loaded behind it, so both pages can be read in one pass.
  ShowListPage(kPage2);
  int portraits[2] = {0, 0};
  for (const Row& r : kRows) {
    for (const Slot& s : Slots(r)) {
      SCOPED_TRACE(std::string(r.page) + " " + Utf8(Gbk(s.box)));
      EXPECT_EQ(ui_.Geometry(r.page, s.box), s.place);
      if (s.hover == nullptr) {
        // A box without a hover name holds no picture bytes at all.
        EXPECT_TRUE(Picture(r.page, s.box).Bytes().empty());
        continue;
      }
      EXPECT_EQ(Picture(r.page, s.box).Bytes(), Portrait(PortraitName(s.hover)));
      ++portraits[r.page == kPage1 ? 0 : 1];
    }
  }
  EXPECT_EQ(portraits[0], 108);
  EXPECT_EQ(portraits[1], 90);
}

TEST_F(LineupListsTest, HoveringAPortraitShowsItsNameAfterItsDelay) {
  // The headless screen knows no stacking: when a tooltip hides, it hands the
  // pointer to the first window under it, which would be the donation plea
  // window below the list rather than the list.
  ui_.CloseFromSystem("DonationWindow");
  for (const Row& r : kRows) {
    ShowListPage(r.page);
    for (const Slot& s : Slots(r)) {
      SCOPED_TRACE(std::string(r.page) + " " + Utf8(Gbk(s.box)));
      ui_.Hover(r.page, s.box);
      if (s.hover == nullptr) {
        CheckAfter(500);
        EXPECT_FALSE(kit::tooltip_testing::Shown().has_value());
        continue;
      }
      // Late boxes are still hidden at the 100 ms check and show one millisecond later; all others
      // have shown by 100 ms.
      const bool late = kLate.count({r.page, s.box}) != 0;
      CheckAfter(100);  // more than no delay, not more than 100 ms
      EXPECT_EQ(kit::tooltip_testing::Shown().has_value(), !late);
      CheckAfter(1);
      // After that extra millisecond every named box shows exactly its hover text.
      EXPECT_EQ(kit::tooltip_testing::ShownText(), QText(s.hover));
    }
  }
}

TEST_F(LineupListsTest, TheFillWritesItsBoxesAndLeavesTheUntouchedOnesAlone) {
  // The boxes the fill empties; the other boxes without a portrait it never
  // writes.
  const std::set<std::pair<std::string, std::u8string>> cleared = {
      {kPage1, u8"图片框EX45"}, {kPage1, u8"图片框EX53"}, {kPage1, u8"图片框EX78"},
      {kPage2, u8"图片框EX23"}, {kPage2, u8"图片框EX34"}, {kPage2, u8"图片框EX45"},
  };
  struct Case {
    const char* page;
    int written;
    int untouched;
  };
  // Page 1 has 110 row boxes plus 4 ninth boxes, 114 in all: 108 portraits plus 3 cleared are
  // written and 3 kept. Page 2 has 110 plus 5, 115: 90 plus 3 written and 22 kept.
  for (const Case& c : {Case{kPage1, 111, 3}, Case{kPage2, 93, 22}}) {
    SCOPED_TRACE(c.page);
    ShowListPage(c.page);
    // Every slot first gets this picture, so a slot still holding it afterwards was never written
    // by the fill.
    const ByteSet marker = DefaultPromptIcon();
    for (const Row& r : kRows) {
      if (r.page != std::string(c.page))
        continue;
      for (const Slot& s : Slots(r))
        WriteControlProperty(ui_.Control(c.page, s.box), prop::PictureExPicture, marker);
    }
    // The fill runs on an already filled page, so each portrait must come out equal, not merely
    // present.
    FillLineupListPictures(ui_.Window(c.page));
    int written = 0;
    int untouched = 0;
    for (const Row& r : kRows) {
      if (r.page != std::string(c.page))
        continue;
      for (const Slot& s : Slots(r)) {
        const ByteSet now = Picture(c.page, s.box).Bytes();
        if (s.hover != nullptr) {
          EXPECT_EQ(now, Portrait(PortraitName(s.hover)));
        } else if (cleared.count({c.page, s.box}) != 0) {
          EXPECT_TRUE(now.empty()) << Utf8(Gbk(s.box));
        } else {
          EXPECT_EQ(now, marker) << Utf8(Gbk(s.box));
        }
        (now == marker ? untouched : written) += 1;
      }
    }
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(untouched, c.untouched);
  }
  // Attaching again replaces the hover names instead of adding to them.
  const std::size_t attached = kit::tooltip_testing::Attached();
  AttachLineupListTooltips(ui_.Window(kPage1));
  EXPECT_EQ(kit::tooltip_testing::Attached(), attached);
}

TEST_F(LineupListsTest, PagingCreatesEachPageOnceAndKeepsItsState) {
  // Marking page 1 before paging shows later whether the same instance comes back.
  Mark(kPage1);
  ui_.Click(kPage1, u8"按钮EX11");  // "下一页"
  // Next hides page 1 without unloading it, and builds page 2 at the same place, topmost.
  EXPECT_TRUE(ui_.IsLoaded(kPage1));
  EXPECT_FALSE(ui_.IsShown(kPage1));
  EXPECT_TRUE(ui_.IsShown(kPage2));
  EXPECT_EQ(ui_.Geometry(kPage2), QRect(64, 120, 813, 436));
  EXPECT_TRUE(ui_.desktop().IsTopmost(ui_.Handle(kPage2)));
  EXPECT_TRUE(PairOpen());
  // Both pages' hover texts are now attached, 108 + 90 above the starting count.
  const std::size_t bothPages = tooltipsBefore_ + 108 + 90;
  EXPECT_EQ(kit::tooltip_testing::Attached(), bothPages);
  Mark(kPage2);

  ui_.Click(kPage2, u8"按钮EX11");  // "上一页"
  EXPECT_TRUE(ui_.IsShown(kPage1));
  EXPECT_TRUE(Marked(kPage1));
  EXPECT_FALSE(ui_.IsShown(kPage2));
  EXPECT_TRUE(ui_.IsLoaded(kPage2));

  ui_.Click(kPage1, u8"按钮EX11");
  EXPECT_TRUE(ui_.IsShown(kPage2));
  EXPECT_TRUE(Marked(kPage2));
  // Paging back to a loaded page attaches nothing more and leaves its pictures, such as page 2's
  // first portrait, in place.
  EXPECT_EQ(kit::tooltip_testing::Attached(), bothPages);
  EXPECT_EQ(Picture(kPage2, u8"图片框EX1").Bytes(), Portrait("安妮"));
  EXPECT_TRUE(PairOpen());

  UiDriver::KeepForReview(ui_.Screenshot(kPage2), "lineup_list_window_2");
  ui_.Click(kPage2, u8"按钮EX11");
  UiDriver::KeepForReview(ui_.Screenshot(kPage1), "lineup_list_window_1");
  ui_.Click(kPage1, u8"按钮EX11");

  // The bar's lists button starts again from a fresh page 1, and the old
  // pages take their hover names with them.
  ui_.Click("MainWindow", u8"按钮EX2");  // "关闭阵容查看"
  // Reopening gives an unloaded page 2, a new unmarked page 1 at the usual place and only 108
  // hover texts, so closing detached page 2's 90.
  ui_.Click("MainWindow", u8"按钮EX1");
  EXPECT_FALSE(ui_.IsLoaded(kPage2));
  EXPECT_TRUE(ui_.IsShown(kPage1));
  EXPECT_FALSE(Marked(kPage1));
  EXPECT_EQ(ui_.Geometry(kPage1), QRect(64, 120, 813, 436));
  EXPECT_EQ(kit::tooltip_testing::Attached(), tooltipsBefore_ + 108);
}

TEST_F(LineupListsTest, APagesCloseButtonUnloadsOnlyThatPageAndClosesThePair) {
  struct Case {
    const char* closed;
    const char* kept;
  };
  // Both cases run in one program: the second rebuilds page 2, which the first unloaded, before
  // closing page 1.
  for (const Case& c : {Case{kPage2, kPage1}, Case{kPage1, kPage2}}) {
    SCOPED_TRACE(c.closed);
    ui_.Click("MainWindow", u8"按钮EX1");
    ShowListPage(kPage2);
    // The page to be closed is brought up so that its own close button 图片按钮EX6 is clicked while it
    // shows.
    ShowListPage(c.closed);
    Mark(c.kept);
    ui_.Click(c.closed, u8"图片按钮EX6");
    EXPECT_FALSE(ui_.IsLoaded(c.closed));
    // The other page stays loaded, hidden and marked, and the bar's pair returns to its closed
    // state.
    EXPECT_TRUE(ui_.IsLoaded(c.kept));
    EXPECT_FALSE(ui_.IsShown(c.kept));
    EXPECT_TRUE(Marked(c.kept));
    EXPECT_TRUE(PairClosed());
  }
}

TEST_F(LineupListsTest, EachUseButtonShowsItsPageAloneBesideTheList) {
  // The enabled rows open 18 distinct windows, each loaded here for the first time.
  for (const Row& r : kRows) {
    if (Disabled(r))
      continue;
    SCOPED_TRACE(r.opens);
    // Every earlier press stored Visible 0 with this page, which has never
    // been loaded; it still comes up.
    ASSERT_FALSE(ui_.IsLoaded(r.opens));
    Use(r);
    // Each press hides the lineup page shown before, so exactly one is up, at the origin and in
    // the foreground.
    EXPECT_EQ(ShownLineupPages(), std::vector<std::string>{r.opens});
    EXPECT_EQ(ui_.Geometry(r.opens).topLeft(), QPoint(0, 0));
    EXPECT_EQ(ui_.desktop().GetForegroundWindow(), ui_.Handle(r.opens));
    // The row's list page stays up beside it; the other list page was hidden by paging.
    EXPECT_TRUE(ui_.IsShown(r.page));
    EXPECT_FALSE(ui_.IsShown(r.page == kPage1 ? kPage2 : kPage1));
    EXPECT_TRUE(ui_.IsShown("MainWindow"));
    EXPECT_TRUE(PairOpen());
  }
  int loaded = 0;
  // All 18 stay loaded, though hidden, after later presses; disabled rows are left out so their
  // shared or blank targets are not counted.
  for (const Row& r : kRows)
    loaded += !Disabled(r) && ui_.IsLoaded(r.opens) ? 1 : 0;
  EXPECT_EQ(loaded, 18);
  EXPECT_FALSE(ui_.IsLoaded("NotHammerGodWindow"));
}

TEST_F(LineupListsTest, AHiddenPageComesBackAsItWasLeft) {
  const Row& a = RowOf("ProtectorDragonWindow");
  const Row& b = RowOf("GreatDragonWindow");
  Use(a);
  Mark(a.opens);
  // The user drags it aside.
  const QRect placed = ui_.Geometry(a.opens);
  // The size is kept, and the geometry check below expects exactly (30, 40) back.
  MoveWindow(ui_.Handle(a.opens), 30, 40, placed.width(), placed.height(), true);
  // Another row's button hides a rather than unloading it.
  Use(b);
  Mark(b.opens);
  EXPECT_FALSE(ui_.IsShown(a.opens));

  // Pressing a again shows the same instance at the dragged place and hides b, which keeps its
  // mark.
  Use(a);
  EXPECT_TRUE(ui_.IsShown(a.opens));
  EXPECT_TRUE(Marked(a.opens));
  EXPECT_EQ(ui_.Geometry(a.opens), QRect(QPoint(30, 40), placed.size()));
  EXPECT_FALSE(ui_.IsShown(b.opens));
  EXPECT_TRUE(Marked(b.opens));
  EXPECT_EQ(ShownLineupPages(), std::vector<std::string>{a.opens});
}

TEST_F(LineupListsTest, ThePageAlreadyShownIsOnlyBroughtToTheFront) {
  const Row& a = RowOf("StarGuardianSorcererWindow");
  Use(a);
  Mark(a.opens);
  // The main window goes in front first, so raising a again can be seen.
  ASSERT_TRUE(ui_.desktop().SetForegroundWindow(ui_.Handle("MainWindow")));
  // A second press keeps the instance and only raises it: foreground, with a larger stack index
  // than the main window's.
  Use(a);
  EXPECT_TRUE(ui_.IsShown(a.opens));
  EXPECT_TRUE(Marked(a.opens));
  EXPECT_EQ(ui_.desktop().GetForegroundWindow(), ui_.Handle(a.opens));
  EXPECT_GT(ui_.desktop().StackIndex(ui_.Handle(a.opens)),
            ui_.desktop().StackIndex(ui_.Handle("MainWindow")));
}

TEST_F(LineupListsTest, APageClosedWithItsOwnButtonIsCreatedAnew) {
  const Row& a = RowOf("AstroVanguardWindow");
  Use(a);
  Mark(a.opens);
  // Moved first, so a rebuilt page shows by coming back at (0, 0).
  MoveWindow(ui_.Handle(a.opens), 30, 40, 449, 328, true);
  // 按钮EX4 of the lineup window unloads it, while the list page and the bar's pair stay as they
  // were.
  ui_.Click(a.opens, u8"按钮EX4");
  EXPECT_FALSE(ui_.IsLoaded(a.opens));
  EXPECT_TRUE(ui_.IsShown(kPage1));
  EXPECT_TRUE(PairOpen());

  Use(a);
  EXPECT_TRUE(ui_.IsShown(a.opens));
  // A new instance reads Tag 0 and is placed at the origin again despite the move.
  EXPECT_FALSE(Marked(a.opens));
  EXPECT_EQ(ui_.Geometry(a.opens).topLeft(), QPoint(0, 0));
}

TEST_F(LineupListsTest, TheLineupPageStaysWhenTheListsCloseOrOpenAgain) {
  const Row& a = RowOf("XayahRakanCelestialWindow");
  Use(a);
  // The bar's close hides both list pages but not the lineup page, and reopening the lists leaves
  // it up too.
  ui_.Click("MainWindow", u8"按钮EX2");  // "关闭阵容查看"
  EXPECT_FALSE(ui_.IsShown(kPage1));
  EXPECT_FALSE(ui_.IsShown(kPage2));
  EXPECT_TRUE(ui_.IsShown(a.opens));
  ui_.Click("MainWindow", u8"按钮EX1");
  EXPECT_TRUE(ui_.IsShown(kPage1));
  EXPECT_TRUE(ui_.IsShown(a.opens));
}

TEST_F(LineupListsTest, TheBlankRowsButtonsAndTheEmptyLabelHandlersDoNothing) {
  const Row& a = RowOf("SorcererDemolitionistInfiltratorWindow");
  Use(a);
  // Disabled blank-row buttons and two labels on page 2 are clicked; nothing is loaded, shown or
  // hidden by them.
  for (const char8_t* control : {u8"按钮EX9", u8"按钮EX10", u8"标签EX3", u8"标签EX27"})
    ui_.Click(kPage2, control);
  EXPECT_FALSE(ui_.IsLoaded("NotHammerGodWindow"));
  // StarGuardianSorcererWindow stays unloaded because only page 2's disabled row 10 names it here;
  // page 1 row 10 was never pressed.
  EXPECT_FALSE(ui_.IsLoaded("StarGuardianSorcererWindow"));
  EXPECT_EQ(ShownLineupPages(), std::vector<std::string>{a.opens});
  EXPECT_TRUE(ui_.IsShown(kPage2));
  EXPECT_FALSE(ui_.IsShown(kPage1));
  EXPECT_TRUE(PairOpen());
}

}  // namespace
}  // namespace tangxi::test

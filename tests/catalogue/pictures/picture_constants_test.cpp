// The 93 picture constants: sizes, transparency, distinctness, look-up by
// name and the item chart's cells that share their bytes.
#include "catalogue/picture_constants.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/runtime/resources.h"
#include "platform/win32/gbk.h"
#include "tests/catalogue/pictures/decode.h"

namespace tangxi {
namespace {

using testing::Decoded;
using testing::DecodePng;

// The 56 portraits in their stored order.
constexpr const char* kPortraitNames[] = {
    "皮城女警",   "日女",   "波比",   "卡牌大师", "佐伊", "狐狸",   "安妮",   "辛德拉",
    "锐雯",       "维克托", "风女",   "刀妹",     "艾克", "薇恩",   "机器人", "卢锡安",
    "剑姬",       "铁男",   "泰坦",   "巴德",     "烬",   "提莫",   "兰博",   "船长",
    "梦魇",       "卡尔玛", "纳尔",   "猴子",     "璐璐", "锤石",   "石头人", "伊泽瑞尔",
    "皮城执法官", "金克丝", "索拉卡", "龙王",     "寒冰", "炸弹人", "慎",     "亚索",
    "劫",         "剑圣",   "小鱼人", "俄洛伊",   "大嘴", "蛇女",   "厄加特", "泽拉斯",
    "洛",         "赵信",   "诺手",   "杰斯",     "皇子", "妮寇",   "逆羽",   "男枪",
};

// Opaque icons must have alpha 255 at every pixel (checked by FullyOpaque). Rounded icons must
// have alpha 0 at all four corner pixels and alpha 255 at the middle of the top edge, the middle
// of the left edge and the centre.
enum class Corners { Opaque, Rounded };

// One expected item icon: the name passed to ItemIcon, its square side in pixels, its kind of
// corners, and the chart cell whose embedded picture must hold exactly the same bytes.
struct IconCase {
  const char* name;
  int size;
  Corners corners;
  int row;  // the chart cell showing the same image; row 0 is the header
  // Columns count from 1, and in kIcons a row is never greater than its column. This is the same
  // upper triangle that EveryChartCellPictureDecodesAtItsSize walks.
  int column;
};

// The 35 item icons in their stored order.
constexpr IconCase kIcons[] = {
    {"拳套", 64, Corners::Opaque, 0, 1},           {"暴风大剑", 64, Corners::Rounded, 0, 2},
    {"反曲之弓", 64, Corners::Opaque, 0, 3},       {"无用大棒", 64, Corners::Rounded, 0, 4},
    {"女神之泪", 64, Corners::Rounded, 0, 5},      {"巨人腰带", 64, Corners::Rounded, 0, 6},
    {"锁子甲", 64, Corners::Opaque, 0, 7},         {"负极斗篷", 64, Corners::Rounded, 0, 8},
    {"金铲铲", 64, Corners::Opaque, 0, 9},         {"窃贼手套", 64, Corners::Opaque, 1, 1},
    {"无尽之刃", 64, Corners::Opaque, 1, 2},       {"最后的轻语", 64, Corners::Opaque, 1, 3},
    {"伏击之爪", 64, Corners::Opaque, 1, 6},       {"静止法衣", 64, Corners::Opaque, 1, 7},
    {"水银", 64, Corners::Opaque, 1, 8},           {"巨人杀手", 64, Corners::Opaque, 2, 3},
    {"朔极之矛", 64, Corners::Opaque, 2, 5},       {"守护天使", 64, Corners::Opaque, 2, 7},
    {"破败王者之刃", 64, Corners::Opaque, 2, 9},   {"疾射火炮", 64, Corners::Opaque, 3, 3},
    {"鬼索的狂暴之刃", 64, Corners::Opaque, 3, 4}, {"泰坦的坚决", 59, Corners::Opaque, 3, 7},
    {"卢安娜的飓风", 64, Corners::Opaque, 3, 8},   {"灭世者的死亡之帽", 64, Corners::Opaque, 4, 4},
    {"莫雷洛秘典", 64, Corners::Opaque, 4, 6},     {"钢铁烈阳之匣", 64, Corners::Opaque, 4, 7},
    {"离子火花", 64, Corners::Opaque, 4, 8},       {"蓝霸符", 128, Corners::Opaque, 5, 5},
    {"冰霜之心", 64, Corners::Opaque, 5, 7},       {"能量圣杯", 58, Corners::Opaque, 5, 8},
    {"狂徒铠甲", 64, Corners::Rounded, 6, 6},      {"红霸符", 64, Corners::Opaque, 6, 7},
    {"圣盾使的胸甲", 64, Corners::Opaque, 6, 9},   {"棘刺背心", 59, Corners::Opaque, 7, 7},
    {"巨龙之爪", 64, Corners::Opaque, 8, 8},
};

// Where the chart's cell pictures are embedded: the header cells (0,c) and
// (c,0) share component c's picture.
std::string ChartCellPath(int row, int column) {
  // Only the row is tested, so a header cell (c,0) must be asked for as (0,c). For example, (0,3)
  // gives component_3.png and (3,4) gives combined_3_4.png, while (3,0) would give
  // combined_3_0.png.
  if (row == 0)
    return "pictures/items/component_" + std::to_string(column) + ".png";
  return "pictures/items/combined_" + std::to_string(row) + "_" + std::to_string(column) + ".png";
}

// Scans row by row and stops at the first pixel whose alpha is below 255. A 0×0 picture has no
// pixels to scan, so it counts as opaque.
bool FullyOpaque(const Decoded& d) {
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) {
      if (d.Alpha(x, y) != 255)
        return false;
    }
  }
  return true;
}

// Reads only the four corner pixels through width - 1 and height - 1, so the picture must be at
// least 1×1. An empty Decoded would index outside rgba.
void ExpectTransparentCorners(const Decoded& d) {
  EXPECT_EQ(d.Alpha(0, 0), 0);
  EXPECT_EQ(d.Alpha(d.width - 1, 0), 0);
  EXPECT_EQ(d.Alpha(0, d.height - 1), 0);
  EXPECT_EQ(d.Alpha(d.width - 1, d.height - 1), 0);
}

// The name literals here are GBK texts, as the catalogue takes them. They are converted to UTF-8
// only for what gtest prints: trace lines and death-test patterns.
std::string Utf8(std::string_view gbk) {
  return GbkToUtf8(gbk);
}

// PortraitTable must match kPortraitNames in length and in order. Each name must decode through
// Portrait to a 120×120 PNG with no transparent pixel. The ASSERT on decoding ends the whole test
// at the first bad picture.
TEST(PictureConstants, PortraitsAreOpaque120PixelSquaresInStoredOrder) {
  const auto table = PortraitTable();
  ASSERT_EQ(table.size(), std::size(kPortraitNames));
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(Utf8(kPortraitNames[i]));
    EXPECT_STREQ(table[i].name, kPortraitNames[i]);
    const Decoded d = DecodePng(Portrait(kPortraitNames[i]).bytes());
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.width, 120);
    EXPECT_EQ(d.height, 120);
    EXPECT_TRUE(FullyOpaque(d));
  }
}

// Side lengths differ between icons (58, 59, 64 or 128 in kIcons), so each icon's expected size
// comes from its case and not from a shared constant.
TEST(PictureConstants, ItemIconsHaveTheirSizesAndCorners) {
  const auto table = ItemIconTable();
  ASSERT_EQ(table.size(), std::size(kIcons));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const IconCase& c = kIcons[i];
    SCOPED_TRACE(Utf8(c.name));
    EXPECT_STREQ(table[i].name, c.name);
    const Decoded d = DecodePng(ItemIcon(c.name).bytes());
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.width, c.size);
    EXPECT_EQ(d.height, c.size);
    if (c.corners == Corners::Opaque) {
      EXPECT_TRUE(FullyOpaque(d));
    } else {
      ExpectTransparentCorners(d);
      // Rounded corners only: the middle of every edge is solid.
      EXPECT_EQ(d.Alpha(d.width / 2, 0), 255);
      EXPECT_EQ(d.Alpha(0, d.height / 2), 255);
      // The centre pixel must also be solid, so transparency is allowed only in the corners.
      EXPECT_EQ(d.Alpha(d.width / 2, d.height / 2), 255);
    }
  }
}

// On this 650×650 picture, the corners and (160,160), which lies off both arms, must be
// transparent. The centre (325,325) and the four points 245 pixels out from it along each arm (325
// - 80 = 570 - 325 = 245) must be opaque pure white.
TEST(PictureConstants, RecipePlusIsAWhitePlusOnATransparentGround) {
  const Decoded d = DecodePng(RecipePlus().bytes());
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.width, 650);
  EXPECT_EQ(d.height, 650);
  ExpectTransparentCorners(d);
  EXPECT_EQ(d.Alpha(160, 160), 0) << "between the arms";
  for (const auto& [x, y] : {std::pair{325, 325}, {325, 80}, {80, 325}, {570, 325}, {325, 570}}) {
    const std::uint8_t* px = d.At(x, y);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[2], 255);
    EXPECT_EQ(px[3], 255);
  }
}

TEST(PictureConstants, DefaultPromptIconIsAWhiteTickOnAGreenDisc) {
  const Decoded d = DecodePng(DefaultPromptIcon().bytes());
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.width, 50);
  EXPECT_EQ(d.height, 50);
  ExpectTransparentCorners(d);
  // (4,4) lies inside the bounding square but off the round disc.
  EXPECT_EQ(d.Alpha(4, 4), 0) << "outside the disc";
  // (25,8) is near the top of the disc. It must be opaque, with green above both red and blue by
  // more than 40.
  const std::uint8_t* disc = d.At(25, 8);
  EXPECT_EQ(disc[3], 255);
  EXPECT_GT(disc[1], disc[0] + 40);
  EXPECT_GT(disc[1], disc[2] + 40);
  // (21,33) lies on a stroke of the tick. Only its colour is checked: every channel must be above
  // 230. Its alpha is not tested.
  const std::uint8_t* tick = d.At(21, 33);
  EXPECT_GT(tick[0], 230);
  EXPECT_GT(tick[1], 230);
  EXPECT_GT(tick[2], 230);
}

TEST(PictureConstants, AllNinetyThreeAreDistinct) {
  // A std::set of string_view orders and compares the pictures by their bytes, not their
  // addresses. Two constants with equal contents would collapse into one entry. The expected count
  // is 56 portraits + 35 icons + 2 single pictures = 93.
  std::set<std::string_view> seen;
  for (const auto& e : PortraitTable())
    seen.insert(Portrait(e.name).chars());
  for (const auto& e : ItemIconTable())
    seen.insert(ItemIcon(e.name).chars());
  seen.insert(RecipePlus().chars());
  seen.insert(DefaultPromptIcon().chars());
  EXPECT_EQ(seen.size(), 93u);
}

// These are pointer checks, not byte checks. Portrait must hand out a view of the embedded file
// itself. Repeated calls, for a portrait and for DefaultPromptIcon, must return the same address.
TEST(PictureConstants, BorrowTheEmbeddedBytes) {
  const auto embedded = FindEmbeddedFile("pictures/constants/portrait_02.png");
  const ByteSet portrait = Portrait("日女");
  EXPECT_EQ(portrait.data(), embedded.data());
  EXPECT_EQ(portrait.size(), embedded.size());
  EXPECT_EQ(Portrait("日女").data(), portrait.data());
  EXPECT_EQ(DefaultPromptIcon().data(), DefaultPromptIcon().data());
}

// Each alias is absent from PortraitTable (which the first test pins to kPortraitNames). It must
// still resolve to the very same embedded bytes as its main name, checked by address.
TEST(PictureConstants, OtherHoverNamesShowTheSamePortrait) {
  const std::pair<const char*, const char*> cases[] = {
      {"卡牌", "卡牌大师"}, {"瑞雯", "锐雯"},   {"魔腾", "梦魇"},
      {"伊泽", "伊泽瑞尔"}, {"EZ", "伊泽瑞尔"}, {"蛇女人", "蛇女"},
  };
  for (const auto& [alias, name] : cases) {
    SCOPED_TRACE(Utf8(alias));
    EXPECT_EQ(Portrait(alias).data(), Portrait(name).data());
  }
}

TEST(PictureConstants, ItemIconsAreTheChartCellsOfTheirItems) {
  for (const IconCase& c : kIcons) {
    SCOPED_TRACE(Utf8(c.name));
    const auto cell = FindEmbeddedFile(ChartCellPath(c.row, c.column));
    // An empty view means ChartCellPath built a path that is not embedded. The ASSERT reports this
    // before the byte comparison.
    ASSERT_FALSE(cell.empty());
    EXPECT_EQ(ItemIcon(c.name), ByteSet::Borrow(cell));
  }
}

TEST(PictureConstants, EveryChartCellPictureDecodesAtItsSize) {
  for (int row = 0; row <= 9; ++row) {
    // Walks the 54 pictures of the chart's upper triangle. Row 0 gives the nine component pictures
    // in columns 1 to 9, and each row r from 1 gives columns r to 9, so 9 + 45 = 54.
    for (int column = std::max(row, 1); column <= 9; ++column) {
      const std::string path = ChartCellPath(row, column);
      SCOPED_TRACE(path);
      // The default side is 64. The three overrides below give the odd sizes listed in kIcons:
      // (5,5) is 128, (3,7) and (7,7) are 59, and (5,8) is 58.
      int size = 64;
      if (row == 5 && column == 5)
        size = 128;
      if (column == 7 && (row == 3 || row == 7))
        size = 59;
      if (row == 5 && column == 8)
        size = 58;
      const Decoded d = DecodePng(FindEmbeddedFile(path));
      ASSERT_TRUE(d.ok) << d.error;
      EXPECT_EQ(d.width, size);
      EXPECT_EQ(d.height, size);
    }
  }
}

TEST(PictureConstantsDeathTest, AnUnknownNameIsAFatalError) {
  // 光辉 has a hover text but no portrait; 珠光护手 has a chart cell but no icon.
  EXPECT_EXIT(Portrait("光辉"), ::testing::ExitedWithCode(255), Utf8("没有名为 光辉 的英雄头像"));
  EXPECT_EXIT(ItemIcon("珠光护手"), ::testing::ExitedWithCode(255),
              Utf8("没有名为 珠光护手 的装备图标"));
  // The empty name must be fatal too. An empty pattern matches any output, so only the exit code
  // is checked.
  EXPECT_EXIT(Portrait(""), ::testing::ExitedWithCode(255), "");
}

}  // namespace
}  // namespace tangxi

// The item combination chart, opened and closed from the bar and from its
// own cross, and its hover texts shown by real hovers. The tooltip clock is
// the test's, and the kit's 500 ms checks run by hand.
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "catalogue/picture_constants.h"
#include "platform/kit/fonts.h"
#include "platform/kit/tooltip.h"
#include "platform/runtime/runtime.h"
#include "tests/support/start_program.h"
#include "tests/support/ui_driver.h"

namespace tangxi::test {
namespace {

// Driver name of the chart window, used for every lookup, hover and screenshot in these tests.
constexpr std::string_view kChart = "ItemChartWindow";
// Opening the chart adds exactly this many hover texts to the kit's attached count, and closing it
// removes them. The count is one per entry of kCells: 18 component cells in row 0 and column 0,
// plus 9+8+…+1 = 45 cells on or right of the diagonal in rows 1 to 9.
constexpr std::size_t kTooltips = 63;

// A picture cell of the chart: its row and column, its box, and the two
// lines of its hover text.
struct Cell {
  // Row 0 and column 0 hold the components, so each component is listed twice, once in each.
  int row;
  int col;
  // Control name of the picture box; the driver reads its geometry and picture through it.
  const char8_t* box;
  // First line of the hover text; EachItemIconIsThePictureOfItsCells also matches it, converted by
  // Gbk, against the icon table's names.
  const char8_t* name;
  // Second line of the hover text, joined to the name by a single newline.
  const char8_t* effect;
};

// Every combined cell has row <= col, so the corner (0, 0) and the lower-left half have no entry;
// CellAt and the empty-area test rely on that.
const Cell kCells[] = {
    {0, 1, u8"图片框69", u8"拳套", u8"10%暴击几率和+10%闪避"},
    {1, 0, u8"图片框68", u8"拳套", u8"10%暴击几率和+10%闪避"},
    {0, 2, u8"图片框4", u8"暴风大剑", u8"+15攻击力"},
    {2, 0, u8"图片框6", u8"暴风大剑", u8"+15攻击力"},
    {0, 3, u8"图片框7", u8"反曲之弓", u8"+15%攻速"},
    {3, 0, u8"图片框5", u8"反曲之弓", u8"+15%攻速"},
    {0, 4, u8"图片框8", u8"无用大棒", u8"+20%技能伤害"},
    {4, 0, u8"图片框14", u8"无用大棒", u8"+20%技能伤害"},
    {0, 5, u8"图片框9", u8"女神之泪", u8"+15法力值"},
    {5, 0, u8"图片框15", u8"女神之泪", u8"+15法力值"},
    {0, 6, u8"图片框10", u8"巨人腰带", u8"+200生命值"},
    {6, 0, u8"图片框16", u8"巨人腰带", u8"+200生命值"},
    {0, 7, u8"图片框11", u8"锁子甲", u8"+25护甲"},
    {7, 0, u8"图片框17", u8"锁子甲", u8"+25护甲"},
    {0, 8, u8"图片框12", u8"负极斗篷", u8"+25魔抗"},
    {8, 0, u8"图片框18", u8"负极斗篷", u8"+25魔抗"},
    {0, 9, u8"图片框13", u8"金铲铲", u8"它必须做点什么（特殊装备）"},
    {9, 0, u8"图片框43", u8"金铲铲", u8"它必须做点什么（特殊装备）"},
    {1, 1, u8"图片框96", u8"窃贼手套",
     u8"这个装备需要占用全部3个物品栏位。在备战环节开始时，携带者会随机装备两个临时装备，临时装备的"
     u8"品质取决于玩家的等级"},
    {1, 2, u8"图片框19", u8"无尽之刃", u8"携带者增加100%暴击几率和+20%暴击伤害。现在是唯一装备。"},
    {1, 3, u8"图片框21", u8"最后的轻语",
     u8"暴击会使目标的护甲降低90%，持续3秒。这个效果不会叠加。"},
    {1, 4, u8"图片框25", u8"珠光护手", u8"携带者的技能可以暴击并且携带者获得+20%暴击伤害。。"},
    {1, 5, u8"图片框30", u8"正义之手",
     u8"在战斗环节开始时，携带者获得下面两项增益之一：1.普通攻击和技能造成的伤害+50%；2."
     u8"普通攻击在命中时治疗自身50生命值。"},
    {1, 6, u8"图片框31", u8"伏击之爪",
     u8"在战斗环节开始时，获得一层法术护盾。当法术护盾被打破时，对打破该护盾的英雄造成4秒的晕眩效果"
     u8"。"},
    {1, 7, u8"图片框32", u8"静止法衣",
     u8"战斗开始时，向前射出一道光线，使得所有被击中的敌人最大法力值提高40%"
     u8"，直到他们施放一次技能。（宽度：1.5格）"},
    {1, 8, u8"图片框70", u8"水银", u8"携带者免疫控制效果（携带唯一）。免控护盾持续时间：10秒。"},
    {1, 9, u8"图片框33", u8"暗星之心", u8"携带者也是一名暗星。"},
    {2, 2, u8"图片框71", u8"死亡之刃",
     u8"在击杀或助攻后，获得一层额外的25攻击力，持续到战斗结束（可无限叠加）（初始层数：1）"},
    {2, 3, u8"图片框77", u8"巨人杀手",
     u8"普攻和技能造成25%额外真实伤害。如果目标的最大生命值大于1750，那么会造成100%额外真实伤害。"},
    {2, 4, u8"图片框93", u8"海克斯科技枪", u8"35%治疗转化率，来自技能伤害。"},
    {2, 5, u8"图片框78", u8"朔极之矛", u8"在使用技能后，携带者的每次攻击回复18%最大法力值。"},
    {2, 6, u8"图片框80", u8"基克的先驱",
     u8"战斗开始时，携带者和站在同一排1格内的友军获得+30%攻击速度，持续至本回合战斗环节结束。"},
    {2, 7, u8"图片框94", u8"守护天使",
     u8"当携带者死亡时，清除自身的负面效果，并在2秒后复活且恢复400生命值。在复活状态期间不能被治疗"
     u8"。"},
    {2, 8, u8"图片框95", u8"饮血剑", u8"普攻攻击附带35%吸血。"},
    {2, 9, u8"图片框97", u8"破败王者之刃", u8"携带者也是一名剑士。"},
    {3, 3, u8"图片框22", u8"疾射火炮", u8"200%攻击距离并且携带者的攻击不会未命中。"},
    {3, 4, u8"图片框26", u8"鬼索的狂暴之刃", u8"每次攻击增加5%的攻击速度，可无限叠加。"},
    {3, 5, u8"图片框34", u8"斯塔缇克电刃",
     u8"每3次攻击，对3/4/5个敌人(随携带者的等级成长)造成80魔法伤害。"},
    {3, 6, u8"图片框36", u8"兹若特传送门",
     u8"死亡后，召唤一个拥有1000/2000/4000生命值的虚灵，虚灵可嘲讽附近所有的敌人。"},
    {3, 7, u8"图片框35", u8"泰坦的坚决",
     u8"当携带者打出或受到一次暴击，会获得一层1%"
     u8"伤害的加成，至多叠加100层。在100层时，携带者获得25护甲和魔法抗性，并且体型也会提升。每回合"
     u8"都会重置。"},
    {3, 8, u8"图片框76", u8"卢安娜的飓风",
     u8"普通攻击会对附近的另一名敌人发射一个额外的弹体，造成携带者70%攻击力的伤害并附带攻击特效。"},
    {3, 9, u8"图片框37", u8"刺客的利爪", u8"携带者也是一名刺客。"},
    {4, 4, u8"图片框23", u8"灭世者的死亡之帽", u8"增加50%技能伤害"},
    {4, 5, u8"图片框27", u8"卢登的回声", u8"星级加成已移除。现在每次弹射造成200魔法伤害。"},
    {4, 6, u8"图片框38", u8"莫雷洛秘典",
     u8"在携带者用技能造成伤害时，会燃烧目标，在10秒里持续造成真实伤害，总额相当于目标25%"
     u8"的最大生命值，并在燃烧期间阻止50%治疗效果。"},
    {4, 7, u8"图片框39", u8"钢铁烈阳之匣",
     u8"为同一列2格内的友军提供250/275/350生命值的护盾(随携带者的等级成长)，持续8秒。"},
    {4, 8, u8"图片框40", u8"离子火花",
     u8"3格内的敌人在施放技能时会被震击，受到相当于其225%最大法力值的魔法伤害。"},
    {4, 9, u8"图片框41", u8"战地机甲镀板", u8"携带者也是一名战地机甲英雄"},
    {5, 5, u8"图片框29", u8"蓝霸符", u8"在施放一次技能后，将你的法力值设为20"},
    {5, 6, u8"图片框46", u8"救赎", u8"携带者在阵亡时治疗整个队伍800生命值"},
    {5, 7, u8"图片框48", u8"冰霜之心",
     u8"降低邻近格子的敌人50%攻击速度，持续1秒。(多个【冰霜之心】可提升效果的半径)"},
    {5, 8, u8"图片框49", u8"能量圣杯",
     u8"在战斗环节开始时，携带者及其左右邻格的友军获得30法术强度，持续20秒。"},
    {5, 9, u8"图片框50", u8"星之守护者的挂坠", u8"携带者也是一名星之守护者。"},
    {6, 6, u8"图片框28", u8"狂徒铠甲",
     u8"+600生命值。(这件装备目前共提供1000生命值，并且没有其它属性。)"},
    {6, 7, u8"图片框47", u8"红霸符",
     u8"携带者的普通攻击会燃烧目标，在10秒里持续造成真实伤害，总额相当于目标25%"
     u8"的最大生命值，并在燃烧期间阻止80%治疗效果。"},
    {6, 8, u8"图片框51", u8"灵风",
     u8"战斗开始时，携带者会在棋盘的对面召唤旋风，将旋风处或旋风最邻近的敌人放逐5秒。（每个英雄仅能"
     u8"装备一个）"},
    {6, 9, u8"图片框52", u8"圣盾使的胸甲", u8"携带者也是一名圣盾使。"},
    {7, 7, u8"图片框42", u8"棘刺背心",
     u8"使来自暴击的额外伤害变得无效。在被一次普通攻击命中时，对附近的所有敌人造成100/140/"
     u8"200魔法伤害(每2秒最多触发1次)"},
    {7, 8, u8"图片框53", u8"折剑者", u8"普通攻击有25%对敌人造成缴械3秒。"},
    {7, 9, u8"图片框54", u8"奥德赛勋章", u8"携带者也是一名奥德赛。"},
    {8, 8, u8"图片框44", u8"巨龙之爪", u8"装备者获得50%魔法抗性。"},
    {8, 9, u8"图片框55", u8"星神法球", u8"携带者也是一名星神。"},
    {9, 9, u8"图片框45", u8"自然之力", u8"可上阵人数+1。"},
};

// Cells are 35 by 35 pixels on a 45-pixel pitch from (5, 60) in the chart's own coordinates.
// CellRect(0, 2) is (95, 60, 35, 35), and its center() (112, 77) is where the tests rest the
// pointer.
QRect CellRect(int row, int col) {
  return QRect(5 + 45 * col, 60 + 45 * row, 35, 35);
}

// Linear search of kCells. For a coordinate with no entry, such as (0, 0) or (9, 1), it aborts the
// whole test binary rather than failing one test.
const Cell& CellAt(int row, int col) {
  for (const Cell& cell : kCells) {
    if (cell.row == row && cell.col == col)
      return cell;
  }
  std::abort();
}

// The char8_t bytes are reinterpreted as char so that fromUtf8 accepts them.
QString Q(const char8_t* utf8) {
  return QString::fromUtf8(reinterpret_cast<const char*>(utf8));
}

class ItemChartTest : public ::testing::Test {
 protected:
  ItemChartTest() {
    // With the clock bound to now_, tooltip delays follow CheckAfter's steps rather than wall
    // time. The destructor clears it because the lambda captures this.
    kit::tooltip_testing::SetClock([this] { return now_; });
  }
  ~ItemChartTest() override { kit::tooltip_testing::SetClock({}); }

  void SetUp() override {
    StartProgram(ui_);
    // The donation plea opened at start lies under the chart. The headless
    // platform finds the window under the pointer without regard to
    // stacking, so when a tooltip hides, the plea's controls would be told
    // the pointer entered them. Users close the plea first anyway.
    ui_.CloseFromSystem("DonationWindow");
  }

  // On failure the ASSERT ends only this helper, not the calling test, which then goes on without
  // a chart.
  void Open() {
    ui_.Click("MainWindow", u8"按钮EX3");
    ASSERT_TRUE(ui_.IsShown(kChart));
  }

  // Reads a bar button's ButtonExShown property; the tests expect 1 for shown and 0 for hidden.
  int Shown(const char8_t* button) const {
    return ui_.Property("MainWindow", button, prop::ButtonExShown).Int();
  }
  // The bar offers "装备合成图片" when only the open button shows, and
  // "关闭合成图片" when the close button is shown above it.
  kit::Control* BarPairOnTop() const {
    // Hit-tests at the open button's centre, so it returns whichever button of the stacked pair
    // covers that point.
    return ui_.ControlAt("MainWindow", ui_.Geometry("MainWindow", u8"按钮EX3").center());
  }

  // A check of the kit's tooltip timer, `ms` after the last.
  void CheckAfter(std::int64_t ms) {
    // The clock moves before Check so the kit's timer sees the step. Process then handles the
    // resulting events before the caller asserts.
    now_ += ms;
    kit::tooltip_testing::Check();
    ui_.Process();
  }

  bool TooltipVisible() const {
    // A missing window and a hidden one both count as no tooltip.
    QWidget* w = kit::tooltip_testing::Window();
    return w != nullptr && w->isVisible();
  }

  // Rests the pointer on a point of the chart for one check of the timer.
  void RestOn(QPoint at) {
    // One 500 ms step is enough for a cell with a hover text to show it. A point without one shows
    // nothing after it.
    ui_.MoveMouse(kChart, at);
    CheckAfter(500);
  }

  std::int64_t now_ = 100000;
  UiDriver ui_;
};

TEST_F(ItemChartTest, TheBarOpensTheChartAboveEverythingAtItsPlace) {
  // Sampled before Open, so the growth by kTooltips counts only the chart's hover texts.
  const std::size_t before = kit::tooltip_testing::Attached();
  Open();
  EXPECT_EQ(ui_.Geometry(kChart), QRect(64, 110, 450, 510));
  EXPECT_TRUE(ui_.desktop().IsTopmost(ui_.Handle(kChart)));
  EXPECT_EQ(ui_.desktop().GetForegroundWindow(), ui_.Handle(kChart));
  EXPECT_EQ(Shown(u8"按钮EX4"), 1);
  EXPECT_EQ(Shown(u8"按钮EX3"), 1);
  // With the chart open, the close button lies over the open button, so both report shown and the
  // hit test finds 按钮EX4.
  EXPECT_EQ(BarPairOnTop(), ui_.Widget("MainWindow", u8"按钮EX4"));
  EXPECT_EQ(kit::tooltip_testing::Attached(), before + kTooltips);
  // Keeps the drawn chart as an image named item_chart; nothing here compares it.
  UiDriver::KeepForReview(ui_.Screenshot(kChart), "item_chart");
}

TEST_F(ItemChartTest, EitherCloseButtonLeavesTheBarOfferingAFreshChart) {
  struct Way {
    const char* name;
    std::string_view window;
    const char8_t* button;
  };
  // Both ways run in one test, so the second also proves that a chart closed the first way opens
  // and closes again.
  const Way kWays[] = {
      {"its own cross", kChart, u8"按钮_关闭窗口"},
      {"the bar's close button", "MainWindow", u8"按钮EX4"},
  };
  const std::size_t before = kit::tooltip_testing::Attached();
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    Open();
    // Tag 1 marks this instance; a chart built anew reads 0, which is how the check after
    // reopening tells a new window from a hidden one.
    WriteControlProperty(ui_.Window(kChart), prop::Tag, 1);
    ui_.Click(way.window, way.button);
    // Either way unloads the window rather than hiding it, clears the close button and detaches
    // all 63 hover texts.
    EXPECT_FALSE(ui_.IsLoaded(kChart));
    EXPECT_EQ(Shown(u8"按钮EX4"), 0);
    EXPECT_EQ(Shown(u8"按钮EX3"), 1);
    EXPECT_EQ(BarPairOnTop(), ui_.Widget("MainWindow", u8"按钮EX3"));
    EXPECT_EQ(kit::tooltip_testing::Attached(), before);

    // Opened again, it is built anew, placed again and gets its texts again.
    Open();
    EXPECT_EQ(ui_.Property(kChart, prop::Tag).Int(), 0);
    EXPECT_EQ(ui_.Geometry(kChart), QRect(64, 110, 450, 510));
    EXPECT_EQ(kit::tooltip_testing::Attached(), before + kTooltips);
    // Resting on the sword cell (0, 2) proves the hover texts work on the rebuilt window.
    RestOn(CellRect(0, 2).center());
    EXPECT_EQ(kit::tooltip_testing::ShownText(), QStringLiteral("暴风大剑\n+15攻击力"));
    // Closing here leaves the chart unloaded, the state the next iteration's Open and checks start
    // from.
    ui_.Click(kChart, u8"按钮_关闭窗口");
  }
}

// The pointer moves straight from cell to cell, and each rest shows the new cell's text. The
// values Shown holds are gathered, and 63 distinct ones prove no two cells share one box's
// tooltip.
TEST_F(ItemChartTest, EveryPictureShowsItsItemsNameOverItsEffect) {
  Open();
  std::set<std::int32_t> boxes;
  for (const Cell& cell : kCells) {
    SCOPED_TRACE(testing::Message() << "cell (" << cell.row << "," << cell.col << ")");
    // The table must match the real layout exactly, or the pointer rests would land on the wrong
    // box.
    EXPECT_EQ(ui_.Geometry(kChart, cell.box), CellRect(cell.row, cell.col));
    RestOn(CellRect(cell.row, cell.col).center());
    ASSERT_TRUE(TooltipVisible());
    EXPECT_EQ(kit::tooltip_testing::ShownText(), Q(cell.name) + "\n" + Q(cell.effect));
    boxes.insert(*kit::tooltip_testing::Shown());
  }
  EXPECT_EQ(boxes.size(), kTooltips);
}

TEST_F(ItemChartTest, TheLongestEffectKeepsToOneLineUnderTheName) {
  Open();
  const Cell& titan = CellAt(3, 7);  // 泰坦的坚决: the longest effect, 140 bytes
  const QPoint at = CellRect(3, 7).center();
  ui_.MoveMouse(kChart, at);
  // Right after the move nothing is shown yet, so the tip below comes from the 500 ms step alone.
  EXPECT_FALSE(TooltipVisible());
  CheckAfter(500);
  ASSERT_TRUE(TooltipVisible());
  QWidget* tip = kit::tooltip_testing::Window();
  UiDriver::KeepForReview(tip->grab().toImage(), "item_chart_tooltip");

  const QFontMetrics metrics(kit::DefaultFont());
  // The tip is exactly the effect's pixel width plus 5, so the effect is the widest line and is
  // not wrapped; an effect 700 pixels wide gives a 705-pixel tip.
  EXPECT_EQ(tip->width(), metrics.horizontalAdvance(Q(titan.effect)) + 5);
  // The height bounds mean the name line plus one effect line.
  EXPECT_GE(tip->height(), 2 * metrics.height());
  EXPECT_LT(tip->height(), 3 * metrics.height());
  // 16 pixels below the pointer.
  EXPECT_EQ(tip->y(), ui_.WindowWidget(kChart)->mapToGlobal(at).y() + 16);
}

TEST_F(ItemChartTest, TheCornerAndTheLowerLeftHalfShowNothing) {
  Open();
  // The corner plus, for rows 2 to 9, columns 1 to row-1: 1 + (1+2+…+8) = 37 points. Row 1 adds
  // none, as its only lower column holds a component.
  std::vector<QPoint> empty = {CellRect(0, 0).center()};
  for (int row = 2; row <= 9; ++row) {
    for (int col = 1; col < row; ++col)
      empty.push_back(CellRect(row, col).center());
  }
  // Each empty point is reached from a showing tooltip, so a passing check means the tip hid
  // there, not that none had shown yet.
  for (const QPoint& at : empty) {
    SCOPED_TRACE(testing::Message() << "at " << at.x() << "," << at.y());
    RestOn(CellRect(1, 1).center());  // a text shows on a real cell
    ASSERT_TRUE(TooltipVisible());
    RestOn(at);
    EXPECT_FALSE(TooltipVisible());
  }
  // The corner holds box 图片框81, which has no hover text; (9, 1) lies over no control at all.
  EXPECT_EQ(ui_.ControlAt(kChart, CellRect(0, 0).center()), ui_.Widget(kChart, u8"图片框81"));
  EXPECT_EQ(ui_.ControlAt(kChart, CellRect(9, 1).center()), nullptr);
}

TEST_F(ItemChartTest, EachItemIconIsThePictureOfItsCells) {
  Open();
  int cellsWithIcons = 0;
  // For each icon-table entry every cell of that name is checked, so each component counts twice,
  // once per mirrored cell.
  for (const PictureConstantEntry& icon : ItemIconTable()) {
    for (const Cell& cell : kCells) {
      if (Gbk(cell.name) != icon.name)
        continue;
      SCOPED_TRACE(testing::Message() << "cell (" << cell.row << "," << cell.col << ")");
      EXPECT_EQ(ui_.Property(kChart, cell.box, prop::PictureExPicture).Bytes(),
                ItemIcon(icon.name));
      ++cellsWithIcons;
    }
  }
  // The 9 components in two cells each, and 26 combined items.
  EXPECT_EQ(cellsWithIcons, 9 * 2 + 26);
  EXPECT_TRUE(ui_.Property(kChart, u8"图片框81", prop::PictureExPicture).Bytes().empty());
}

// How far a part of the window as drawn lies from a picture fitted to it:
// the mean difference of the colour channels, 0 to 255.
double Distance(const QImage& shot, const QRect& area, const QImage& picture) {
  // The picture is stretched to the area's exact size, ignoring aspect, so its pixel (x, y) lines
  // up with the area's (x, y) in the screenshot.
  const QImage fitted = picture.convertToFormat(QImage::Format_ARGB32)
                            .scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  double sum = 0;
  for (int y = 0; y < area.height(); ++y) {
    for (int x = 0; x < area.width(); ++x) {
      const QColor a = shot.pixelColor(area.x() + x, area.y() + y);
      const QColor b = fitted.pixelColor(x, y);
      // Only red, green and blue are compared; alpha is ignored.
      sum += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
             std::abs(a.blue() - b.blue());
    }
  }
  // The sum is divided by three channels times the pixel count: an area off by 30 in every channel
  // gives 30, and black against white gives 255.
  return sum / (3.0 * area.width() * area.height());
}

TEST_F(ItemChartTest, TheGlovesCellsAreDrawnOpaqueLikeTheOthers) {
  Open();
  const QImage shot = ui_.Screenshot(kChart);
  QImage gloves;
  ASSERT_TRUE(gloves.loadFromData(ItemIcon("拳套").bytes()));
  QImage sword;
  ASSERT_TRUE(sword.loadFromData(ItemIcon("暴风大剑").bytes()));
  // (9, 1) has no control, so its centre shows the bare ground colour, expected to be (38, 38,
  // 38).
  const QColor ground = shot.pixelColor(CellRect(9, 1).center());
  EXPECT_EQ(ground, QColor(38, 38, 38));
  const QRect corner = CellRect(0, 0);
  // The measure tells the picture from the dark ground behind it.
  ASSERT_GT(Distance(shot, corner, gloves), 40.0);
  // Both mirrored gloves cells come within 15 of the icon, as the sword's cell does, while the
  // corner stays above 40.
  for (const QRect& cell : {CellRect(0, 1), CellRect(1, 0)})
    EXPECT_LT(Distance(shot, cell, gloves), 15.0);
  EXPECT_LT(Distance(shot, CellRect(0, 2), sword), 15.0);
  // The corner shows only the ground.
  for (int y = corner.top(); y <= corner.bottom(); ++y) {
    // QRect's right and bottom are inclusive, so every pixel of the corner box, edges included,
    // must equal the ground.
    for (int x = corner.left(); x <= corner.right(); ++x)
      ASSERT_EQ(shot.pixelColor(x, y), ground) << x << "," << y;
  }
}

}  // namespace
}  // namespace tangxi::test

// The shop odds page, opened and closed from the bar and from its own cross,
// and its table as it is stored and drawn.
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/runtime/runtime.h"
#include "tests/support/start_program.h"
#include "tests/support/ui_driver.h"

namespace tangxi::test {
namespace {

constexpr std::string_view kOdds = "ShopOddsWindow";

// A text of the table: its label and what it says.
struct Entry {
  const char8_t* label;
  const char8_t* text;
};

// One row: its top, its title and its five columns.
struct Row {
  int top;
  Entry title;
  Entry columns[5];
};

// "Level 3" and "Level 7" add up to 95 %; the page shows them as they are.
const Row kRows[] = {
    {45,
     {u8"标签EX11", u8"Max"},
     {{u8"标签EX12", u8"29"},
      {u8"标签EX13", u8"22"},
      {u8"标签EX14", u8"16"},
      {u8"标签EX15", u8"12"},
      {u8"标签EX16", u8"10"}}},
    {77,
     {u8"标签EX17", u8"Level 1"},
     {{u8"标签EX26", u8"100%"},
      {u8"标签EX59", u8"  0%"},
      {u8"标签EX60", u8"  0%"},
      {u8"标签EX62", u8"  0%"},
      {u8"标签EX68", u8"  0%"}}},
    {109,
     {u8"标签EX18", u8"Level 2"},
     {{u8"标签EX27", u8"100%"},
      {u8"标签EX58", u8"  0%"},
      {u8"标签EX61", u8"  0%"},
      {u8"标签EX65", u8"  0%"},
      {u8"标签EX69", u8"  0%"}}},
    {140,
     {u8"标签EX19", u8"Level 3"},
     {{u8"标签EX29", u8" 70%"},
      {u8"标签EX38", u8" 25%"},
      {u8"标签EX43", u8"  0%"},
      {u8"标签EX64", u8"  0%"},
      {u8"标签EX70", u8"  0%"}}},
    {172,
     {u8"标签EX20", u8"Level 4"},
     {{u8"标签EX30", u8" 60%"},
      {u8"标签EX36", u8" 30%"},
      {u8"标签EX44", u8" 10%"},
      {u8"标签EX63", u8"  0%"},
      {u8"标签EX71", u8"  0%"}}},
    {204,
     {u8"标签EX21", u8"Level 5"},
     {{u8"标签EX31", u8" 40%"},
      {u8"标签EX37", u8" 35%"},
      {u8"标签EX45", u8" 20%"},
      {u8"标签EX50", u8"  5%"},
      {u8"标签EX67", u8"  0%"}}},
    {236,
     {u8"标签EX22", u8"Level 6"},
     {{u8"标签EX32", u8" 25%"},
      {u8"标签EX39", u8" 35%"},
      {u8"标签EX46", u8" 30%"},
      {u8"标签EX51", u8" 10%"},
      {u8"标签EX66", u8"  0%"}}},
    {268,
     {u8"标签EX23", u8"Level 7"},
     {{u8"标签EX33", u8" 19%"},
      {u8"标签EX40", u8" 30%"},
      {u8"标签EX47", u8" 35%"},
      {u8"标签EX52", u8" 10%"},
      {u8"标签EX55", u8"  1%"}}},
    {300,
     {u8"标签EX24", u8"Level 8"},
     {{u8"标签EX34", u8" 14%"},
      {u8"标签EX41", u8" 20%"},
      {u8"标签EX48", u8" 35%"},
      {u8"标签EX53", u8" 25%"},
      {u8"标签EX56", u8"  6%"}}},
    {332,
     {u8"标签EX25", u8"Level 9"},
     {{u8"标签EX35", u8" 10%"},
      {u8"标签EX42", u8" 15%"},
      {u8"标签EX49", u8" 25%"},
      {u8"标签EX54", u8" 35%"},
      {u8"标签EX57", u8" 15%"}}},
};

const QColor kCream(255, 255, 217);
const QColor kColumnColours[5] = {QColor(255, 255, 255), QColor(0, 255, 0), QColor(0, 255, 255),
                                  QColor(255, 0, 255), QColor(255, 128, 0)};

std::string Chars(const char8_t* utf8) {
  return reinterpret_cast<const char*>(utf8);
}

class ShopOddsTest : public ::testing::Test {
 protected:
  void SetUp() override { StartProgram(ui_); }

  void Open() {
    ui_.Click("MainWindow", u8"按钮EX7");
    ASSERT_TRUE(ui_.IsShown(kOdds));
  }

  int Shown(const char8_t* button) const {
    return ui_.Property("MainWindow", button, prop::ButtonExShown).Int();
  }
  // The bar offers "商店概率" when only the open button shows, and "关闭查看"
  // when the close button is shown above it.
  kit::Control* BarPairOnTop() const {
    return ui_.ControlAt("MainWindow", ui_.Geometry("MainWindow", u8"按钮EX7").center());
  }

  UiDriver ui_;
};

TEST_F(ShopOddsTest, TheBarOpensTheOddsAboveEverythingAtTheirPlace) {
  Open();
  EXPECT_EQ(ui_.Geometry(kOdds), QRect(64, 110, 480, 353));
  EXPECT_TRUE(ui_.desktop().IsTopmost(ui_.Handle(kOdds)));
  EXPECT_EQ(ui_.desktop().GetForegroundWindow(), ui_.Handle(kOdds));
  EXPECT_EQ(Shown(u8"按钮EX8"), 1);
  EXPECT_EQ(Shown(u8"按钮EX7"), 1);
  EXPECT_EQ(BarPairOnTop(), ui_.Widget("MainWindow", u8"按钮EX8"));
}

TEST_F(ShopOddsTest, EitherCloseButtonLeavesTheBarOfferingFreshOdds) {
  struct Way {
    const char* name;
    std::string_view window;
    const char8_t* button;
  };
  const Way kWays[] = {
      {"its own cross", kOdds, u8"按钮_关闭窗口"},
      {"the bar's close button", "MainWindow", u8"按钮EX8"},
  };
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    Open();
    WriteControlProperty(ui_.Window(kOdds), prop::Tag, 1);
    ui_.Click(way.window, way.button);
    EXPECT_FALSE(ui_.IsLoaded(kOdds));
    EXPECT_EQ(Shown(u8"按钮EX8"), 0);
    EXPECT_EQ(Shown(u8"按钮EX7"), 1);
    EXPECT_EQ(BarPairOnTop(), ui_.Widget("MainWindow", u8"按钮EX7"));

    // Opened again, it is built anew and placed again.
    Open();
    EXPECT_EQ(ui_.Property(kOdds, prop::Tag).Int(), 0);
    EXPECT_EQ(ui_.Geometry(kOdds), QRect(64, 110, 480, 353));
    ui_.Click(kOdds, u8"按钮_关闭窗口");
  }
}

TEST_F(ShopOddsTest, TheTableSaysWhatIsStored) {
  Open();
  EXPECT_EQ(ui_.TextOf(kOdds, u8"标签EX28", prop::LabelExCaption),
            Chars(u8"每级随机英雄几率+英雄随机池大小"));
  for (const Row& row : kRows) {
    auto expect = [&](const Entry& e) {
      SCOPED_TRACE(Chars(e.label));
      EXPECT_EQ(ui_.TextOf(kOdds, e.label, prop::LabelExCaption), Chars(e.text));
      EXPECT_EQ(ui_.Geometry(kOdds, e.label).top(), row.top);
    };
    expect(row.title);
    for (const Entry& e : row.columns)
      expect(e);
  }
  const char8_t* const kRules[] = {u8"标签EX1", u8"标签EX2", u8"标签EX3", u8"标签EX4",
                                   u8"标签EX5", u8"标签EX6", u8"标签EX7", u8"标签EX8",
                                   u8"标签EX9", u8"标签EX10"};
  for (const char8_t* rule : kRules) {
    SCOPED_TRACE(Chars(rule));
    EXPECT_EQ(ui_.TextOf(kOdds, rule, prop::LabelExCaption), std::string(393, '-'));
  }
}

int Distance(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
         std::abs(a.blue() - b.blue());
}

// The pixel of an area that stands out most from the page's dark ground:
// the colour a text is drawn in, where its strokes are solid.
QColor Strongest(const QImage& shot, const QRect& area) {
  const QColor ground(38, 38, 38);
  QColor best = ground;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (Distance(c, ground) > Distance(best, ground))
        best = c;
    }
  }
  return best;
}

// Columns of an area where some pixel is near a colour.
std::vector<int> ColumnsIn(const QImage& shot, const QRect& area, QColor colour) {
  std::vector<int> columns;
  for (int x = area.left(); x <= area.right(); ++x) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      if (Distance(shot.pixelColor(x, y), colour) < 60) {
        columns.push_back(x);
        break;
      }
    }
  }
  return columns;
}

TEST_F(ShopOddsTest, OnScreenEachColumnHasItsColourAndTheRulesCrossThePage) {
  Open();
  const QImage shot = ui_.Screenshot(kOdds);
  UiDriver::KeepForReview(shot, "shop_odds");

  for (const Row& row : kRows) {
    SCOPED_TRACE(Chars(row.title.text));
    EXPECT_LT(Distance(Strongest(shot, ui_.Geometry(kOdds, row.title.label)), kCream), 40);
    for (int i = 0; i < 5; ++i) {
      const QColor drawn = Strongest(shot, ui_.Geometry(kOdds, row.columns[i].label));
      EXPECT_LT(Distance(drawn, kColumnColours[i]), 40) << i << ": " << drawn.name().toStdString();
    }
  }

  // Each rule runs from the left edge to the right edge of the page.
  for (int top = 32; top <= 320; top += 32) {
    SCOPED_TRACE(top);
    const std::vector<int> dashes = ColumnsIn(shot, QRect(0, top, shot.width(), 8), kCream);
    ASSERT_FALSE(dashes.empty());
    EXPECT_LE(dashes.front(), 8);
    EXPECT_GE(dashes.back(), shot.width() - 8);
  }

  // The heading's stored alignment lies outside 0 to 8: it stays at the top
  // left of its label, where centring would have moved it right.
  const QRect heading = ui_.Geometry(kOdds, u8"标签EX28");
  const std::vector<int> text = ColumnsIn(shot, heading, kCream);
  ASSERT_FALSE(text.empty());
  EXPECT_LE(text.front(), heading.left() + 3);
  EXPECT_GT(heading.right() - text.back(), 3 * (text.front() - heading.left()));
}

}  // namespace
}  // namespace tangxi::test

// Start-up and the main bar, driven as a user would through the UI driver.
// Compiled with GBK literals, like the program: plain strings are GBK texts.
#include <QImage>
#include <QPoint>

#include <gtest/gtest.h>

#include "platform/runtime/runtime.h"
#include "platform/runtime/testing.h"
#include "shell/main_bar.h"
#include "shell/program_start.h"
#include "shell/window_ids.h"
#include "tests/shell/main_bar/stand_in_pages.h"
#include "tests/support/start_program.h"
#include "tests/support/ui_driver.h"

namespace tangxi::test {
namespace {

// Pair describes one pair of bar buttons: the open button, the close button that is shown in its
// place while the page is open, the page window it opens, and the top-left corner that page is
// expected to take.
struct Pair {
  const char8_t* open;
  const char8_t* close;
  const char* page;
  QPoint place;
};

const Pair kChart{u8"按钮EX3", u8"按钮EX4", "ItemChartWindow", {64, 110}};
const Pair kLists{u8"按钮EX1", u8"按钮EX2", "LineupListWindow1", {64, 120}};
const Pair kShop{u8"按钮EX7", u8"按钮EX8", "ShopOddsWindow", {64, 110}};
const Pair kDonation{u8"按钮EX5", u8"按钮EX6", "DonationThanksWindow", {64, 110}};
// Loops over kPairs cover all four pairs in this order.
const Pair* const kPairs[] = {&kChart, &kLists, &kShop, &kDonation};

class MainBarTest : public ::testing::Test {
 protected:
  // Both registrations happen before each test starts the program, so the page events raised by
  // bar clicks find their handlers.
  void SetUp() override {
    RegisterProgramHandlers();
    RegisterStandInPages();
  }

  // Start brings up the program through the shared start helper. Only the first test calls
  // ProgramStart directly, so that it can answer each start-up box itself.
  void Start() { StartProgram(ui_); }

  // Reads a bar button's ButtonExShown as an int; IsOpen and IsClosed treat 1 as shown and 0 as
  // hidden.
  int Shown(const char8_t* button) const {
    return ui_.Property("MainWindow", button, prop::ButtonExShown).Int();
  }
  // The open button stays shown in both states, so only the close button's visibility tells them
  // apart, and the close button must lie on top for a click to reach it.
  bool IsOpen(const Pair& p) const { return Shown(p.close) == 1 && Shown(p.open) == 1; }
  bool IsClosed(const Pair& p) const { return Shown(p.close) == 0 && Shown(p.open) == 1; }
  // Which button takes a click in the middle of the pair's place.
  kit::Control* OnTop(const Pair& p) const {
    // Hit-tests the centre of the open button: when the pair is open the close button should
    // answer, otherwise the open button.
    return ui_.ControlAt("MainWindow", ui_.Geometry("MainWindow", p.open).center());
  }
  // A window marked stays marked until it is created afresh.
  void Mark(const char* window) { WriteControlProperty(ui_.Window(window), prop::Tag, 1); }
  bool Marked(const char* window) const { return ui_.Property(window, prop::Tag).Int() == 1; }

  // The bar's edit box holds the last prompt answer as text: "0" after the confirm button and "2"
  // after the end button.
  Text BarAnswer() const {
    return ui_.Property("MainWindow", u8"编辑框1", prop::EditBoxContent).TextValue();
  }

  UiDriver ui_;
};

// Start-up shows three boxes one at a time, each with every other loaded window hidden. Then the
// donation window and the bar appear, both topmost.
TEST_F(MainBarTest, StartShowsThreeBoxesThenTheDonationWindowThenTheBar) {
  std::vector<Text> contents;
  std::vector<Text> answersSoFar;
  // The inner lambda captures button by value because answer's parameter is gone by the time the
  // box runs it; contents and answersSoFar live until the test ends, so they are captured by
  // reference.
  auto answer = [&](const char8_t* button) {
    return [&, button](UiDriver& ui, WindowId) {
      // While a box is modal, every other loaded window must be hidden; the box itself is skipped.
      for (WindowId w : hooks::LoadedWindows()) {
        if (w != PromptBoxWindow) {
          EXPECT_FALSE(hooks::WindowWidget(w)->isVisible());
        }
      }
      contents.push_back(
          ui.Property("PromptBoxWindow", u8"标签EX_提示内容", prop::LabelExCaption).TextValue());
      answersSoFar.push_back(BarAnswer());
      ui.Click("PromptBoxWindow", button);
    };
  };
  // The handlers run in queue order, one for each modal box: confirm, then end, then confirm.
  ui_.QueueModal(answer(u8"按钮EX_确认"));
  ui_.QueueModal(answer(u8"按钮EX_结束"));
  ui_.QueueModal(answer(u8"按钮EX_确认"));
  ASSERT_EQ(ProgramStart(), 0);

  EXPECT_EQ(contents,
            (std::vector<Text>{kDonationPleaFirstHalf, kDonationPleaSecondHalf, kVersionNotice}));
  // Traced: before the first box the edit box is empty, the first confirm writes "0" and the end
  // button writes "2"; the last confirm leaves "0", which is checked next.
  EXPECT_EQ(answersSoFar, (std::vector<Text>{"", "0", "2"}));
  EXPECT_EQ(BarAnswer(), "0");

  EXPECT_TRUE(ui_.IsShown("DonationWindow"));
  EXPECT_EQ(ui_.Geometry("DonationWindow"), QRect(0, 0, 795, 892));
  EXPECT_TRUE(ui_.IsShown("MainWindow"));
  EXPECT_EQ(ui_.Geometry("MainWindow"), QRect(35, 15, 679, 95));
  EXPECT_TRUE(ui_.desktop().IsTopmost(ui_.Handle("MainWindow")));
  EXPECT_TRUE(ui_.desktop().IsTopmost(ui_.Handle("DonationWindow")));
  // The donation window was shown first, so the bar lies above it.
  EXPECT_LT(ui_.desktop().StackIndex(ui_.Handle("DonationWindow")),
            ui_.desktop().StackIndex(ui_.Handle("MainWindow")));
  // At rest every pair is closed and its open button takes the click; the x coordinate in the
  // message shows which pair failed.
  for (const Pair* p : kPairs) {
    EXPECT_TRUE(IsClosed(*p)) << ui_.Geometry("MainWindow", p->open).x();
    EXPECT_EQ(OnTop(*p), ui_.Widget("MainWindow", p->open));
  }
}

// Sizes are in bytes of the GBK texts. Each full-width ending takes two bytes, so substr(size - 2)
// compares it with a GBK literal.
TEST_F(MainBarTest, TheDonationPleaHalvesHaveTheirLengthsAndEndings) {
  const Text first = kDonationPleaFirstHalf;
  const Text second = kDonationPleaSecondHalf;
  EXPECT_EQ(first.size(), 172u);
  EXPECT_EQ(first.substr(first.size() - 2), "，");
  EXPECT_EQ(second.size(), 127u);
  EXPECT_EQ(second.substr(second.size() - 2), "。");
}

// The foreign window exists before start-up. The program also makes it topmost, and it stays below
// the bar in the stack.
TEST_F(MainBarTest, AWindowOpenedOverTheGameMakesTheGameTopmostToo) {
  const std::int32_t game = ui_.desktop().AddForeignWindow("game", QRect(0, 0, 1280, 720));
  Start();
  EXPECT_TRUE(ui_.desktop().IsTopmost(game));
  EXPECT_LT(ui_.desktop().StackIndex(game), ui_.desktop().StackIndex(ui_.Handle("MainWindow")));
}

// Runs every ordered pair of distinct pairs, 4 × 3 = 12 rounds. Opening the target unloads the
// other page and resets the other pair; the target shows at its place with its close button on
// top.
TEST_F(MainBarTest, EachOpenButtonClosesTheOtherPageAndOpensItsOwn) {
  Start();
  for (const Pair* target : kPairs) {
    for (const Pair* other : kPairs) {
      if (other == target)
        continue;
      SCOPED_TRACE(std::string(target->page) + " after " + other->page);
      ui_.Click("MainWindow", other->open);
      // ASSERT stops the test here, since the checks that follow mean nothing when the other page
      // never opened.
      ASSERT_TRUE(ui_.IsLoaded(other->page));
      ASSERT_TRUE(IsOpen(*other));
      EXPECT_EQ(OnTop(*other), ui_.Widget("MainWindow", other->close));

      ui_.Click("MainWindow", target->open);
      EXPECT_FALSE(ui_.IsLoaded(other->page));
      EXPECT_TRUE(IsClosed(*other));
      EXPECT_TRUE(ui_.IsShown(target->page));
      EXPECT_EQ(ui_.Geometry(target->page).topLeft(), target->place);
      EXPECT_TRUE(IsOpen(*target));
      EXPECT_EQ(OnTop(*target), ui_.Widget("MainWindow", target->close));

      // The bar's close button of the target brings the bar back to rest.
      ui_.Click("MainWindow", target->close);
      EXPECT_TRUE(IsClosed(*target));
      // The bar's close button only hides the first list page and keeps it loaded, while every
      // other page is unloaded.
      if (target == &kLists) {
        EXPECT_TRUE(ui_.IsLoaded("LineupListWindow1"));
        EXPECT_FALSE(ui_.IsShown("LineupListWindow1"));
      } else {
        EXPECT_FALSE(ui_.IsLoaded(target->page));
      }
    }
  }
}

// Opening a page while another is open unloads the earlier one and closes its pair, so at most one
// pair is open.
TEST_F(MainBarTest, AtMostOneBarPageIsOpen) {
  Start();
  ui_.Click("MainWindow", kLists.open);
  ui_.Click("MainWindow", kShop.open);
  EXPECT_FALSE(ui_.IsLoaded("LineupListWindow1"));
  EXPECT_TRUE(IsClosed(kLists));
  EXPECT_EQ(ui_.Geometry("ShopOddsWindow").topLeft(), QPoint(64, 110));
  ui_.Click("MainWindow", kDonation.open);
  EXPECT_FALSE(ui_.IsLoaded("ShopOddsWindow"));
  EXPECT_TRUE(IsClosed(kShop));
  EXPECT_TRUE(IsOpen(kDonation));
  // The later window lies above the earlier ones.
  EXPECT_LT(ui_.desktop().StackIndex(ui_.Handle("MainWindow")),
            ui_.desktop().StackIndex(ui_.Handle("DonationThanksWindow")));
}

// A system close unloads the page but leaves the pair showing open. The close button then only
// resets the pair, and the bar stays up.
TEST_F(MainBarTest, ACloseButtonAfterThePageWentAnotherWayOnlyRestoresThePair) {
  Start();
  ui_.Click("MainWindow", kShop.open);
  ui_.CloseFromSystem("ShopOddsWindow");
  ASSERT_FALSE(ui_.IsLoaded("ShopOddsWindow"));
  EXPECT_TRUE(IsOpen(kShop));
  ui_.Click("MainWindow", kShop.close);
  EXPECT_TRUE(IsClosed(kShop));
  EXPECT_TRUE(ui_.IsShown("MainWindow"));
}

// Mark tells a re-shown page 1 from a rebuilt one: Marked stays true only if the same window
// object is shown again.
TEST_F(MainBarTest, TheListsButtonAlwaysRebuildsTheFirstListPage) {
  Start();
  ui_.Click("MainWindow", kLists.open);
  Mark("LineupListWindow1");
  ui_.Click("LineupListWindow1", u8"按钮EX11");  // next page
  EXPECT_FALSE(ui_.IsShown("LineupListWindow1"));
  EXPECT_TRUE(ui_.IsShown("LineupListWindow2"));
  // Page 2's own close button resets the pair but leaves page 1 loaded and hidden.
  ui_.Click("LineupListWindow2", u8"图片按钮EX6");  // page 2's own close button
  EXPECT_TRUE(IsClosed(kLists));
  EXPECT_TRUE(ui_.IsLoaded("LineupListWindow1"));

  // An unmarked page 1 proves that the open button rebuilt the page instead of showing the hidden
  // one.
  ui_.Click("MainWindow", kLists.open);
  EXPECT_FALSE(Marked("LineupListWindow1"));
  EXPECT_TRUE(ui_.IsShown("LineupListWindow1"));
  EXPECT_EQ(ui_.Geometry("LineupListWindow1").topLeft(), QPoint(64, 120));
  EXPECT_TRUE(IsOpen(kLists));

  // The bar's close button hides both pages; the next open rebuilds page 1.
  Mark("LineupListWindow1");
  ui_.Click("LineupListWindow1", u8"按钮EX11");
  ui_.Click("MainWindow", kLists.close);
  EXPECT_TRUE(ui_.IsLoaded("LineupListWindow1"));
  EXPECT_TRUE(ui_.IsLoaded("LineupListWindow2"));
  EXPECT_FALSE(ui_.IsShown("LineupListWindow1"));
  EXPECT_FALSE(ui_.IsShown("LineupListWindow2"));
  // After the bar's close button, opening again unloads page 2 and rebuilds page 1.
  ui_.Click("MainWindow", kLists.open);
  EXPECT_FALSE(Marked("LineupListWindow1"));
  EXPECT_FALSE(ui_.IsLoaded("LineupListWindow2"));
  EXPECT_TRUE(ui_.IsShown("LineupListWindow1"));
}

TEST_F(MainBarTest, TheDonationPageOpensAndClosesWithItsPair) {
  Start();
  ui_.Click("MainWindow", kDonation.open);
  // The whole rectangle is checked: its place (64, 110) and its size 520 × 464.
  EXPECT_EQ(ui_.Geometry("DonationThanksWindow"), QRect(64, 110, 520, 464));
  EXPECT_TRUE(IsOpen(kDonation));
  ui_.Click("DonationThanksWindow", u8"按钮_关闭窗口");
  EXPECT_FALSE(ui_.IsLoaded("DonationThanksWindow"));
  EXPECT_TRUE(IsClosed(kDonation));
}

// A system close on the donation window only unloads that window; the bar stays shown.
TEST_F(MainBarTest, TheDonationWindowClosedWithItsCloseBoxLeavesTheProgramRunning) {
  Start();
  ui_.CloseFromSystem("DonationWindow");
  EXPECT_FALSE(ui_.IsLoaded("DonationWindow"));
  EXPECT_TRUE(ui_.IsShown("MainWindow"));
}

// The second press reuses the window: the mark survives, and the press brings the window to the
// foreground.
TEST_F(MainBarTest, TwoPressesOfFeedbackGiveOneWindow) {
  Start();
  ui_.Click("MainWindow", u8"按钮EX9");
  Mark("FeedbackWindow");
  ui_.Click("MainWindow", u8"按钮EX9");
  EXPECT_TRUE(ui_.IsShown("FeedbackWindow"));
  EXPECT_TRUE(Marked("FeedbackWindow"));
  EXPECT_EQ(ui_.desktop().GetForegroundWindow(), ui_.Handle("FeedbackWindow"));
}

// Each press raises the warning box first. Answering it with the end button, which writes "2",
// still opens the instructions.
TEST_F(MainBarTest, TheInstructionsOpenAfterTheWarningWhateverTheAnswer) {
  Start();
  std::vector<Text> warnings;
  auto closeWithCross = [&](UiDriver& ui, WindowId) {
    warnings.push_back(
        ui.Property("PromptBoxWindow", u8"标签EX_提示内容", prop::LabelExCaption).TextValue());
    ui.Click("PromptBoxWindow", u8"按钮EX_结束");
  };
  ui_.QueueModal(closeWithCross);
  ui_.Click("MainWindow", u8"按钮EX11");
  EXPECT_EQ(BarAnswer(), "2");
  ASSERT_TRUE(ui_.IsShown("InstructionsWindow"));
  EXPECT_TRUE(ui_.desktop().IsTopmost(ui_.Handle("InstructionsWindow")));
  EXPECT_EQ(ui_.Geometry("InstructionsWindow").size(), QSize(826, 625));
  // The position is kept to show that a second press does not move the window.
  const QPoint centred = ui_.Geometry("InstructionsWindow").topLeft();

  ui_.QueueModal(closeWithCross);
  ui_.Click("MainWindow", u8"按钮EX11");
  EXPECT_EQ(warnings, (std::vector<Text>(2, "一定要按照使用说明严格操作,不看必封号。")));
  EXPECT_EQ(ui_.Geometry("InstructionsWindow").topLeft(), centred);

  // The instructions' own button raises a box; confirming it writes "0" into that window's own
  // edit box.
  ui_.QueueModalClick("PromptBoxWindow", u8"按钮EX_确认");
  ui_.Click("InstructionsWindow", u8"按钮1");
  EXPECT_EQ(ui_.Property("InstructionsWindow", u8"编辑框1", prop::EditBoxContent).TextValue(), "0");
}

// EXPECT_EXIT runs the block in a child process. The bar's close button must end the program with
// code 0 even with a page and the feedback window open. The empty pattern matches any stderr
// output.
TEST_F(MainBarTest, TheCloseButtonEndsTheProgramWithExitCodeZero) {
  EXPECT_EXIT(
      {
        Start();
        ui_.Click("MainWindow", kDonation.open);
        ui_.Click("MainWindow", u8"按钮EX9");
        ui_.Click("MainWindow", u8"按钮_关闭窗口");
      },
      ::testing::ExitedWithCode(0), "");
}

// Pixels of an area that pass a test. The pair buttons are drawn at
// transparency 200, so their captions show darker than their colours.
template <typename Test>
int CountPixels(const QImage& image, const QRect& area, Test test) {
  // QRect's right() and bottom() are inclusive, so the <= bounds visit every pixel of the area.
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x)
      n += test(image.pixelColor(x, y)) ? 1 : 0;
  }
  return n;
}

// Red above 120 and more than 30 over blue: (180, 160, 120) passes, while a grey such as (230,
// 230, 230) fails.
bool Khaki(QColor c) {
  return c.red() > 120 && c.red() - c.blue() > 30;
}
// Blue above 180 with red within 15 of it: (230, 230, 230) passes, while (180, 160, 120) fails on
// its blue of 120.
bool White(QColor c) {
  return c.blue() > 180 && std::abs(c.red() - c.blue()) < 15;
}

TEST_F(MainBarTest, OnScreenTheCloseButtonCoversTheOpenButton) {
  Start();
  // Inside the bronze frame, where only the caption is drawn.
  const QRect place = ui_.Geometry("MainWindow", kDonation.open).adjusted(10, 8, -10, -8);
  QImage closed = ui_.Screenshot("MainWindow");
  UiDriver::KeepForReview(closed, "main_bar_closed");
  // At rest the area shows the khaki caption and not a single white pixel.
  EXPECT_GT(CountPixels(closed, place, Khaki), 20);  // "捐助" in its khaki
  EXPECT_EQ(CountPixels(closed, place, White), 0);

  ui_.Click("MainWindow", kDonation.open);
  QImage open = ui_.Screenshot("MainWindow");
  UiDriver::KeepForReview(open, "main_bar_open");
  // Once the pair is open, no khaki shows through, so the close button's white caption covers the
  // open button.
  EXPECT_EQ(CountPixels(open, place, Khaki), 0);
  EXPECT_GT(CountPixels(open, place, White), 20);  // "关闭捐助" in white, above it
}

}  // namespace
}  // namespace tangxi::test

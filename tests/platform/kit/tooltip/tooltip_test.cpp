// The hover tooltip on screen: attached with the kit's command, shown by a
// real hover over a box, hidden by movement, replaced by a second attachment
// and gone with its window. The clock is the test's; the checks run by hand.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/kit/commands.h"
#include "platform/kit/fonts.h"
#include "platform/kit/tooltip.h"
#include "tests/support/ui_driver.h"

namespace tangxi {
namespace {

using test::Gbk;
using test::UiDriver;

constexpr std::string_view kWindow = "KitTooltipWindow";

class TooltipTest : public ::testing::Test {
 protected:
  TooltipTest() {
    kit::tooltip_testing::SetClock([this] { return now_; });
    ui_.Initialize();
    EXPECT_TRUE(LoadWindow(ui_.Window(kWindow)));
    ui_.Process();
  }
  ~TooltipTest() override { kit::tooltip_testing::SetClock({}); }

  std::int32_t HandleOf(std::u8string_view box) {
    return GetWindowHandle(ui_.Control(kWindow, box));
  }

  // Attaches as the program does: the settings every caller passes.
  bool Attach(std::u8string_view box, std::u8string_view text, int delay = 0) {
    const std::int32_t background = exui_zhuanhuandaoargbse_changyongmingling(0, 230);
    return exui_zujianzhitishixinxi_qitamingling(HandleOf(box), Gbk(text), 0, 2, delay, 2000, 0,
                                                 ByteSet(), 0xFFFFFF, 0, background, 0, 0, 0);
  }

  // A check of the kit's timer, `ms` after the last.
  void CheckAfter(std::int64_t ms) {
    now_ += ms;
    kit::tooltip_testing::Check();
    ui_.Process();
  }

  // The tooltip as drawn, for review, where TANGXI_KIT_SCREENSHOTS says.
  void Keep(const char* name) {
    if (const char* dir = std::getenv("TANGXI_KIT_SCREENSHOTS")) {
      kit::tooltip_testing::Window()->grab().save(QString("%1/%2.png").arg(dir, name));
      // On a real display, the screen as the user sees it.
      QGuiApplication::primaryScreen()->grabWindow(0).save(
          QString("%1/%2_screen.png").arg(dir, name));
    }
  }

  bool TooltipVisible() {
    QWidget* w = kit::tooltip_testing::Window();
    return w != nullptr && w->isVisible();
  }

  QPoint CentreOnScreen(std::u8string_view box) {
    kit::Control* w = ui_.Widget(kWindow, box);
    return w->mapToGlobal(w->rect().center());
  }

  QPoint CentreInWindow(std::u8string_view box) {
    kit::Control* w = ui_.Widget(kWindow, box);
    return w->mapTo(w->window(), w->rect().center());
  }

  std::int64_t now_ = 100000;
  UiDriver ui_;
};

TEST_F(TooltipTest, HoverShowsTheNameBelowThePointerUntilThePointerMoves) {
  ASSERT_TRUE(Attach(u8"图片框EX1", u8"日女"));
  EXPECT_TRUE(kit::tooltip_testing::TimerRunning());

  ui_.Hover(kWindow, u8"图片框EX1");
  EXPECT_FALSE(TooltipVisible());
  CheckAfter(500);
  ASSERT_TRUE(TooltipVisible());
  EXPECT_EQ(kit::tooltip_testing::ShownText(), QStringLiteral("日女"));
  Keep("tooltip_name");
  QWidget* tip = kit::tooltip_testing::Window();
  EXPECT_EQ(tip->geometry().topLeft(), CentreOnScreen(u8"图片框EX1") + QPoint(0, 16));
  const QSize text =
      QFontMetrics(kit::DefaultFont()).boundingRect(QRect(0, 0, 1000, 1000), 0, "日女").size();
  EXPECT_EQ(tip->size(), text + QSize(5, 5));
  EXPECT_TRUE(tip->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(tip->testAttribute(Qt::WA_TranslucentBackground));

  // One pixel of movement hides it, and it stays hidden while the pointer
  // stays on the box.
  ui_.MoveMouse(kWindow, CentreInWindow(u8"图片框EX1") + QPoint(1, 0));
  EXPECT_FALSE(TooltipVisible());
  CheckAfter(500);
  EXPECT_FALSE(TooltipVisible());

  // Out and back in: it shows again.
  ui_.MoveMouse(kWindow, QPoint(250, 150));
  ui_.Hover(kWindow, u8"图片框EX1");
  CheckAfter(500);
  EXPECT_TRUE(TooltipVisible());
  CheckAfter(2000);
  EXPECT_FALSE(TooltipVisible());
}

TEST_F(TooltipTest, SecondAttachmentReplacesTheText) {
  const std::size_t before = kit::tooltip_testing::Attached();
  ASSERT_TRUE(Attach(u8"图片框EX2", u8"卡牌大师"));
  ASSERT_TRUE(Attach(u8"图片框EX2", u8"暴风大剑\r\n+15攻击力", 100));
  EXPECT_EQ(kit::tooltip_testing::Attached(), before + 1);
  ui_.Hover(kWindow, u8"图片框EX2");
  CheckAfter(100);  // not more than the delay yet
  EXPECT_FALSE(TooltipVisible());
  CheckAfter(400);
  ASSERT_TRUE(TooltipVisible());
  EXPECT_EQ(kit::tooltip_testing::ShownText(), QStringLiteral("暴风大剑\n+15攻击力"));
  Keep("tooltip_two_lines");
  // Two lines.
  const int line = QFontMetrics(kit::DefaultFont()).height();
  EXPECT_GE(kit::tooltip_testing::Window()->height(), 2 * line);
}

TEST_F(TooltipTest, HoveringAnotherBoxMovesTheTooltipThere) {
  ASSERT_TRUE(Attach(u8"图片框EX1", u8"日女"));
  ASSERT_TRUE(Attach(u8"图片框EX2", u8"剑姬"));
  ui_.Hover(kWindow, u8"图片框EX1");
  CheckAfter(500);
  EXPECT_EQ(kit::tooltip_testing::ShownText(), QStringLiteral("日女"));
  ui_.Hover(kWindow, u8"图片框EX2");
  EXPECT_FALSE(TooltipVisible());
  CheckAfter(500);
  EXPECT_EQ(kit::tooltip_testing::ShownText(), QStringLiteral("剑姬"));
  EXPECT_EQ(kit::tooltip_testing::Shown(), HandleOf(u8"图片框EX2"));
}

TEST_F(TooltipTest, TooltipGoesWithItsWindow) {
  const std::size_t before = kit::tooltip_testing::Attached();
  ASSERT_TRUE(Attach(u8"图片框EX1", u8"日女"));
  ui_.Hover(kWindow, u8"图片框EX1");
  CheckAfter(500);
  ASSERT_TRUE(TooltipVisible());
  UnloadWindow(ui_.Window(kWindow));
  EXPECT_FALSE(TooltipVisible());
  ui_.Process();
  EXPECT_EQ(kit::tooltip_testing::Attached(), before);
  CheckAfter(500);
  EXPECT_FALSE(TooltipVisible());
}

TEST_F(TooltipTest, AttachingToAHandleOfNoControlDoesNothing) {
  const std::size_t before = kit::tooltip_testing::Attached();
  EXPECT_FALSE(exui_zujianzhitishixinxi_qitamingling(12345, Gbk(u8"无"), 0, 2, 0, 2000, 0,
                                                     ByteSet(), 0xFFFFFF, 0, 0, 0, 0, 0));
  EXPECT_EQ(kit::tooltip_testing::Attached(), before);
}

// Drawing needs the application, which the run time makes when it starts.
class TooltipLook : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    UiDriver ui;
    ui.Initialize();
  }
};

TEST_F(TooltipLook, GradientOutlinesAndText) {
  kit::TooltipLook look;
  look.text = QStringLiteral("日女");
  look.font = QFont();
  look.font.setPixelSize(14);
  look.top = QColor(0, 0, 0, 230);
  look.bottom = QColor(0, 0, 0, 0);
  QImage image = kit::RenderTooltip(look, 1.0);
  const QSize size = kit::TooltipSize(look);
  ASSERT_EQ(image.size(), size);
  // Black at alpha 230 along the top, fading to clear at the bottom.
  EXPECT_NEAR(image.pixelColor(0, 0).alpha(), 230, 8);
  EXPECT_LT(image.pixelColor(0, size.height() - 1).alpha(), 20);
  int white = 0;
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x)
      white += image.pixelColor(x, y).lightness() > 200;
  }
  EXPECT_GT(white, 10);

  // No background when both ends are clear; outlines where asked.
  look.top = look.bottom = QColor(0, 0, 0, 0);
  look.border = QColor(255, 0, 0);
  look.inner = QColor(0, 255, 0);
  image = kit::RenderTooltip(look, 1.0);
  EXPECT_EQ(image.pixelColor(size.width() / 2, 0), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(size.width() / 2, 1), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(size.width() - 3, size.height() / 2).alpha(), 0);
}

TEST_F(TooltipLook, MaximumWidthWrapsTheText) {
  kit::TooltipLook look;
  look.text = QStringLiteral("在战斗环节开始时，携带者获得下面两项增益之一");
  look.font = QFont();
  look.font.setPixelSize(12);
  const QSize free = kit::TooltipSize(look);
  look.maxWidth = 100;
  const QSize wrapped = kit::TooltipSize(look);
  EXPECT_LE(wrapped.width(), 100);
  EXPECT_GT(wrapped.height(), 2 * free.height());
}

}  // namespace
}  // namespace tangxi

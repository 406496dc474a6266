// The prompt box: its request defaults, button styles, content layouts, icon
// and answers. Compiled with GBK literals, like the program.
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include "catalogue/picture_constants.h"
#include "platform/runtime/runtime.h"
#include "shell/program_start.h"
#include "shell/prompt_box.h"
#include "shell/window_ids.h"
#include "tests/shell/main_bar/stand_in_pages.h"
#include "tests/support/ui_driver.h"

namespace tangxi::test {
namespace {

// What the box showed, read inside its modal loop.
struct Seen {
  // Captions read from the box's labels and buttons, the buttons' visibility and left x, the
  // content label's alignment and the bytes of the icon picture.
  Text title, content, confirm, cancel;
  bool confirmShown = false, cancelShown = false;
  int confirmLeft = 0, cancelLeft = 0, alignment = 0;
  ByteSet icon;
};

// SetUp only initializes the driver, without running start-up, so each test shows boxes directly.
class PromptBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramHandlers();
    RegisterStandInPages();
    ui_.Initialize();
  }

  // Shows a box, records what it shows and closes it by `button` (a control
  // of the box, or null for the system's close command).
  int Show(Seen* seen, const char8_t* button, const Text& title, const Text& content, int layout,
           const Text& confirm, const Text& cancel, int style, const ByteSet& icon) {
    // The handler is queued before ShowPromptBox because the box's modal loop runs it once the box
    // is up. Seen is written through a pointer, so the values outlive the lambda.
    ui_.QueueModal([seen, button](UiDriver& ui, WindowId) {
      auto text = [&](const char8_t* c, int p) {
        return ui.Property("PromptBoxWindow", c, p).TextValue();
      };
      seen->title = text(u8"标签EX_窗口标题", prop::LabelExCaption);
      seen->content = text(u8"标签EX_提示内容", prop::LabelExCaption);
      seen->confirm = text(u8"按钮EX_确认", prop::ButtonExCaption);
      seen->cancel = text(u8"按钮EX_取消", prop::ButtonExCaption);
      seen->confirmShown = ui.IsShown("PromptBoxWindow", u8"按钮EX_确认");
      seen->cancelShown = ui.IsShown("PromptBoxWindow", u8"按钮EX_取消");
      seen->confirmLeft = ui.Geometry("PromptBoxWindow", u8"按钮EX_确认").x();
      seen->cancelLeft = ui.Geometry("PromptBoxWindow", u8"按钮EX_取消").x();
      seen->alignment =
          ui.Property("PromptBoxWindow", u8"标签EX_提示内容", prop::LabelExAlignment).Int();
      seen->icon =
          ui.Property("PromptBoxWindow", u8"图片框EX_提示图标", prop::PictureExPicture).Bytes();
      // A null button closes through the system, which tests the answer a box gives when no button
      // is pressed.
      if (button != nullptr) {
        ui.Click("PromptBoxWindow", button);
      } else {
        ui.CloseFromSystem("PromptBoxWindow");
      }
    });
    // Returns ShowPromptBox's answer, which tests compare with the kPrompt constants.
    return ShowPromptBox(title, content, layout, confirm, cancel, style, icon);
  }

  UiDriver ui_;
};

// With only a content given, the title, both captions, the button style, the alignment and the
// icon all take their defaults, and the box is unloaded once it returns.
TEST_F(PromptBoxTest, OnlyAContentTakesEveryDefault) {
  Seen seen;
  EXPECT_EQ(Show(&seen, u8"按钮EX_确认", "", "内容", 0, "", "", 0, ByteSet()), kPromptConfirmed);
  EXPECT_EQ(seen.title, "提示:");
  EXPECT_EQ(seen.content, "内容");
  EXPECT_EQ(seen.confirm, "确定");
  EXPECT_EQ(seen.cancel, "取消");
  EXPECT_TRUE(seen.confirmShown);
  EXPECT_FALSE(seen.cancelShown);
  // A lone visible button sits at x 301: style 0 puts confirm there, and style 1 in the next test
  // puts cancel there.
  EXPECT_EQ(seen.confirmLeft, 301);
  EXPECT_EQ(seen.alignment, 1);
  EXPECT_EQ(seen.icon, DefaultPromptIcon());
  EXPECT_FALSE(ui_.IsLoaded("PromptBoxWindow"));
}

// Style selects the buttons: 0 confirm only, 1 cancel only, 2 both, 3 and -1 neither. Layouts 0 to
// 5 give alignments 1, 4, 7, 0, 3 and 6, and the out-of-range layouts 7 and -1 give 1, as layout 0
// does. Cancel sits at 195 unless it is alone.
TEST_F(PromptBoxTest, ButtonStylesAndContentLayouts) {
  struct Case {
    int style, layout;
    bool confirmShown, cancelShown;
    int cancelLeft, alignment;
    const char8_t* button;  // the one to press
    int result;
  };
  const Case cases[] = {
      {0, 0, true, false, 195, 1, u8"按钮EX_确认", kPromptConfirmed},
      {1, 1, false, true, 301, 4, u8"按钮EX_取消", kPromptCancelled},
      {2, 2, true, true, 195, 7, u8"按钮EX_取消", kPromptCancelled},
      {2, 3, true, true, 195, 0, u8"按钮EX_确认", kPromptConfirmed},
      {3, 4, false, false, 195, 3, u8"按钮EX_结束", kPromptClosed},
      {-1, 5, false, false, 195, 6, u8"按钮EX_结束", kPromptClosed},
      {0, 7, true, false, 195, 1, u8"按钮EX_结束", kPromptClosed},
      {0, -1, true, false, 195, 1, u8"按钮EX_确认", kPromptConfirmed},
  };
  // Each case shows its own box with the captions "好" and "不", which must appear unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style) + ", layout " + std::to_string(c.layout));
    Seen seen;
    EXPECT_EQ(Show(&seen, c.button, "", "内容", c.layout, "好", "不", c.style, ByteSet()),
              c.result);
    EXPECT_EQ(seen.confirmShown, c.confirmShown);
    EXPECT_EQ(seen.cancelShown, c.cancelShown);
    EXPECT_EQ(seen.cancelLeft, c.cancelLeft);
    EXPECT_EQ(seen.alignment, c.alignment);
    EXPECT_EQ(seen.confirm, "好");
    EXPECT_EQ(seen.cancel, "不");
  }
}

TEST_F(PromptBoxTest, AGivenIconReplacesTheTickAndAnEmptyOneShowsIt) {
  Seen seen;
  const ByteSet icon = Portrait("日女");
  Show(&seen, u8"按钮EX_确认", "", "内容", 0, "", "", 0, icon);
  EXPECT_EQ(seen.icon, icon);
  // An icon built from an empty vector shows the default, just as a default ByteSet does.
  Show(&seen, u8"按钮EX_确认", "", "内容", 0, "", "", 0, ByteSet(std::vector<std::uint8_t>{}));
  EXPECT_EQ(seen.icon, DefaultPromptIcon());
}

TEST_F(PromptBoxTest, TitlesAndTheExampleContent) {
  Seen seen;
  // A title of one space is kept as it is rather than replaced by the default.
  Show(&seen, u8"按钮EX_确认", " ", "", 0, "", "", 0, ByteSet());
  EXPECT_EQ(seen.title, " ");
  EXPECT_FALSE(seen.content.empty());
  // An empty content still shows some text, and that text is not the one compared here.
  EXPECT_NE(seen.content, "这里显示提示的内容，由调用方填写。");  // the stored demonstration text
}

// A system close returns the previous box's answer: cancelled after cancel, then closed after the
// end button.
TEST_F(PromptBoxTest, ABoxClosedAnotherWayReturnsThePreviousAnswer) {
  Seen seen;
  EXPECT_EQ(Show(&seen, u8"按钮EX_取消", "", "内容", 0, "", "", 2, ByteSet()), kPromptCancelled);
  EXPECT_EQ(Show(&seen, nullptr, "", "内容", 0, "", "", 2, ByteSet()), kPromptCancelled);
  EXPECT_EQ(Show(&seen, u8"按钮EX_结束", "", "内容", 0, "", "", 2, ByteSet()), kPromptClosed);
  EXPECT_EQ(Show(&seen, nullptr, "", "内容", 0, "", "", 2, ByteSet()), kPromptClosed);
}

// The box is 408 × 185 and centred on its screen to within one pixel on each axis, which allows
// for halving odd sizes.
TEST_F(PromptBoxTest, TheBoxIsTopmostAndCentred) {
  Seen seen;
  ui_.QueueModal([this](UiDriver& ui, WindowId) {
    EXPECT_TRUE(ui.desktop().IsTopmost(ui.Handle("PromptBoxWindow")));
    const QRect box = ui.Geometry("PromptBoxWindow");
    const QRect screen = ui.WindowWidget("PromptBoxWindow")->screen()->geometry();
    EXPECT_EQ(box.size(), QSize(408, 185));
    EXPECT_LE(std::abs(box.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(box.center().y() - screen.center().y()), 1);
    ui.Click("PromptBoxWindow", u8"按钮EX_确认");
  });
  // Only the title and content are given, so every other request field takes its default.
  ShowPromptBox("", "内容");
}

}  // namespace
}  // namespace tangxi::test

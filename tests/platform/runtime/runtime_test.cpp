// The window run time's rules, on a small set of test windows.
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/runtime/runtime.h"
#include "platform/runtime/testing.h"
#include "tests/platform/runtime/script.h"
#include "tests/support/ui_driver.h"

namespace tangxi::test {
namespace {

// Each test gets a new driver and a new script, and the window ids are looked up by name in the
// loaded window data.
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Handlers are registered before Initialize because the window data names its handlers, and
    // unregistered names are refused when the data is read.
    RegisterTestHandlers();
    ui_.Initialize();
    main_ = ui_.Window("RtMain");
    page_ = ui_.Window("RtPage");
    modal_ = ui_.Window("RtModal");
    inner_ = ui_.Window("RtInner");
  }

  // A window's Created event comes from the window's unit rather than from a control, so actions
  // and counts for it are keyed on that unit.
  ControlRef Created(WindowId w) const { return WindowUnit(w); }

  UiDriver ui_;
  // The script is built after the driver and destroyed before it. Its destructor clears the
  // current script, so any event raised while the driver is torn down is dropped.
  Script script_;
  WindowId main_, page_, modal_, inner_;
};

TEST_F(RuntimeTest, LoadRunsCreatedWhileHiddenThenShows) {
  // This starts true, so the check fails if the Created handler never runs at all.
  bool shownDuringCreated = true;
  script_.On(Created(main_), [&] { shownDuringCreated = ui_.IsShown("RtMain"); });
  ASSERT_TRUE(LoadWindow(main_));
  EXPECT_FALSE(shownDuringCreated);
  EXPECT_TRUE(ui_.IsShown("RtMain"));
  EXPECT_EQ(ui_.Geometry("RtMain"), QRect(10, 20, 400, 300));
  EXPECT_EQ(script_.Count(Created(main_), event::Created), 1);
}

// Loading a window that is already loaded does not create it again. The Created count stays at 1
// and the widget pointer is unchanged; only the foreground window moves back to it.
TEST_F(RuntimeTest, LoadingALoadedWindowOnlyActivatesIt) {
  LoadWindow(main_);
  LoadWindow(page_);
  EXPECT_EQ(ui_.desktop().GetForegroundWindow(), ui_.Handle("RtPage"));
  QWidget* before = ui_.WindowWidget("RtMain");
  LoadWindow(main_);
  EXPECT_EQ(script_.Count(Created(main_), event::Created), 1);
  EXPECT_EQ(ui_.WindowWidget("RtMain"), before);
  EXPECT_EQ(ui_.desktop().GetForegroundWindow(), ui_.Handle("RtMain"));
}

TEST_F(RuntimeTest, UnloadTakesEffectWhenTheHandlerReturns) {
  LoadWindow(main_);
  LoadWindow(page_);
  bool loadedInside = false;
  script_.On(ui_.Control("RtPage", u8"关闭"), [&] {
    UnloadWindow(page_);
    // Inside the handler the window still exists: the unload only takes effect after the click
    // handler returns.
    loadedInside = IsCreated(page_);
  });
  ui_.Click("RtPage", u8"关闭");
  EXPECT_TRUE(loadedInside);
  EXPECT_FALSE(IsCreated(page_));
  EXPECT_FALSE(ui_.IsShown("RtPage"));
}

// An unload followed by a load in one handler destroys and recreates the window. The Left value of
// 77 is lost, Left reads 300 from the window data again, and Created has fired twice.
TEST_F(RuntimeTest, UnloadAndReloadInOneHandlerCreatesTheWindowAfresh) {
  LoadWindow(main_);
  LoadWindow(page_);
  WriteControlProperty(page_, prop::Left, 77);
  script_.On(ui_.Control("RtMain", u8"按钮上"), [&] {
    UnloadWindow(page_);
    LoadWindow(page_);
  });
  ui_.Click("RtMain", u8"按钮上");
  EXPECT_TRUE(IsCreated(page_));
  EXPECT_EQ(script_.Count(Created(page_), event::Created), 2);
  EXPECT_EQ(ReadControlProperty(page_, prop::Left).Int(), 300);  // from the window data again
  EXPECT_TRUE(ui_.IsShown("RtPage"));
}

// Writes to a window that is not loaded are kept and applied at its next load. Reads return the
// kept value if there is one, or else the window data's value, such as Height 120.
TEST_F(RuntimeTest, StandardPropertiesOfAWindowNotLoadedApplyAtItsNextLoad) {
  WriteControlProperty(page_, prop::Visible, 0);
  WriteControlProperty(page_, prop::Left, 5);
  WriteControlProperty(ui_.Control("RtPage", u8"关闭"), prop::Top, 50);
  EXPECT_EQ(ReadControlProperty(page_, prop::Visible).Int(), 0);
  EXPECT_EQ(ReadControlProperty(page_, prop::Height).Int(), 120);  // stored value

  LoadWindow(page_);
  EXPECT_TRUE(IsCreated(page_));
  // The load creates the window but leaves it hidden, because Visible 0 was stored beforehand.
  EXPECT_FALSE(ui_.IsShown("RtPage"));
  EXPECT_EQ(ui_.Geometry("RtPage").x(), 5);
  EXPECT_EQ(ui_.Geometry("RtPage", u8"关闭").y(), 50);

  // Setting Visible to 1 on the loaded window both shows it and makes it the foreground window.
  WriteControlProperty(page_, prop::Visible, 1);
  EXPECT_TRUE(ui_.IsShown("RtPage"));
  EXPECT_EQ(ui_.desktop().GetForegroundWindow(), ui_.Handle("RtPage"));

  // The stored value was used up by that load: the next one starts from the
  // window data.
  UnloadWindow(page_);
  // This load ignores the earlier writes, so x comes back as 300 and the window is shown.
  LoadWindow(page_);
  EXPECT_TRUE(ui_.IsShown("RtPage"));
  EXPECT_EQ(ui_.Geometry("RtPage").x(), 300);
}

TEST_F(RuntimeTest, VisibleWrittenToALoadedWindowHidesAndShowsIt) {
  LoadWindow(main_);
  WriteControlProperty(main_, prop::Visible, 0);
  EXPECT_TRUE(IsCreated(main_));
  EXPECT_FALSE(ui_.IsShown("RtMain"));
  // A hidden window is still created, but it is taken out of the desktop's stacking order, which
  // reports index −1.
  EXPECT_EQ(ui_.desktop().StackIndex(ui_.Handle("RtMain")), -1);
  WriteControlProperty(main_, prop::Visible, 1);
  EXPECT_TRUE(ui_.IsShown("RtMain"));
}

// A modal LoadWindow returns only after the modal window is gone. The queued callback runs while
// it is up: its click on the main window is blocked, and its confirm click unloads the modal
// window. After the load returns, the main window takes clicks again.
TEST_F(RuntimeTest, ModalLoadReturnsWhenTheWindowIsGoneAndBlocksTheOthers) {
  LoadWindow(main_);
  script_.On(ui_.Control("RtModal", u8"确认"), [&] { UnloadWindow(modal_); });
  bool mainTookClick = false;
  script_.On(ui_.Control("RtMain", u8"按钮下"), [&] { mainTookClick = true; });
  ui_.QueueModal([](UiDriver& ui, WindowId) {
    ui.Click("RtMain", u8"按钮下");  // blocked while the modal window is up
    ui.Click("RtModal", u8"确认");
  });

  ASSERT_TRUE(LoadWindow(modal_, main_, /*modal=*/true));
  EXPECT_FALSE(IsCreated(modal_));
  EXPECT_FALSE(mainTookClick);
  ui_.Click("RtMain", u8"按钮下");
  EXPECT_TRUE(mainTookClick);
}

// The first queued callback runs under the outer modal window. Its nested click opens the inner
// window modally, which consumes the second callback. That callback's click on the outer window is
// blocked, and its inner confirm unloads the inner window. The nested handler then returns, and
// the first callback's outer confirm unloads the outer window.
TEST_F(RuntimeTest, NestedModalLoadsUnwindInOrder) {
  LoadWindow(main_);
  std::vector<std::string> order;
  script_.On(ui_.Control("RtModal", u8"嵌套"), [&] {
    order.push_back("inner opens");
    LoadWindow(inner_, std::nullopt, true);
    order.push_back("inner gone");
  });
  script_.On(ui_.Control("RtInner", u8"确认"), [&] { UnloadWindow(inner_); });
  bool outerTookClickUnderInner = false;
  script_.On(ui_.Control("RtModal", u8"确认"), [&] {
    // The outer confirm handler could only see the inner window still created if a click had
    // reached the outer window while the inner one was up.
    if (IsCreated(inner_))
      outerTookClickUnderInner = true;
    UnloadWindow(modal_);
  });
  ui_.QueueModal([](UiDriver& ui, WindowId) {
    ui.Click("RtModal", u8"嵌套");  // returns when the inner box has gone
    ui.Click("RtModal", u8"确认");
  });
  ui_.QueueModal([](UiDriver& ui, WindowId) {
    ui.Click("RtModal", u8"确认");  // the outer box takes no input under the inner one
    ui.Click("RtInner", u8"确认");
  });

  LoadWindow(modal_, std::nullopt, true);
  EXPECT_FALSE(outerTookClickUnderInner);
  EXPECT_EQ(order, (std::vector<std::string>{"inner opens", "inner gone"}));
  EXPECT_EQ(ui_.modalsSeen(), (std::vector<WindowId>{modal_, inner_}));
  EXPECT_FALSE(IsCreated(modal_));
  EXPECT_FALSE(IsCreated(inner_));
}

// At (95, 25) both buttons contain the point, and the upper button wins the hit test. Once the
// upper button is set to not shown, it no longer takes the point and the lower button receives the
// click.
TEST_F(RuntimeTest, TheEarlierOfTwoOverlappingControlsTakesTheMouse) {
  LoadWindow(main_);
  const QPoint overlap(95, 25);  // inside both buttons
  EXPECT_EQ(ui_.ControlAt("RtMain", overlap), ui_.Widget("RtMain", u8"按钮上"));
  ui_.ClickAt("RtMain", overlap);
  EXPECT_EQ(script_.Count(ui_.Control("RtMain", u8"按钮上"), event::Clicked), 1);
  EXPECT_EQ(script_.Count(ui_.Control("RtMain", u8"按钮下"), event::Clicked), 0);

  // A button that is not shown lets the one under it take the click.
  WriteControlProperty(ui_.Control("RtMain", u8"按钮上"), prop::ButtonExShown, 0);
  ui_.ClickAt("RtMain", overlap);
  EXPECT_EQ(script_.Count(ui_.Control("RtMain", u8"按钮下"), event::Clicked), 1);
}

TEST_F(RuntimeTest, ADisabledButtonRaisesNoClick) {
  LoadWindow(main_);
  ui_.Click("RtMain", u8"禁用按钮");
  EXPECT_EQ(script_.Count(ui_.Control("RtMain", u8"禁用按钮"), event::Clicked), 0);
}

// A control placed inside a group box is a child widget of that box and still receives its own
// clicks.
TEST_F(RuntimeTest, ControlsInsideAGroupBoxTakeTheirClicks) {
  LoadWindow(main_);
  EXPECT_EQ(ui_.Widget("RtMain", u8"组内按钮")->parentWidget(), ui_.Widget("RtMain", u8"分组框1"));
  ui_.Click("RtMain", u8"组内按钮");
  EXPECT_EQ(script_.Count(ui_.Control("RtMain", u8"组内按钮"), event::Clicked), 1);
}

TEST_F(RuntimeTest, PropertiesByKind) {
  LoadWindow(main_);
  ControlRef label = ui_.Control("RtMain", u8"标签1");
  EXPECT_EQ(ui_.TextOf("RtMain", u8"标签1", prop::LabelExCaption), "标签");
  // Text properties are written in GBK, and TextOf reads them back as text.
  WriteControlProperty(label, prop::LabelExCaption, Gbk(u8"新的"));
  EXPECT_EQ(ui_.TextOf("RtMain", u8"标签1", prop::LabelExCaption), "新的");
  WriteControlProperty(label, prop::LabelExAlignment, 7);
  EXPECT_EQ(ReadControlProperty(label, prop::LabelExAlignment).Int(), 7);

  ControlRef edit = ui_.Control("RtMain", u8"编辑框1");
  EXPECT_EQ(ui_.TextOf("RtMain", u8"编辑框1", prop::EditBoxContent), "初始");
  WriteControlProperty(edit, prop::EditBoxContent, Text("2"));
  EXPECT_EQ(ReadControlProperty(edit, prop::EditBoxContent).TextValue(), "2");

  ControlRef box = ui_.Control("RtMain", u8"图片框1");
  EXPECT_TRUE(ReadControlProperty(box, prop::PictureExPicture).Bytes().empty());

  // Writing a window's Height changes both the stored property and the widget's real geometry.
  WriteControlProperty(main_, prop::Height, 150);
  EXPECT_EQ(ReadControlProperty(main_, prop::Height).Int(), 150);
  EXPECT_EQ(ui_.Geometry("RtMain").height(), 150);
}

// Typing first gives the box focus, raising GotFocus at least once. The typed text is added after
// the initial content.
TEST_F(RuntimeTest, TypingAndFocusReachTheEditBox) {
  LoadWindow(main_);
  ui_.Type("RtMain", u8"编辑框1", QString::fromUtf8(u8"你好"));
  EXPECT_GE(script_.Count(ui_.Control("RtMain", u8"编辑框1"), event::GotFocus), 1);
  EXPECT_EQ(ui_.TextOf("RtMain", u8"编辑框1", prop::EditBoxContent), "初始你好");
}

TEST_F(RuntimeTest, TheSystemCloseCommandDestroysTheWindowWithoutAHandler) {
  LoadWindow(main_);
  LoadWindow(page_);
  std::size_t events = script_.log().size();
  ui_.CloseFromSystem("RtPage");
  EXPECT_FALSE(IsCreated(page_));
  // No event logged after the close may come from the page window, so the system close destroys it
  // without raising any handler.
  for (std::size_t i = events; i < script_.log().size(); ++i) {
    EXPECT_NE(script_.log()[i].source.window, page_);
  }
  EXPECT_TRUE(IsCreated(main_));
}

TEST_F(RuntimeTest, ThePlainWindowHasANativeCaptionAndItsOwnControls) {
  LoadWindow(ui_.Window("RtPlain"));
  QWidget* w = ui_.WindowWidget("RtPlain");
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8(u8"捐助"));
  EXPECT_FALSE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(ui_.Widget("RtPlain", u8"标签5")->parentWidget(), ui_.Widget("RtPlain", u8"分组框1"));
}

TEST_F(RuntimeTest, MessageBoxesGoToTheDriverWithTheDefaultCaption) {
  ui_.QueueMessageBoxAnswer(2);
  EXPECT_EQ(ShowMessageBox(Gbk(u8"反馈成功！")), 2);
  EXPECT_EQ(ShowMessageBox(Gbk(u8"请输入"), 0, Gbk(u8"反馈提示")), 1);
  ASSERT_EQ(ui_.messageBoxes().size(), 2u);
  EXPECT_EQ(ui_.messageBoxes()[0].caption, "信息：");
  EXPECT_EQ(ui_.messageBoxes()[0].content, "反馈成功！");
  EXPECT_EQ(ui_.messageBoxes()[1].caption, "反馈提示");
}

TEST_F(RuntimeTest, TheMessageLoopEndsWhenTheLastWindowIsDestroyed) {
  // The real message loop is run here rather than driven by hand. Both closes are queued on
  // zero-delay timers so they fire inside RunMessageLoop. The last line sets driving back on; a
  // failed EXPECT does not return early, so that line always runs.
  hooks::SetDrivenLoop(false);
  LoadWindow(main_);
  LoadWindow(page_);
  QTimer::singleShot(0, [&] { ui_.CloseFromSystem("RtPage"); });
  QTimer::singleShot(0, [&] { ui_.CloseFromSystem("RtMain"); });
  RunMessageLoop();  // returns once both are gone
  EXPECT_FALSE(IsCreated(main_));
  hooks::SetDrivenLoop(true);
}

// --- fatal misuse ----------------------------------------------------------

using RuntimeDeathTest = RuntimeTest;

// Each misuse runs in a child process. The responder prints the box caption to stderr so the
// pattern can match it. An exit status of −1 is seen as 255.
TEST_F(RuntimeDeathTest, EachFatalMisuseShowsTheErrorBoxAndExitsMinusOne) {
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"GetWindowHandle of a window not loaded", [&] { GetWindowHandle(page_); }},
      {"UnloadWindow of a window not loaded", [&] { UnloadWindow(page_); }},
      {"property 8 of a window not loaded",
       [&] { ReadControlProperty(ui_.Control("RtPage", u8"关闭"), prop::ButtonExCaption); }},
      {"writing property 12 to a window not loaded",
       [&] { WriteControlProperty(ui_.Control("RtPage", u8"关闭"), prop::ButtonExShown, 1); }},
      {"a property the kind does not have",
       [&] {
         // The window is loaded first so that the only fault left is the property the kind lacks,
         // not an unloaded window.
         LoadWindow(main_);
         ReadControlProperty(ui_.Control("RtMain", u8"标签1"), prop::PictureExPicture);
       }},
      {"a value of the wrong type",
       [&] {
         LoadWindow(main_);
         WriteControlProperty(ui_.Control("RtMain", u8"标签1"), prop::LabelExCaption, 3);
       }},
      {"a control name the window does not have", [&] { FindControl(main_, "nothing"); }},
  };
  for (const auto& [what, misuse] : cases) {
    SCOPED_TRACE(what);
    // The responder is installed inside the child process, so the parent's responder is not
    // affected. It returns 1 as if the box had been answered.
    EXPECT_EXIT(
        {
          hooks::SetMessageBoxResponder([](const hooks::MessageBoxRequest& box) {
            std::fprintf(stderr, "[box %s]\n", box.caption.c_str());
            return 1;
          });
          misuse();
        },
        ::testing::ExitedWithCode(255), "\\[box 运行时出错!\\]");
  }
}

// ExitProgram runs the registered exit routines before ending with the code it was given; the
// routine's line on stderr proves it ran.
TEST_F(RuntimeDeathTest, ExitProgramRunsTheExitRoutinesAndEndsWithItsCode) {
  EXPECT_EXIT(
      {
        LoadWindow(main_);
        LoadWindow(page_);
        RegisterExitRoutine([] { std::fprintf(stderr, "exit routine ran\n"); });
        ExitProgram(0);
      },
      ::testing::ExitedWithCode(0), "exit routine ran");
}

}  // namespace
}  // namespace tangxi::test

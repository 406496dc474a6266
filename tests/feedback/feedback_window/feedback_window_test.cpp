// The feedback window, driven as a user would, sending to a message board
// the test starts on 127.0.0.1. Compiled with GBK literals, like the
// program: plain strings are GBK texts.
#include <QCoreApplication>
#include <QMetaObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>

#include "feedback/feedback_window.h"
#include "platform/runtime/runtime.h"
#include "platform/winhttp/testing.h"
#include "shell/program_start.h"
#include "shell/window_ids.h"
#include "tests/support/http_test_server.h"
#include "tests/support/ui_driver.h"

namespace tangxi::test {
namespace {

using Exchange = HttpTestServer::Exchange;

// Reinterprets UTF-8 code units as chars without converting them. The length comes from the view,
// so the text need not end in a zero.
std::string U8(std::u8string_view s) {
  return {reinterpret_cast<const char*>(s.data()), s.size()};
}

// A value as the board receives it: UTF-8, percent-encoded.
std::string Escaped(std::u8string_view text) {
  // The text goes from UTF-8 to QString and back to percent-encoded UTF-8, so every non-ASCII byte
  // and every reserved character ('&', '=', '#', '+', '%', '?', '@', space) becomes %XX. fromUtf8
  // of c_str stops at the first zero byte.
  return QUrl::toPercentEncoding(QString::fromUtf8(U8(text).c_str())).toStdString();
}

// The exact target the window must request: fixed query fields, then sm= carrying the contact and
// nr= carrying the problem, each escaped as the board receives it. Comparing the whole string also
// checks the order of fields.
std::string BoardTarget(std::u8string_view contact, std::u8string_view problem) {
  return "/f_ht/ajcx/lyd.aspx?cz=lytj&pdgk=1&pdgly=0&pdzd=0&tou=1&yzm=undefined&_dlmc=tangxi&sm=" +
         Escaped(contact) + "&nr=" + Escaped(problem);
}

// A shown message box as UTF-8 caption and content. The defaulted == and the stream operator let
// whole vectors of boxes be compared and printed in gtest failures.
struct Box {
  std::string caption;
  std::string content;
  friend bool operator==(const Box&, const Box&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.caption << "] " << b.content;
  }
};

// The box each completed send shows, whatever the board answers.
const Box kThanks{U8(u8"信息："), U8(u8"反馈成功！")};

// Every warning shares one caption and differs only in its content.
Box Warning(std::u8string_view text) {
  return {U8(u8"反馈提示"), U8(text)};
}

class FeedbackWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramHandlers();
    ui_.Initialize();
  }

  // Clears the board address that Open or a test set. It also checks that every WinHttp handle the
  // sends opened is closed by the end of each test, including after failed exchanges.
  void TearDown() override {
    hooks::SetMessageBoardBase("");
    EXPECT_EQ(hooks::OpenWinHttpHandles(), 0u);
  }

  void Open(const std::string& board) {
    hooks::SetMessageBoardBase(board);
    // The address is set before loading, but it is read again at each send:
    // ThanksTheUserWhateverTheBoardDoes switches boards without reopening the window.
    LoadWindow(FeedbackWindow);
    // Runs pending window events so the window is shown and laid out before the checks.
    ui_.Process();
  }

  Text Content(const char8_t* box) const {
    return ui_.Property("FeedbackWindow", box, prop::EditboxExContent).TextValue();
  }

  // Focusing a box empties it; then the text is typed.
  void Fill(const char8_t* box, std::u8string_view text) {
    // Because the box is emptied first, typing replaces the old text rather than appending to it.
    ui_.Type("FeedbackWindow", box, QString::fromUtf8(U8(text).c_str()));
  }

  void Send() { ui_.Click("FeedbackWindow", u8"按钮1"); }

  // Copies the driver's list of shown boxes so a whole sequence can be compared with == against
  // expected vectors.
  std::vector<Box> Boxes() const {
    std::vector<Box> out;
    for (const auto& b : ui_.messageBoxes())
      out.push_back({b.caption, b.content});
    return out;
  }

  UiDriver ui_;
};

// Control names of the problem box and the contact box.
const char8_t* const kProblem = u8"编辑框EX1";
const char8_t* const kContact = u8"编辑框EX3";

TEST_F(FeedbackWindowTest, OpensOnTopAtTheTopLeftCorner) {
  HttpTestServer board;
  Open(board.base());
  EXPECT_TRUE(ui_.IsShown("FeedbackWindow"));
  EXPECT_EQ(ui_.Geometry("FeedbackWindow"), QRect(0, 0, 367, 560));
  EXPECT_TRUE(ui_.desktop().IsTopmost(ui_.Handle("FeedbackWindow")));
  EXPECT_EQ(ui_.desktop().GetForegroundWindow(), ui_.Handle("FeedbackWindow"));
  EXPECT_EQ(Content(kContact), "请在这里输入您的联系方式");
  // The button lies above its frame picture and takes the click.
  kit::Control* button = ui_.Widget("FeedbackWindow", u8"按钮1");
  // Maps the point (20,20) inside the button to window coordinates. The control found there must
  // be the button itself, not the picture drawn under it.
  EXPECT_EQ(ui_.ControlAt("FeedbackWindow",
                          button->mapTo(ui_.WindowWidget("FeedbackWindow"), QPoint(20, 20))),
            button);
  UiDriver::KeepForReview(ui_.Screenshot("FeedbackWindow"), "feedback_window");
}

TEST_F(FeedbackWindowTest, EveryFocusEmptiesTheBox) {
  HttpTestServer board;
  Open(board.base());
  ui_.Focus("FeedbackWindow", kContact);
  EXPECT_EQ(Content(kContact), "");
  Fill(kContact, u8"QQ 10001");
  Fill(kProblem, u8"闪退");
  EXPECT_EQ(Content(kContact), "QQ 10001");
  EXPECT_EQ(Content(kProblem), "闪退");
  // Coming back to a box loses what was typed there.
  ui_.Focus("FeedbackWindow", kContact);
  EXPECT_EQ(Content(kContact), "");
  EXPECT_EQ(Content(kProblem), "闪退");
}

// The header list is compared whole and in order, so an extra, missing or reordered header fails.
// The GET must carry an empty body.
TEST_F(FeedbackWindowTest, SendsOneGetWithTheDefaultHeaders) {
  HttpTestServer board;
  Open(board.base());
  Fill(kContact, u8"QQ 10001");
  Fill(kProblem, u8"打开就闪退");
  Send();
  EXPECT_EQ(Boxes(), std::vector<Box>{kThanks});
  ASSERT_EQ(board.requests().size(), 1u);
  const ReceivedRequest r = board.requests()[0];
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.target, BoardTarget(u8"QQ 10001", u8"打开就闪退"));
  EXPECT_EQ(
      r.HeaderLines(),
      (std::vector<std::string>{
          "Host: " + board.authority(),
          "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)",
          "Accept: text/html, application/xhtml+xml, */*", "Accept-Encoding: gbk, GB2312",
          "Accept-Language: zh-cn", "Cache-Control: no-cache"}));
  EXPECT_EQ(r.body, "");

  // The boxes keep their texts: pressing again sends the same message.
  Send();
  ASSERT_EQ(board.requests().size(), 2u);
  // Equal targets mean the texts were not cleared or changed by the first send.
  EXPECT_EQ(board.requests()[1].target, r.target);
}

// The window opens without giving either box the focus, so a box the user
// never touches sends its prompt.
TEST_F(FeedbackWindowTest, UntouchedBoxesSendTheirPrompts) {
  HttpTestServer board;
  Open(board.base());
  EXPECT_EQ(Content(kProblem), "请在这里输入您所遇到的问题");
  EXPECT_EQ(Content(kContact), "请在这里输入您的联系方式");
  Send();
  EXPECT_EQ(Boxes(), std::vector<Box>{kThanks});
  ASSERT_EQ(board.requests().size(), 1u);
  EXPECT_EQ(board.requests()[0].target,
            BoardTarget(u8"请在这里输入您的联系方式", u8"请在这里输入您所遇到的问题"));
}

// All cases share one window and one board. Each case is measured only against what it adds: boxes
// from the count shown before it, and requests from the count sent before it.
TEST_F(FeedbackWindowTest, WarnsAboutEmptyBoxesAndTrimsAndEscapesWhatItSends) {
  struct Case {
    const char* name;
    const char8_t* contact;  // null: focused and left empty
    const char8_t* problem;
    std::vector<Box> boxes;
    const char8_t* sentContact;  // null: nothing sent
    const char8_t* sentProblem;
  };
  // A null text only focuses the box, which leaves it empty. Both boxes empty gives a warning and
  // no request. One empty box gives a warning and then still sends, with that field empty. Blanks,
  // including the trailing full-width space of the contact, are trimmed, and an all-blank problem
  // is sent empty without a warning.
  const Case cases[] = {
      {"both empty", nullptr, nullptr, {Warning(u8"请输入反馈内容和联系方式哦")}, nullptr, nullptr},
      {"problem empty",
       u8"QQ 10001",
       nullptr,
       {Warning(u8"您还没输入反馈内容哦！"), kThanks},
       u8"QQ 10001",
       u8""},
      {"contact empty",
       nullptr,
       u8"打开就闪退",
       {Warning(u8"您还没输入联系方式哦！"), kThanks},
       u8"",
       u8"打开就闪退"},
      {"blanks at both ends", u8"  张三 abc　", u8"   ", {kThanks}, u8"张三 abc", u8""},
      {"characters of the query",
       u8"a@b.c",
       u8"a&b=c#d+e%f?",
       {kThanks},
       u8"a@b.c",
       u8"a&b=c#d+e%f?"},
  };
  HttpTestServer board;
  Open(board.base());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t sent = board.requests().size();
    const std::size_t shown = ui_.messageBoxes().size();
    if (c.contact != nullptr) {
      Fill(kContact, c.contact);
    } else {
      ui_.Focus("FeedbackWindow", kContact);
    }
    if (c.problem != nullptr) {
      Fill(kProblem, c.problem);
    } else {
      ui_.Focus("FeedbackWindow", kProblem);
    }
    Send();
    const std::vector<Box> all = Boxes();
    // The boxes shown before this case are dropped. The cast gives the iterator offset a signed
    // type.
    EXPECT_EQ(std::vector<Box>(all.begin() + static_cast<long>(shown), all.end()), c.boxes);
    if (c.sentContact == nullptr) {
      EXPECT_EQ(board.requests().size(), sent);
    } else {
      ASSERT_EQ(board.requests().size(), sent + 1);
      EXPECT_EQ(board.requests().back().target, BoardTarget(c.sentContact, c.sentProblem));
    }
  }
}

// Four failing boards: a 500 reply, a server that closes without answering, a reply that is not
// HTTP, and a port that refuses connections. Every press must still add exactly one thanks box.
TEST_F(FeedbackWindowTest, ThanksTheUserWhateverTheBoardDoes) {
  HttpTestServer errorPage(HttpTestServer::Reply(
      HttpTestServer::Response(500, "Internal Server Error", {}, "<html>error</html>")));
  HttpTestServer hangsUp([](const ReceivedRequest&, Exchange& e) { e.Close(); });
  HttpTestServer garbage(HttpTestServer::Reply("garbage\r\n\r\n"));
  RefusingPort refusing;
  Open(errorPage.base());
  Fill(kContact, u8"QQ 10001");
  Fill(kProblem, u8"闪退");
  for (const std::string& board :
       {errorPage.base(), hangsUp.base(), garbage.base(), refusing.base()}) {
    SCOPED_TRACE(board);
    hooks::SetMessageBoardBase(board);
    const std::size_t shown = ui_.messageBoxes().size();
    Send();
    ASSERT_EQ(ui_.messageBoxes().size(), shown + 1);
    EXPECT_EQ(Boxes().back(), kThanks);
  }
  // Exactly one request reached each of these two boards, so a failed exchange is not retried.
  EXPECT_EQ(errorPage.requests().size(), 1u);
  EXPECT_EQ(hangsUp.requests().size(), 1u);
}

TEST_F(FeedbackWindowTest, ASecondPressWhileTheFirstWaitsSendsASecondMessage) {
  // The handler runs outside the test's thread, so the count is atomic. The value 99 stays only if
  // the queued second press never runs.
  std::atomic<int> received = 0;
  std::size_t boxesWhenPressedAgain = 99;
  HttpTestServer board([&](const ReceivedRequest&, Exchange& e) {
    if (++received == 1) {
      // The user presses again while the first request waits for its
      // answer; the click runs when the request lets window events pass.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [&] {
            boxesWhenPressedAgain = ui_.messageBoxes().size();
            Send();
          },
          Qt::QueuedConnection);
    }
    e.Send(HttpTestServer::Response(200, "OK", {}, "ok"));
  });
  Open(board.base());
  Fill(kContact, u8"QQ 10001");
  Fill(kProblem, u8"连点两次");
  Send();
  // 0 shows that the second press ran before the first send had shown its thanks box. Both thanks
  // boxes and two identical requests follow.
  EXPECT_EQ(boxesWhenPressedAgain, 0u);
  EXPECT_EQ(Boxes(), (std::vector<Box>{kThanks, kThanks}));
  ASSERT_EQ(board.requests().size(), 2u);
  EXPECT_EQ(board.requests()[0].target, BoardTarget(u8"QQ 10001", u8"连点两次"));
  EXPECT_EQ(board.requests()[1].target, board.requests()[0].target);
}

}  // namespace
}  // namespace tangxi::test

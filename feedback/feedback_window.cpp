// The feedback window: a contact and a problem text sent to the online
// message board with one GET. The sender never learns whether the message
// arrived; the window always thanks the user.
#include "feedback/feedback_window.h"

#include "feedback/code_page_936.h"
#include "feedback/handlers.h"
#include "feedback/http_request.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/text_ops.h"
#include "shell/placement.h"
#include "shell/window_ids.h"

namespace tangxi {
namespace {

const char kBoardPath[] = "/f_ht/ajcx/lyd.aspx";
const char kCaption[] = "反馈提示";
const char kNothingEntered[] = "请输入反馈内容和联系方式哦";
const char kNoProblem[] = "您还没输入反馈内容哦！";
const char kNoContact[] = "您还没输入联系方式哦！";
const char kThanks[] = "反馈成功！";

// "http://" and the board's host, unless a test points the messages elsewhere.
Text& BoardBase() {
  static Text base;
  return base;
}

ControlRef ProblemBox() {
  return FindControl(FeedbackWindow, "编辑框EX1");
}

ControlRef ContactBox() {
  return FindControl(FeedbackWindow, "编辑框EX3");
}

Text Content(ControlRef box) {
  return ReadControlProperty(box, prop::EditboxExContent).TextValue();
}

void AppendUtf8(Text* out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// A query value as the board's page reads it: UTF-8, every byte but the
// unreserved ones percent-encoded. Unescaped, a "&", "=" or "#" the user
// typed would end the value and change what the request says.
Text EscapeQueryValue(const Text& gbk) {
  const ByteSet wide = AnsiToWide(gbk, true);
  const int units = BytesLength(wide) / 2;
  Text utf8;
  for (int i = 0; i < units; ++i) {
    char32_t c = ReadBytesData<char16_t>(wide, 2 * i + 1);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
      const char32_t low = ReadBytesData<char16_t>(wide, 2 * i + 3);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (c >= 0xD800 && c <= 0xDFFF)
      c = 0xFFFD;
    AppendUtf8(&utf8, c);
  }
  static const char kHex[] = "0123456789ABCDEF";
  Text escaped;
  for (char ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                            (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' || b == '~';
    if (unreserved) {
      escaped.push_back(ch);
    } else {
      escaped.push_back('%');
      escaped.push_back(kHex[b >> 4]);
      escaped.push_back(kHex[b & 15]);
    }
  }
  return escaped;
}

void InitFeedbackWindow(const EventArgs&) {
  PlaceWindow(FeedbackWindow, 0, 0);
}

// Every focus empties the box, the first and each later one.
void ClearBoxOnFocus(const EventArgs& args) {
  WriteControlProperty(ControlRef{args.window, args.control}, prop::EditboxExContent, "");
}

void SendFeedback(const EventArgs&) {
  // Only the exact empty text counts as empty: blanks pass, and are trimmed
  // away below.
  if (Content(ProblemBox()).empty() && Content(ContactBox()).empty()) {
    ShowMessageBox(kNothingEntered, 0, kCaption);
    return;
  }
  if (Content(ProblemBox()).empty())
    ShowMessageBox(kNoProblem, 0, kCaption);
  if (Content(ContactBox()).empty())
    ShowMessageBox(kNoContact, 0, kCaption);
  const Text contact = TrimBothEnds(Content(ContactBox()));
  const Text problem = TrimBothEnds(Content(ProblemBox()));
  const Text base = BoardBase().empty() ? Text("http://") + kMessageBoardHost : BoardBase();
  const Text url = base + kBoardPath + "?cz=lytj&pdgk=1&pdgly=0&pdzd=0&tou=1&yzm=undefined&_dlmc=" +
                   EscapeQueryValue(kMessageBoardAccount) + "&sm=" + EscapeQueryValue(contact) +
                   "&nr=" + EscapeQueryValue(problem);
  // Whatever the board answers, or fails to, the user is thanked.
  HttpRequest(url);
  ShowMessageBox(kThanks);
}

}  // namespace

namespace hooks {
void SetMessageBoardBase(const Text& base) {
  BoardBase() = base;
}
}  // namespace hooks

void RegisterFeedbackHandlers() {
  RegisterHandler("FeedbackWindow", "InitFeedbackWindow", &InitFeedbackWindow);
  RegisterHandler("FeedbackWindow", "ClearBoxOnFocus", &ClearBoxOnFocus);
  RegisterHandler("FeedbackWindow", "SendFeedback", &SendFeedback);
}

}  // namespace tangxi

#include "shell/prompt_box.h"

#include "catalogue/picture_constants.h"
#include "platform/runtime/runtime.h"
#include "shell/handlers.h"
#include "shell/window_ids.h"

namespace tangxi {
namespace {

PromptBoxRequest g_request;
int g_result = kPromptConfirmed;

const char kDefaultTitle[] = "提示:";
const char kDefaultConfirm[] = "确定";
const char kDefaultCancel[] = "取消";
const char kDefaultContent[] =
    "请把提示的内容写在这里，例如：请访问 https://www.example.com 查看说明。";

// Content layout to the content label's alignment (3 x horizontal + vertical).
constexpr int kLayoutAlignment[] = {1, 4, 7, 0, 3, 6};

ControlRef Box(const char* name) {
  return FindControl(PromptBoxWindow, name);
}

Text OrDefault(const Text& text, const char* fallback) {
  return text.empty() ? Text(fallback) : text;
}

void InitPromptBox(const EventArgs&) {
  WriteControlProperty(Box("标签EX_窗口标题"), prop::LabelExCaption, g_request.title);
  WriteControlProperty(Box("标签EX_提示内容"), prop::LabelExCaption, g_request.content);
  WriteControlProperty(Box("按钮EX_取消"), prop::ButtonExCaption, g_request.cancelCaption);
  WriteControlProperty(Box("按钮EX_确认"), prop::ButtonExCaption, g_request.confirmCaption);

  const int layout = g_request.contentLayout;
  if (layout >= 0 && layout < static_cast<int>(std::size(kLayoutAlignment))) {
    WriteControlProperty(Box("标签EX_提示内容"), prop::LabelExAlignment, kLayoutAlignment[layout]);
  }

  switch (g_request.buttonStyle) {
    case 0:
      WriteControlProperty(Box("按钮EX_确认"), prop::ButtonExShown, 1);
      break;
    case 1:
      // The cancel button alone takes the confirm button's place at the right.
      WriteControlProperty(Box("按钮EX_取消"), prop::ButtonExShown, 1);
      WriteControlProperty(Box("按钮EX_取消"), prop::Left,
                           ReadControlProperty(Box("按钮EX_确认"), prop::Left));
      break;
    case 2:
      WriteControlProperty(Box("按钮EX_确认"), prop::ButtonExShown, 1);
      WriteControlProperty(Box("按钮EX_取消"), prop::ButtonExShown, 1);
      break;
    default:
      break;  // no button: only the cross closes the box
  }

  WriteControlProperty(Box("图片框EX_提示图标"), prop::PictureExPicture,
                       g_request.icon == ByteSet() ? DefaultPromptIcon() : g_request.icon);
}

void Answer(int result) {
  g_result = result;
  UnloadWindow(PromptBoxWindow);
}

void ConfirmPromptBox(const EventArgs&) {
  Answer(kPromptConfirmed);
}
void CancelPromptBox(const EventArgs&) {
  Answer(kPromptCancelled);
}
void ClosePromptBox(const EventArgs&) {
  Answer(kPromptClosed);
}

}  // namespace

int ShowPromptBox(const Text& title, const Text& content, int contentLayout,
                  const Text& confirmCaption, const Text& cancelCaption, int buttonStyle,
                  const ByteSet& icon) {
  g_request = PromptBoxRequest{OrDefault(title, kDefaultTitle),
                               OrDefault(content, kDefaultContent),
                               OrDefault(confirmCaption, kDefaultConfirm),
                               OrDefault(cancelCaption, kDefaultCancel),
                               buttonStyle,
                               contentLayout,
                               icon};
  LoadWindow(PromptBoxWindow, std::nullopt, /*modal=*/true);
  return g_result;
}

const PromptBoxRequest& CurrentPromptBoxRequest() {
  return g_request;
}

int LastPromptResult() {
  return g_result;
}

void FreePromptBoxRequest() {
  g_request = PromptBoxRequest();
}

void RegisterPromptBoxHandlers() {
  RegisterHandler("PromptBoxWindow", "InitPromptBox", &InitPromptBox);
  RegisterHandler("PromptBoxWindow", "ConfirmPromptBox", &ConfirmPromptBox);
  RegisterHandler("PromptBoxWindow", "CancelPromptBox", &CancelPromptBox);
  RegisterHandler("PromptBoxWindow", "ClosePromptBox", &ClosePromptBox);
}

}  // namespace tangxi

// The window data loader refuses every kind of faulty file with the window
// and the field at fault, and never crashes whatever a file holds.
#include <gtest/gtest.h>

#include "platform/runtime/runtime.h"
#include "platform/runtime/testing.h"
#include "platform/runtime/window_data.h"
#include "tests/platform/runtime/script.h"
#include "tests/support/ui_driver.h"

namespace tangxi::test {
namespace {

// This is the handler check given to the parser. Only "OnClick" counts as registered, for any
// window, so a handler named "Nobody" is refused.
bool OnlyOnClick(std::string_view, std::string_view handler) {
  return handler == "OnClick";
}

// A valid window with one button; each case below breaks one thing in it.
std::string Window(const std::string& windowExtra, const std::string& control,
                   const std::string& more = "") {
  // Builds a valid window. windowExtra is spliced in right after size and must start with a comma;
  // control and more go inside the controls array. With windowExtra ", \"topmost\": true", the
  // window reads as topmost.
  return R"({"name": "W", "id": "0x52000001", "unitId": "0x06000001", "size": [100, 50])" +
         windowExtra + R"(, "controls": [)" + control + more + "]}";
}

// A valid ButtonEx with a caption and one event 0 bound to OnClick, which OnlyOnClick accepts.
const std::string kButton =
    R"({"name": "按钮1", "kind": "ButtonEx", "id": "0x16000001", "rect": [1, 2, 30, 20],
        "caption": "确定", "events": [{"event": 0, "handler": "OnClick"}]})";

struct BrokenCase {
  const char* what;
  std::string json;
  // The path expected in the error's field, such as "controls[1].parent". It is empty for text
  // that fails before any field is read.
  const char* field;
};

TEST(WindowDataTest, AValidWindowReadsWithEveryField) {
  WindowDataError error;
  auto data =
      ParseWindowData("w.json", Window(R"(, "topmost": true)", kButton), OnlyOnClick, &error);
  ASSERT_TRUE(data) << error.field << ": " << error.message;
  // The id is given as a hex string and read as a number.
  EXPECT_EQ(data->id.value, 0x52000001u);
  EXPECT_TRUE(data->topmost);
  ASSERT_EQ(data->controls.size(), 1u);
  const ControlData& b = data->controls[0];
  EXPECT_EQ(b.kind, ControlKind::ButtonEx);
  // Names and captions are kept in GBK, so they are compared against Gbk-encoded text.
  EXPECT_EQ(b.name, Gbk(u8"按钮1"));
  EXPECT_EQ(b.caption, Gbk(u8"确定"));
  EXPECT_EQ(b.width, 30);
  ASSERT_EQ(b.events.size(), 1u);
  EXPECT_EQ(b.events[0].handler, "OnClick");
}

TEST(WindowDataTest, FaultyFilesAreRefusedNamingTheField) {
  // Used only by the duplicate name case, which swaps its name for the button's. The name is two
  // CJK characters, three UTF-8 bytes each, so skipping 6 bytes past the name's start cuts out
  // exactly the name.
  const std::string label2 =
      R"(, {"name": "标签", "kind": "LabelEx", "id": "0x16000002", "rect": [0, 0, 1, 1]})";
  // Duplicates are reported at the second control that has them, and the parent loop at the first
  // control. The wrong-form id is the same value written in decimal, which is refused because ids
  // must be hex strings. Each replace swaps out the 10 characters of "0x52000001".
  const std::vector<BrokenCase> cases = {
      {"not JSON", "{\"name\": ", ""},
      {"not an object", "[1, 2]", ""},
      {"missing size",
       R"({"name": "W", "id": "0x52000001", "unitId": "0x06000001", "controls": []})", "size"},
      {"window id of the wrong form",
       Window("", kButton).replace(Window("", kButton).find("0x52000001"), 10, "1375731713"), "id"},
      {"window id with the wrong top byte",
       Window("", kButton).replace(Window("", kButton).find("0x52000001"), 10, "0x53000001"), "id"},
      {"unknown window field", Window(R"(, "colour": "#000000")", kButton), "colour"},
      {"mistyped window field", Window(R"(, "topmost": 1)", kButton), "topmost"},
      {"unknown kind",
       Window("", R"({"name": "a", "kind": "Slider", "id": "0x16000001", "rect": [0,0,1,1]})"),
       "controls[0].kind"},
      {"missing control name",
       Window("", R"({"kind": "LabelEx", "id": "0x16000001", "rect": [0,0,1,1]})"),
       "controls[0].name"},
      {"missing rect", Window("", R"({"name": "a", "kind": "LabelEx", "id": "0x16000001"})"),
       "controls[0].rect"},
      {"rect of three numbers",
       Window("", R"({"name": "a", "kind": "LabelEx", "id": "0x16000001", "rect": [0,0,1]})"),
       "controls[0].rect"},
      {"negative size",
       Window("", R"({"name": "a", "kind": "LabelEx", "id": "0x16000001", "rect": [0,0,-1,1]})"),
       "controls[0].rect"},
      {"field the kind does not take",
       Window(
           "",
           R"({"name": "a", "kind": "LabelEx", "id": "0x16000001", "rect": [0,0,1,1], "picture": "x.png"})"),
       "controls[0].picture"},
      {"mistyped caption",
       Window(
           "",
           R"({"name": "a", "kind": "LabelEx", "id": "0x16000001", "rect": [0,0,1,1], "caption": 5})"),
       "controls[0].caption"},
      {"text GBK cannot hold",
       Window(
           "",
           R"({"name": "a", "kind": "LabelEx", "id": "0x16000001", "rect": [0,0,1,1], "caption": "😀"})"),
       "controls[0].caption"},
      {"bad colour",
       Window(
           "",
           R"({"name": "a", "kind": "LabelEx", "id": "0x16000001", "rect": [0,0,1,1], "colour": "red"})"),
       "controls[0].colour"},
      {"font without face",
       Window(
           "",
           R"({"name": "a", "kind": "LabelEx", "id": "0x16000001", "rect": [0,0,1,1], "font": {"size": 12}})"),
       "controls[0].font.face"},
      {"duplicate name",
       Window("", kButton,
              label2.substr(0, label2.find("标签")) + "按钮1" +
                  label2.substr(label2.find("标签") + 6)),
       "controls[1].name"},
      {"duplicate id",
       Window("", kButton,
              R"(, {"name": "b", "kind": "LabelEx", "id": "0x16000001", "rect": [0,0,1,1]})"),
       "controls[1].id"},
      {"missing parent",
       Window(
           "",
           R"({"name": "a", "kind": "LabelEx", "id": "0x16000001", "rect": [0,0,1,1], "parent": "框"})"),
       "controls[0].parent"},
      {"parent that holds nothing",
       Window(
           "", kButton,
           R"(, {"name": "b", "kind": "LabelEx", "id": "0x16000002", "rect": [0,0,1,1], "parent": "按钮1"})"),
       "controls[1].parent"},
      {"parents in a loop",
       Window(
           "",
           R"({"name": "a", "kind": "GroupBox", "id": "0x16000001", "rect": [0,0,1,1], "parent": "b"}, {"name": "b", "kind": "GroupBox", "id": "0x16000002", "rect": [0,0,1,1], "parent": "a"})"),
       "controls[0].parent"},
      {"picture not embedded",
       Window(
           "",
           R"({"name": "a", "kind": "PictureEx", "id": "0x16000001", "rect": [0,0,1,1], "picture": "pictures/none.png"})"),
       "controls[0].picture"},
      {"handler not registered",
       Window(
           "",
           R"({"name": "a", "kind": "ButtonEx", "id": "0x16000001", "rect": [0,0,1,1], "events": [{"event": 0, "handler": "Nobody"}]})"),
       "controls[0].events[0].handler"},
      {"event the kind does not raise",
       Window(
           "",
           R"({"name": "a", "kind": "LabelEx", "id": "0x16000001", "rect": [0,0,1,1], "events": [{"event": -7, "handler": "OnClick"}]})"),
       "controls[0].events[0].event"},
      {"window event other than created",
       Window(R"(, "events": [{"event": 3, "handler": "OnClick"}])", kButton), "events[0].event"},
  };
  // Every case must be refused, name the expected field, and give a non-empty message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WindowDataError error;
    EXPECT_FALSE(ParseWindowData("w.json", c.json, OnlyOnClick, &error));
    EXPECT_EQ(error.field, c.field) << error.message;
    EXPECT_FALSE(error.message.empty());
  }
}

// Faulty data added before Initialize makes the start-up load show an error box and exit with 255.
// The box content names the window and the field on two lines; here "topmost" holds a string where
// a boolean is expected.
TEST(WindowDataDeathTest, AFaultyFileAtStartShowsTheLoadErrorBoxAndEnds) {
  EXPECT_EXIT(
      {
        UiDriver ui;
        hooks::SetMessageBoxResponder([](const hooks::MessageBoxRequest& box) {
          std::fprintf(stderr, "[box %s] %s\n", box.caption.c_str(), box.content.c_str());
          return 1;
        });
        RegisterTestHandlers();
        hooks::AddWindowData("windows/broken.json", Window(R"(, "topmost": "yes")", kButton));
        ui.Initialize();
      },
      ::testing::ExitedWithCode(255), "\\[box 载入窗口模板数据段出错!\\] 窗口: W\n字段: topmost");
}

}  // namespace
}  // namespace tangxi::test

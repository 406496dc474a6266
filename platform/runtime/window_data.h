// The stored layout of a window: its own settings and its controls in stored
// order, as parsed and checked from one JSON file of resources/windows/.
// The file format is documented in resources/windows/README.md.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/types.h"

namespace tangxi {

enum class ControlKind {
  WindowEx,
  ButtonEx,
  LabelEx,
  PictureEx,
  ImagebuttonEx,
  EditboxEx,
  MinutesboxEx,
  PicBox,
  Label,
  GroupBox,
  EditBox,
  QTip,
};

std::string_view KindName(ControlKind kind);

// Colours are kept as the window data stores them, 0x00BBGGRR.
using Colour = std::uint32_t;
inline constexpr Colour Rgb(int r, int g, int b) {
  return static_cast<Colour>(r) | static_cast<Colour>(g) << 8 | static_cast<Colour>(b) << 16;
}

struct FontData {
  std::string face;  // UTF-8 face name as stored ("微软雅黑")
  int pixelSize = 12;
  bool bold = false;
  bool underline = false;
};

struct EventBinding {
  int event = 0;
  std::string handler;
};

// Everything a control may store. Which fields a kind accepts is the kind's
// table in window_data.cpp; fields a kind does not take keep their defaults.
struct ControlData {
  std::string name;  // GBK
  ControlKind kind = ControlKind::LabelEx;
  ControlId id;
  int parent = -1;  // index into WindowData::controls, or -1 for the window
  int left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  bool disabled = false;
  int tag = 0;
  std::vector<EventBinding> events;

  // Content.
  Text caption;         // GBK
  Text text;            // GBK, edit boxes
  std::string picture;  // embedded path ("pictures/shell/logo.png"), "" for none

  // Look.
  FontData font;
  Colour colour = 0x000000;
  int alignment = 0;  // LabelEx: 3 * horizontal + vertical
  bool wordWrap = false;
  int glowSize = 0;
  int glowAlpha = 0;
  Colour glowColour = 0x000000;
  std::string skin;        // UTF-8 skin name as stored, "" for the kind's default
  int transparency = 255;  // 0 to 255
  bool shown = true;       // ButtonEx.Shown
  bool mouseThrough = false;
  std::optional<Colour> hoverColour;  // LabelEx mouse-state colours
  std::optional<Colour> pressedColour;
  std::optional<Colour> backColour;
  std::string fit;  // picture fitting: "stretch", "zoom", "centre", "" for the kind's default

  // WindowEx: the kit's window settings.
  int borderType = 0;
  Text title;  // GBK
  FontData titleFont;
  Colour titleColour = 0xFFFFFF;
  std::string background;  // embedded path of a background picture
  bool minimizeButton = false;
  bool closeButton = false;
};

enum class BorderStyle { None, Fixed, Sizable };

struct WindowData {
  std::string name;  // "MainWindow"
  std::string file;  // the embedded path it was read from
  WindowId id;
  ControlId unitId;
  int width = 0, height = 0;
  int left = 0, top = 0;
  BorderStyle border = BorderStyle::None;
  Text caption;  // GBK
  bool topmost = false;
  bool centred = false;
  bool taskbar = true;
  bool minimizeBox = false;
  bool closeBox = false;
  bool visible = true;
  bool disabled = false;
  std::optional<Colour> backColour;
  std::string icon;  // embedded path, "" for none
  std::vector<EventBinding> events;
  std::vector<ControlData> controls;

  std::map<std::string, int, std::less<>> byName;  // GBK name -> index
  std::map<std::uint32_t, int> byId;               // ControlId -> index
};

// A fault in a window data file: which window (its name, or the file when
// the name cannot be read) and which field, in the terms of the file.
struct WindowDataError {
  std::string window;
  std::string field;
  std::string message;
};

// Checks a picture file's bytes: true when it is a PNG, JPEG or ICO whose
// header reads. Set by the window kit; the default accepts anything.
using PictureProbe = bool (*)(std::span<const std::uint8_t> bytes, std::string* why);
void SetPictureProbe(PictureProbe probe);

// Parses and checks one file. `handlerKnown` tells whether the program
// registered a handler name for this window.
using HandlerLookup = bool (*)(std::string_view window, std::string_view handler);
std::optional<WindowData> ParseWindowData(std::string_view file, std::string_view json,
                                          HandlerLookup handlerKnown, WindowDataError* error);

}  // namespace tangxi

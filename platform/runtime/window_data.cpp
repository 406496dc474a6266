/*
 * Parses one window's JSON layout into WindowData and rejects the whole file at the first fault.
 * ParseWindowData parses the text, then a Reader walks the top-level object. It reads each control
 * against its kind's row in the Kinds table, which lists the fields and event numbers the kind
 * accepts and whether it may hold other controls. Every reader step throws a Fault carrying the
 * field path in file terms, such as controls[3].rect[2], and ParseWindowData turns the first one
 * into a WindowDataError. Controls are read in stored order first; parent names are resolved and
 * checked for loops only after all names are known.
 */
#include "platform/runtime/window_data.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <set>
#include <variant>

#include "platform/runtime/resources.h"
#include "platform/win32/gbk.h"

namespace tangxi {
namespace {

using nlohmann::json;

// Null until SetPictureProbe is called; while it is null, Picture only checks that the embedded
// file exists and has bytes.
PictureProbe g_probe = nullptr;

// One row of the kind table: the JSON name matched against a control's kind field, whether
// controls may name it as parent, the event numbers its events list may bind, and the keys it
// accepts on top of kCommonKeys.
struct KindInfo {
  ControlKind kind;
  std::string_view name;
  bool container;
  std::vector<int> events;             // event numbers the kind raises
  std::vector<std::string_view> keys;  // fields beyond the common ones
};

// Built once on first use as a function-local static, so the rows and pointers handed out by
// FindKind and InfoOf stay valid for the program's life.
const std::vector<KindInfo>& Kinds() {
  static const std::vector<KindInfo> kinds = {
      {ControlKind::WindowEx,
       "WindowEx",
       false,
       {},
       {"border", "title", "titleFont", "titleColour", "skin", "background", "picture",
        "minimizeButton", "closeButton", "backColour"}},
      {ControlKind::ButtonEx,
       "ButtonEx",
       false,
       {event::Clicked, event::GotFocus},
       {"caption", "font", "colour", "skin", "transparency", "shown", "glow"}},
      {ControlKind::LabelEx,
       "LabelEx",
       false,
       {event::Feedback},
       {"caption", "font", "colour", "alignment", "wordWrap", "glow", "transparency",
        "mouseThrough", "hoverColour", "pressedColour", "backColour"}},
      {ControlKind::PictureEx,
       "PictureEx",
       false,
       {event::MovedOver},
       {"picture", "skin", "transparency", "fit"}},
      {ControlKind::ImagebuttonEx,
       "ImagebuttonEx",
       false,
       {event::Clicked, event::GotFocus},
       {"skin", "transparency", "picture"}},
      {ControlKind::EditboxEx,
       "EditboxEx",
       false,
       {event::GotFocus},
       {"text", "font", "colour", "skin", "transparency", "backColour"}},
      {ControlKind::MinutesboxEx,
       "MinutesboxEx",
       true,
       {},
       {"caption", "font", "colour", "skin", "transparency"}},
      {ControlKind::PicBox, "PicBox", false, {}, {"picture", "fit"}},
      {ControlKind::Label,
       "Label",
       false,
       {},
       {"caption", "font", "colour", "backColour", "wordWrap", "alignment"}},
      {ControlKind::GroupBox, "GroupBox", true, {}, {"caption", "font", "colour"}},
      {ControlKind::EditBox, "EditBox", false, {event::GotFocus}, {"text", "font", "colour"}},
      {ControlKind::QTip, "Q_tip", false, {}, {}},
  };
  return kinds;
}

// Linear search by JSON name; returns null for an unknown kind so Control can report it.
const KindInfo* FindKind(std::string_view name) {
  for (const auto& k : Kinds()) {
    if (k.name == name)
      return &k;
  }
  return nullptr;
}

// Maps a parsed kind back to its row; when no row matches it falls back to the first row.
const KindInfo& InfoOf(ControlKind kind) {
  for (const auto& k : Kinds()) {
    if (k.kind == kind)
      return k;
  }
  return Kinds().front();
}

// Keys every control may carry whatever its kind; Control accepts a key only if it is here or in
// the kind's own list.
constexpr std::array<std::string_view, 9> kCommonKeys = {
    "name", "kind", "id", "parent", "rect", "visible", "disabled", "tag", "events"};

// The only keys a window object may have; any other top-level key fails with its own name as the
// field.
constexpr std::array<std::string_view, 18> kWindowKeys = {
    "name",    "id",       "unitId",     "size",    "position",    "border",
    "caption", "topmost",  "centred",    "taskbar", "minimizeBox", "closeBox",
    "visible", "disabled", "backColour", "icon",    "events",      "controls"};

// Thrown inside the parser only; ParseWindowData turns it into an error.
struct Fault {
  // Path of the offending field in the file's terms, empty when the fault concerns the file as a
  // whole.
  std::string field;
  std::string message;
};

// Reads one window object. The static helpers each check one JSON value's type and form and throw
// a Fault naming the path they were given; only Events needs the instance, for the window name and
// the handler lookup.
class Reader {
 public:
  Reader(std::string_view window, HandlerLookup handlerKnown)
      : window_(window), handlerKnown_(handlerKnown) {}

  // The path is a prefix ending in a dot, or empty at top level, and the key is appended to it:
  // Need(c, "rect", "controls[2].") faults with field controls[2].rect.
  static const json& Need(const json& obj, std::string_view key, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end())
      throw Fault{path + key.data(), "missing"};
    return *it;
  }

  // Accepts only JSON integers, so 3.0 fails, then narrows to int after a range check: 4294967296
  // is a whole number but faults as out of range.
  static int Int(const json& v, const std::string& path) {
    if (!v.is_number_integer())
      throw Fault{path, "expected a whole number"};
    auto n = v.get<std::int64_t>();
    if (n < INT32_MIN || n > INT32_MAX)
      throw Fault{path, "number out of range"};
    return static_cast<int>(n);
  }

  static bool Bool(const json& v, const std::string& path) {
    if (!v.is_boolean())
      throw Fault{path, "expected true or false"};
    return v.get<bool>();
  }

  static std::string Utf8(const json& v, const std::string& path) {
    if (!v.is_string())
      throw Fault{path, "expected a string"};
    return v.get<std::string>();
  }

  // The JSON text is UTF-8 and is converted to GBK for storage; a character GBK cannot encode
  // fails the field instead of being replaced.
  static Text Gbk(const json& v, const std::string& path) {
    std::string out;
    if (!Utf8ToGbk(Utf8(v, path), &out))
      throw Fault{path, "text has a character GBK cannot hold"};
    return out;
  }

  // Needs exactly ten characters, 0x or 0X then eight hex digits that from_chars must consume to
  // the end, and then the top byte must equal topByte. With topByte 0x16, 0x16000001 passes,
  // 0x52000001 fails with wrong top byte, and 0x1600001 fails on length.
  static std::uint32_t Hex32(const json& v, const std::string& path, std::uint32_t topByte) {
    std::string s = Utf8(v, path);
    std::uint32_t n = 0;
    if (s.size() != 10 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X') ||
        std::from_chars(s.data() + 2, s.data() + s.size(), n, 16).ptr != s.data() + s.size()) {
      throw Fault{path, "expected a number written 0xXXXXXXXX"};
    }
    if ((n >> 24) != topByte)
      throw Fault{path, "wrong top byte"};
    return n;
  }

  // Reads #rrggbb and repacks it through Rgb into the stored 0x00BBGGRR order: #112233 parses to
  // 0x112233 and returns 0x00332211.
  static Colour ReadColour(const json& v, const std::string& path) {
    std::string s = Utf8(v, path);
    std::uint32_t rgb = 0;
    if (s.size() != 7 || s[0] != '#' ||
        std::from_chars(s.data() + 1, s.data() + 7, rgb, 16).ptr != s.data() + 7) {
      throw Fault{path, "expected a colour written #rrggbb"};
    }
    return Rgb(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
               static_cast<int>(rgb & 0xFF));
  }

  // Starts from FontData's defaults, so size, bold and underline may be left out, but face must be
  // given and non-empty, and size must lie in 1 to 400.
  static FontData Font(const json& v, const std::string& path) {
    if (!v.is_object())
      throw Fault{path, "expected an object"};
    FontData f;
    for (const auto& [key, value] : v.items()) {
      std::string p = path + "." + key;
      if (key == "face") {
        f.face = Utf8(value, p);
      } else if (key == "size") {
        f.pixelSize = Int(value, p);
        if (f.pixelSize <= 0 || f.pixelSize > 400)
          throw Fault{p, "pixel size out of range"};
      } else if (key == "bold") {
        f.bold = Bool(value, p);
      } else if (key == "underline") {
        f.underline = Bool(value, p);
      } else {
        throw Fault{p, "unknown field"};
      }
    }
    if (f.face.empty())
      throw Fault{path + ".face", "missing"};
    return f;
  }

  // Returns the name, not the bytes. The file must be an embedded one with bytes, and when a probe
  // is set, its reason text goes into the fault.
  static std::string Picture(const json& v, const std::string& path) {
    std::string file = Utf8(v, path);
    auto bytes = FindEmbeddedFile(file);
    if (bytes.empty())
      throw Fault{path, "no embedded picture " + file};
    std::string why;
    if (g_probe != nullptr && !g_probe(bytes, &why)) {
      throw Fault{path, "picture " + file + " does not decode: " + why};
    }
    return file;
  }

  // Each entry must be an object with exactly event and handler. The event must be in allowed, so
  // a kind with no events accepts only an empty list, and no event may be bound twice in one list.
  // The handler is checked against the window's registered names only when a lookup was given.
  std::vector<EventBinding> Events(const json& v, const std::string& path,
                                   const std::vector<int>& allowed) const {
    if (!v.is_array())
      throw Fault{path, "expected a list"};
    std::vector<EventBinding> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
      std::string p = path + "[" + std::to_string(i) + "]";
      const json& e = v[i];
      if (!e.is_object())
        throw Fault{p, "expected an object"};
      for (const auto& [key, value] : e.items()) {
        if (key != "event" && key != "handler")
          throw Fault{p + "." + key, "unknown field"};
      }
      EventBinding b;
      b.event = Int(Need(e, "event", p + "."), p + ".event");
      b.handler = Utf8(Need(e, "handler", p + "."), p + ".handler");
      if (std::find(allowed.begin(), allowed.end(), b.event) == allowed.end()) {
        throw Fault{p + ".event", "no event " + std::to_string(b.event) + " here"};
      }
      for (const auto& seen : out) {
        if (seen.event == b.event)
          throw Fault{p + ".event", "event bound twice"};
      }
      if (handlerKnown_ != nullptr && !handlerKnown_(window_, b.handler)) {
        throw Fault{p + ".handler", "handler " + b.handler + " is not registered"};
      }
      out.push_back(std::move(b));
    }
    return out;
  }

  // Checks the key set first, then the required name, id and rect, then dispatches the remaining
  // keys; keys already read, such as name and kind, fall through the chain untouched. The parent
  // name goes out through parentName because the parent may come later in the list; Window
  // resolves it.
  ControlData Control(const json& c, const std::string& path, std::string* parentName) const {
    if (!c.is_object())
      throw Fault{path, "expected an object"};
    ControlData d;
    const KindInfo* kind = FindKind(Utf8(Need(c, "kind", path + "."), path + ".kind"));
    if (kind == nullptr)
      throw Fault{path + ".kind", "unknown kind " + c["kind"].get<std::string>()};
    d.kind = kind->kind;
    // nlohmann::json keeps object keys sorted, so with several bad keys the fault names the
    // alphabetically first one.
    for (const auto& [key, value] : c.items()) {
      bool common = std::find(kCommonKeys.begin(), kCommonKeys.end(), key) != kCommonKeys.end();
      bool own = std::find(kind->keys.begin(), kind->keys.end(), key) != kind->keys.end();
      if (!common && !own)
        throw Fault{path + "." + key, "unknown field for " + std::string(kind->name)};
    }
    d.name = Gbk(Need(c, "name", path + "."), path + ".name");
    if (d.name.empty())
      throw Fault{path + ".name", "empty name"};
    // Control ids must carry 0x16 as their top byte.
    d.id = ControlId{Hex32(Need(c, "id", path + "."), path + ".id", 0x16)};
    const json& rect = Need(c, "rect", path + ".");
    if (!rect.is_array() || rect.size() != 4)
      throw Fault{path + ".rect", "expected [left, top, width, height]"};
    d.left = Int(rect[0], path + ".rect[0]");
    d.top = Int(rect[1], path + ".rect[1]");
    d.width = Int(rect[2], path + ".rect[2]");
    d.height = Int(rect[3], path + ".rect[3]");
    // Zero width or height is allowed and only negative sizes fail; left and top are not
    // range-checked.
    if (d.width < 0 || d.height < 0)
      throw Fault{path + ".rect", "negative size"};

    for (const auto& [key, v] : c.items()) {
      std::string p = path + "." + key;
      if (key == "parent")
        *parentName = Gbk(v, p);
      else if (key == "visible")
        d.visible = Bool(v, p);
      else if (key == "disabled")
        d.disabled = Bool(v, p);
      else if (key == "tag")
        d.tag = Int(v, p);
      else if (key == "events")
        d.events = Events(v, p, kind->events);
      else if (key == "caption")
        d.caption = Gbk(v, p);
      else if (key == "text")
        d.text = Gbk(v, p);
      else if (key == "picture")
        d.picture = Picture(v, p);
      else if (key == "font")
        d.font = Font(v, p);
      else if (key == "colour")
        d.colour = ReadColour(v, p);
      else if (key == "alignment")
        d.alignment = Int(v, p);
      else if (key == "wordWrap")
        d.wordWrap = Bool(v, p);
      else if (key == "glow")
        ReadGlow(v, p, &d);
      else if (key == "skin")
        d.skin = Utf8(v, p);
      else if (key == "transparency")
        d.transparency = Int(v, p);
      else if (key == "shown")
        d.shown = Bool(v, p);
      else if (key == "mouseThrough")
        d.mouseThrough = Bool(v, p);
      else if (key == "hoverColour")
        d.hoverColour = ReadColour(v, p);
      else if (key == "pressedColour")
        d.pressedColour = ReadColour(v, p);
      else if (key == "backColour")
        d.backColour = ReadColour(v, p);
      else if (key == "fit") {
        // An empty fit means the kind's default in ControlData, but the file cannot write it; only
        // the three names are accepted.
        d.fit = Utf8(v, p);
        if (d.fit != "stretch" && d.fit != "zoom" && d.fit != "centre") {
          throw Fault{p, "expected stretch, zoom or centre"};
        }
      } else if (key == "border")
        d.borderType = Int(v, p);
      else if (key == "title")
        d.title = Gbk(v, p);
      else if (key == "titleFont")
        d.titleFont = Font(v, p);
      else if (key == "titleColour")
        d.titleColour = ReadColour(v, p);
      else if (key == "background")
        d.background = Picture(v, p);
      else if (key == "minimizeButton")
        d.minimizeButton = Bool(v, p);
      else if (key == "closeButton")
        d.closeButton = Bool(v, p);
    }
    return d;
  }

  // Fills the glow fields directly on the control; keys left out keep their zero defaults.
  static void ReadGlow(const json& v, const std::string& path, ControlData* d) {
    if (!v.is_object())
      throw Fault{path, "expected an object"};
    for (const auto& [key, value] : v.items()) {
      std::string p = path + "." + key;
      if (key == "size")
        d->glowSize = Int(value, p);
      else if (key == "alpha")
        d->glowAlpha = Int(value, p);
      else if (key == "colour")
        d->glowColour = ReadColour(value, p);
      else
        throw Fault{p, "unknown field"};
    }
  }

  // Rejects unknown top-level keys, reads the required name, id, unitId and size, then the
  // optional settings, and last the controls, which are indexed by name and id and then linked to
  // their parents.
  WindowData Window(const json& w) {
    if (!w.is_object())
      throw Fault{"", "the file does not hold a JSON object"};
    for (const auto& [key, value] : w.items()) {
      if (std::find(kWindowKeys.begin(), kWindowKeys.end(), key) == kWindowKeys.end()) {
        throw Fault{key, "unknown field"};
      }
    }
    WindowData d;
    d.name = Utf8(Need(w, "name", ""), "name");
    // Window ids need top byte 0x52 and the unit id 0x06.
    d.id = WindowId{Hex32(Need(w, "id", ""), "id", 0x52)};
    d.unitId = ControlId{Hex32(Need(w, "unitId", ""), "unitId", 0x06)};
    const json& size = Need(w, "size", "");
    if (!size.is_array() || size.size() != 2)
      throw Fault{"size", "expected [width, height]"};
    d.width = Int(size[0], "size[0]");
    d.height = Int(size[1], "size[1]");
    // Unlike a control's rect, a window's size must be strictly positive.
    if (d.width <= 0 || d.height <= 0)
      throw Fault{"size", "size must be positive"};
    for (const auto& [key, v] : w.items()) {
      if (key == "position") {
        if (!v.is_array() || v.size() != 2)
          throw Fault{key, "expected [left, top]"};
        d.left = Int(v[0], "position[0]");
        d.top = Int(v[1], "position[1]");
      } else if (key == "border") {
        std::string b = Utf8(v, key);
        if (b == "none")
          d.border = BorderStyle::None;
        else if (b == "fixed")
          d.border = BorderStyle::Fixed;
        else if (b == "sizable")
          d.border = BorderStyle::Sizable;
        else
          throw Fault{key, "expected none, fixed or sizable"};
      } else if (key == "caption")
        d.caption = Gbk(v, key);
      else if (key == "topmost")
        d.topmost = Bool(v, key);
      else if (key == "centred")
        d.centred = Bool(v, key);
      else if (key == "taskbar")
        d.taskbar = Bool(v, key);
      else if (key == "minimizeBox")
        d.minimizeBox = Bool(v, key);
      else if (key == "closeBox")
        d.closeBox = Bool(v, key);
      else if (key == "visible")
        d.visible = Bool(v, key);
      else if (key == "disabled")
        d.disabled = Bool(v, key);
      else if (key == "backColour")
        d.backColour = ReadColour(v, key);
      else if (key == "icon")
        d.icon = Picture(v, key);
      else if (key == "events")
        d.events = Events(v, key, {event::Created});
    }

    // The controls list is required even when the window has none.
    const json& controls = Need(w, "controls", "");
    if (!controls.is_array())
      throw Fault{"controls", "expected a list"};
    std::vector<std::string> parents;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      std::string path = "controls[" + std::to_string(i) + "]";
      std::string parent;
      ControlData c = Control(controls[i], path, &parent);
      // Names and ids must each be unique across the window, since byName and byId map each one to
      // a single index.
      if (d.byName.count(c.name) != 0)
        throw Fault{path + ".name", "duplicate name"};
      if (d.byId.count(c.id.value) != 0)
        throw Fault{path + ".id", "duplicate id"};
      // The stored index equals i because every control read is appended to controls in the same
      // step.
      d.byName[c.name] = static_cast<int>(i);
      d.byId[c.id.value] = static_cast<int>(i);
      parents.push_back(std::move(parent));
      d.controls.push_back(std::move(c));
    }
    // Second pass: every name is known now, so a parent may appear before or after its child. Only
    // kinds marked container in the table, MinutesboxEx and GroupBox, may be named.
    for (std::size_t i = 0; i < parents.size(); ++i) {
      if (parents[i].empty())
        continue;
      std::string path = "controls[" + std::to_string(i) + "].parent";
      auto it = d.byName.find(parents[i]);
      if (it == d.byName.end())
        throw Fault{path, "no control of that name"};
      if (!InfoOf(d.controls[static_cast<std::size_t>(it->second)].kind).container) {
        throw Fault{path, "the parent cannot hold controls"};
      }
      d.controls[i].parent = it->second;
    }
    // A parent chain must end at the window.
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
      int p = d.controls[i].parent;
      // Walks up the chain to the window's -1; a chain longer than the number of controls must
      // revisit one. With two controls naming each other, the walk from control 0 goes 1, 0, 1, 0
      // and faults when steps reaches 3. A container naming itself is caught the same way.
      for (std::size_t steps = 0; p >= 0; ++steps) {
        if (steps > d.controls.size()) {
          throw Fault{"controls[" + std::to_string(i) + "].parent", "parents form a loop"};
        }
        p = d.controls[static_cast<std::size_t>(p)].parent;
      }
    }
    return d;
  }

 private:
  std::string window_;
  HandlerLookup handlerKnown_;
};

}  // namespace

// Uses InfoOf's fallback, so a name is returned for any kind value.
std::string_view KindName(ControlKind kind) {
  return InfoOf(kind).name;
}

// Passing null turns the decode check off again.
void SetPictureProbe(PictureProbe probe) {
  g_probe = probe;
}

// Parsed without exceptions, so malformed text becomes an error naming the file, since no window
// name can be read.
std::optional<WindowData> ParseWindowData(std::string_view file, std::string_view text,
                                          HandlerLookup handlerKnown, WindowDataError* error) {
  json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    *error = {std::string(file), "", "not valid JSON"};
    return std::nullopt;
  }
  std::string window(file);
  // The window name is taken before the checked read so that handler lookups and errors use it
  // even when the rest of the file is faulty; otherwise the file name is used.
  if (doc.is_object() && doc.contains("name") && doc["name"].is_string()) {
    window = doc["name"].get<std::string>();
  }
  // A json library exception thrown during the read is reported with an empty field.
  try {
    Reader reader(window, handlerKnown);
    WindowData data = reader.Window(doc);
    // file is set only on success, after Window has returned.
    data.file = std::string(file);
    return data;
  } catch (const Fault& fault) {
    *error = {window, fault.field, fault.message};
  } catch (const json::exception& e) {
    *error = {window, "", e.what()};
  }
  return std::nullopt;
}

}  // namespace tangxi

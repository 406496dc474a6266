// Value types shared by the run time and the program: texts, byte sets,
// window and control numbers, property values. ASCII only, so that sources
// compiled with either execution character set can include it.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tangxi {

// A text is a string of GBK bytes; lengths and positions count bytes, a
// double-byte character counting two. The empty text is "".
using Text = std::string;

// An immutable run of bytes. Copies share the bytes, so handing a picture to
// many boxes costs nothing; built-in constants borrow their bytes from the
// executable and are never copied or freed.
class ByteSet {
 public:
  ByteSet() = default;
  explicit ByteSet(std::vector<std::uint8_t> bytes);
  explicit ByteSet(std::span<const std::uint8_t> bytes);
  ByteSet(const void* data, std::size_t size);

  // Wraps bytes that live as long as the program (embedded data); no copy.
  static ByteSet Borrow(std::span<const std::uint8_t> bytes);

  const std::uint8_t* data() const { return view_.data(); }
  std::size_t size() const { return view_.size(); }
  bool empty() const { return view_.empty(); }
  std::span<const std::uint8_t> bytes() const { return view_; }
  std::string_view chars() const {
    return {reinterpret_cast<const char*>(view_.data()), view_.size()};
  }
  std::uint8_t operator[](std::size_t i) const { return view_[i]; }

  // Equal by length, then by bytes.
  friend bool operator==(const ByteSet& a, const ByteSet& b);

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> owned_;
  std::span<const std::uint8_t> view_;
};

// The 32-bit number of a window (top byte 0x52).
struct WindowId {
  std::uint32_t value = 0;
  friend constexpr auto operator<=>(WindowId, WindowId) = default;
};

// The 32-bit number of a control within its window (top byte 0x16), or of the
// window's own unit (top byte 0x06).
struct ControlId {
  std::uint32_t value = 0;
  friend constexpr auto operator<=>(ControlId, ControlId) = default;
};

// Names the target of every window operation and property access.
struct ControlRef {
  WindowId window;
  ControlId control;
  friend constexpr bool operator==(const ControlRef&, const ControlRef&) = default;
};

// Property numbers. 0 to 7 exist on every window and control; from 8 up they
// depend on the control's kind, and several kinds reuse a number.
namespace prop {
inline constexpr int Left = 0;
inline constexpr int Top = 1;
inline constexpr int Width = 2;
inline constexpr int Height = 3;
inline constexpr int Tag = 4;
inline constexpr int Visible = 5;
inline constexpr int Disabled = 6;
inline constexpr int MousePointer = 7;
inline constexpr int ButtonExCaption = 8;
inline constexpr int ButtonExShown = 12;
inline constexpr int LabelExCaption = 8;
inline constexpr int LabelExAlignment = 9;
inline constexpr int PictureExPicture = 12;
inline constexpr int EditboxExContent = 8;
inline constexpr int EditBoxContent = 8;
inline constexpr int LastStandard = 7;
}  // namespace prop

// Event numbers.
namespace event {
inline constexpr int Created = 0;
inline constexpr int Clicked = 0;
inline constexpr int MovedOver = 0;
inline constexpr int Feedback = 0;
inline constexpr int GotFocus = -7;
}  // namespace event

// A property's value: a number, a text or a byte set.
class Value {
 public:
  Value() = default;
  Value(std::int32_t v) : v_(v) {}        // NOLINT(google-explicit-constructor)
  Value(bool v) : v_(std::int32_t{v}) {}  // NOLINT(google-explicit-constructor)
  Value(Text v) : v_(std::move(v)) {}     // NOLINT(google-explicit-constructor)
  Value(const char* v) : v_(Text(v)) {}   // NOLINT(google-explicit-constructor)
  Value(ByteSet v) : v_(std::move(v)) {}  // NOLINT(google-explicit-constructor)

  bool IsInt() const { return std::holds_alternative<std::int32_t>(v_); }
  bool IsText() const { return std::holds_alternative<Text>(v_); }
  bool IsBytes() const { return std::holds_alternative<ByteSet>(v_); }

  // The value as its type; a value of another type gives 0, "" or the empty
  // byte set.
  std::int32_t Int() const;
  const Text& TextValue() const;
  const ByteSet& Bytes() const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::int32_t, Text, ByteSet> v_{std::int32_t{0}};
};

}  // namespace tangxi

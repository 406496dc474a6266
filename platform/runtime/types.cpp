/*
 * Builds ByteSets and reads Values. An owning ByteSet keeps its bytes in a shared vector that
 * every copy shares, with view_ pointing into it; a borrowed one has only the view and no owner.
 */
#include "platform/runtime/types.h"

#include <algorithm>
#include <cstring>

namespace tangxi {

// owned_ is declared before view_, so it is set first and *owned_ is valid when the view is made.
ByteSet::ByteSet(std::vector<std::uint8_t> bytes)
    : owned_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))), view_(*owned_) {}

ByteSet::ByteSet(std::span<const std::uint8_t> bytes)
    : ByteSet(std::vector<std::uint8_t>(bytes.begin(), bytes.end())) {}

ByteSet::ByteSet(const void* data, std::size_t size)
    : ByteSet(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data), size)) {}

ByteSet ByteSet::Borrow(std::span<const std::uint8_t> bytes) {
  ByteSet b;
  b.view_ = bytes;
  return b;
}

bool operator==(const ByteSet& a, const ByteSet& b) {
  return a.size() == b.size() && (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

std::int32_t Value::Int() const {
  const auto* v = std::get_if<std::int32_t>(&v_);
  return v ? *v : 0;
}

// A static empty text lets a value of another type still return a reference.
const Text& Value::TextValue() const {
  static const Text kEmpty;
  const auto* v = std::get_if<Text>(&v_);
  return v ? *v : kEmpty;
}

const ByteSet& Value::Bytes() const {
  static const ByteSet kEmpty;
  const auto* v = std::get_if<ByteSet>(&v_);
  return v ? *v : kEmpty;
}

}  // namespace tangxi

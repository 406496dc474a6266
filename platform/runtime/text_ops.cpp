/*
 * Implements the run time's text and byte-set functions over GBK byte strings. The helpers step
 * through a text with CharLength, so every search, split, trim and fold lands only on character
 * starts. The public functions turn the program's 1-based, possibly out-of-range positions into
 * 0-based offsets with Clamp, and return 1-based positions or -1.
 */
#include "platform/runtime/text_ops.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "platform/win32/gbk.h"

namespace tangxi {
namespace {

using Byte = unsigned char;

// Reads through unsigned char so that tests such as >= 0x80 work where plain char is signed.
Byte At(const Text& text, std::size_t i) {
  return static_cast<Byte>(text[i]);
}

// Bytes in the character that starts at i: two for a lead byte that has a
// byte after it, else one.
std::size_t CharLength(const Text& text, std::size_t i) {
  return At(text, i) >= 0x80 && i + 1 < text.size() ? 2 : 1;
}

bool IsAsciiUpper(Byte c) {
  return c >= 'A' && c <= 'Z';
}
bool IsAsciiLower(Byte c) {
  return c >= 'a' && c <= 'z';
}
Byte FoldLower(Byte c) {
  return IsAsciiUpper(c) ? static_cast<Byte>(c + 32) : c;
}

// Whether `sought` occurs at byte i of `text`, i being a character start.
// Folding applies to the sought text's one-byte characters only: a trail byte
// is part of a double-byte character and must match exactly.
bool MatchesAt(const Text& text, std::size_t i, const Text& sought, bool ignoreCase) {
  if (!ignoreCase)
    return text.compare(i, sought.size(), sought) == 0;
  std::size_t k = 0;
  while (k < sought.size()) {
    Byte s = At(sought, k);
    // A double-byte character of the sought text is compared byte for byte, so a trail byte in the
    // ASCII letter range is never folded.
    if (s >= 0x80) {
      std::size_t len = CharLength(sought, k);
      if (text.compare(i + k, len, sought, k, len) != 0)
        return false;
      k += len;
    } else {
      if (FoldLower(At(text, i + k)) != FoldLower(s))
        return false;
      ++k;
    }
  }
  return true;
}

// Negative values are caught before the cast, which would wrap them to huge sizes. Example:
// Clamp(-5, 1, 11) gives 1, Clamp(20, 1, 11) gives 11.
std::size_t Clamp(int value, std::size_t low, std::size_t high) {
  if (value < 0 || static_cast<std::size_t>(value) < low)
    return low;
  return std::min(static_cast<std::size_t>(value), high);
}

// 0-based index of the first match at a character start >= from, or npos.
std::size_t FindFrom(const Text& text, const Text& sought, std::size_t from, bool ignoreCase) {
  if (sought.size() > text.size())
    return Text::npos;
  std::size_t last = text.size() - sought.size();
  // Starts before from are walked, not jumped over, because only stepping by CharLength from 0
  // keeps i on character starts.
  for (std::size_t i = 0; i <= last; i += CharLength(text, i)) {
    if (i >= from && MatchesAt(text, i, sought, ignoreCase))
      return i;
  }
  return Text::npos;
}

Text FoldCase(const Text& text, bool upper) {
  Text out = text;
  // Only one-byte characters are folded; a double-byte character is skipped whole, so its trail
  // byte keeps its value.
  for (std::size_t i = 0; i < out.size();) {
    std::size_t len = CharLength(out, i);
    if (len == 1) {
      Byte c = At(out, i);
      if (upper && IsAsciiLower(c))
        out[i] = static_cast<char>(c - 32);
      if (!upper && IsAsciiUpper(c))
        out[i] = static_cast<char>(c + 32);
    }
    i += len;
  }
  return out;
}

bool IsBlankAt(const Text& text, std::size_t i, std::size_t len) {
  return (len == 1 && text[i] == ' ') ||
         (len == 2 && At(text, i) == 0xA1 && At(text, i + 1) == 0xA1);
}

}  // namespace

int TextLength(const Text& text) {
  // A text longer than INT_MAX bytes reports INT_MAX instead of a negative count.
  return static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
}

Text TextLeft(const Text& text, int count) {
  if (count <= 0)
    return Text();
  return text.substr(0, static_cast<std::size_t>(count));
}

Text TextRight(const Text& text, int count) {
  if (count <= 0)
    return Text();
  std::size_t n = std::min(static_cast<std::size_t>(count), text.size());
  return text.substr(text.size() - n);
}

Text TextMiddle(const Text& text, int start, int count) {
  if (count <= 0)
    return Text();
  // Example: for "abcdef", start 2 and count 3 give from 1 and "bcd"; a start past the end clamps
  // to the length, where substr gives "".
  std::size_t from = Clamp(start, 1, text.size() + 1) - 1;
  return text.substr(from, static_cast<std::size_t>(count));
}

int FindSubtext(const Text& text, const Text& sought, int start, bool ignoreCase) {
  // Example: FindSubtext("abcabc", "bc", 3) has from 2, FindFrom finds offset 4, and the result is
  // position 5.
  std::size_t from = Clamp(start, 1, text.size() + 1) - 1;
  if (from >= text.size())
    return -1;
  if (sought.empty())
    return 1;
  std::size_t i = FindFrom(text, sought, from, ignoreCase);
  return i == Text::npos ? -1 : static_cast<int>(i + 1);
}

int FindSubtextReverse(const Text& text, const Text& sought, int within, bool ignoreCase) {
  if (within <= 0 || text.empty())
    return -1;
  std::size_t end = std::min(static_cast<std::size_t>(within), text.size());
  if (sought.empty())
    return 1;
  if (sought.size() > end)
    return -1;
  std::size_t found = Text::npos;
  // The scan runs forward and keeps the latest match, because character starts are only known from
  // the front. Example: "abcabc", "bc", within 4 gives end 4; only i = 1 fits and matches, so the
  // result is 2.
  for (std::size_t i = 0; i + sought.size() <= end; i += CharLength(text, i)) {
    if (MatchesAt(text, i, sought, ignoreCase))
      found = i;
  }
  return found == Text::npos ? -1 : static_cast<int>(found + 1);
}

Text ReplaceSubtext(const Text& text, const Text& sought, const Text& replacement, int start,
                    int count, bool ignoreCase) {
  if (sought.empty())
    return text;
  std::size_t from = Clamp(start, 1, text.size() + 1) - 1;
  // A left of -1 means no limit; it is decremented only while positive, so it never reaches 0.
  int left = count < 1 ? -1 : count;
  Text out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // Example: ReplaceSubtext("aXaXa", "X", "-", 1, 1) replaces at offset 1, left drops to 0, and
    // the result is "a-aXa".
    if (left != 0 && i >= from && i + sought.size() <= text.size() &&
        MatchesAt(text, i, sought, ignoreCase)) {
      out += replacement;
      i += sought.size();
      if (left > 0)
        --left;
      continue;
    }
    std::size_t len = CharLength(text, i);
    out.append(text, i, len);
    i += len;
  }
  return out;
}

TextArray SplitText(const Text& text, const Text& delimiter, int maxItems) {
  TextArray items;
  if (text.empty())
    return items;
  if (delimiter.empty()) {
    items.push_back(text);
    return items;
  }
  std::size_t itemStart = 0;
  std::size_t i = 0;
  // Example: "a,,b," with "," pushes "a", then "" for the empty item, then "b"; the final
  // delimiter leaves itemStart at the end, so no empty last item is added.
  while (i < text.size()) {
    if (i + delimiter.size() <= text.size() && MatchesAt(text, i, delimiter, false)) {
      items.push_back(text.substr(itemStart, i - itemStart));
      i += delimiter.size();
      itemStart = i;
    } else {
      i += CharLength(text, i);
    }
  }
  if (itemStart < text.size())
    items.push_back(text.substr(itemStart));
  // The limit is applied after the full split, so the last kept item ends at its delimiter instead
  // of taking the rest.
  if (maxItems > 0 && items.size() > static_cast<std::size_t>(maxItems))
    items.resize(static_cast<std::size_t>(maxItems));
  return items;
}

Text TrimBothEnds(const Text& text) {
  // begin starts past end; an all-blank or empty text never moves them, so the result is "".
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = CharLength(text, i);
    if (!IsBlankAt(text, i, len)) {
      begin = std::min(begin, i);
      end = i + len;
    }
    i += len;
  }
  return begin < end ? text.substr(begin, end - begin) : Text();
}

Text ToLowerCase(const Text& text) {
  return FoldCase(text, false);
}
Text ToUpperCase(const Text& text) {
  return FoldCase(text, true);
}

Text ToFullWidth(const Text& text) {
  Text out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = CharLength(text, i);
    Byte c = At(text, i);
    // Example: 'A' (0x41) becomes 0xA3 0xC1.
    if (len == 1 && c == ' ') {
      out += "\xA1\xA1";
    } else if (len == 1 && c > ' ' && c < 0x7F) {
      out += '\xA3';
      out += static_cast<char>(0x80 + c);
    } else {
      out.append(text, i, len);
    }
    i += len;
  }
  return out;
}

int CharCode(const Text& text, int position) {
  if (position < 1 || static_cast<std::size_t>(position) > text.size())
    return 0;
  // A position inside a double-byte character gives its lead or trail byte alone.
  return At(text, static_cast<std::size_t>(position - 1));
}

Text CharFromCode(int code) {
  // Only the low byte counts: 0x141 gives "A", and 256 gives 0 and so "".
  char c = static_cast<char>(code & 0xFF);
  return c == 0 ? Text() : Text(1, c);
}

int CompareTwoTexts(const Text& a, const Text& b, bool ignoreCase) {
  // Unsigned byte order, as the run time compares texts.
  int r = ignoreCase ? ToLowerCase(a).compare(ToLowerCase(b)) : a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

Text ToText(int value) {
  return std::to_string(value);
}
Text ToText(std::int64_t value) {
  return std::to_string(value);
}

Text ToText(double value) {
  char buffer[32];
  // to_chars without a format gives the shortest text that reads back as the same double.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Text(buffer, result.ptr);
}

Text ToText(const ByteSet& bytes) {
  std::string_view chars = bytes.chars();
  return Text(chars.substr(0, chars.find('\0')));
}

ByteSet ToBytes(const Text& text) {
  return ByteSet(text.data(), text.size());
}

ByteSet ToBytes(std::int32_t value) {
  auto u = static_cast<std::uint32_t>(value);
  std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                       static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
  return ByteSet(b, sizeof b);
}

int BytesLength(const ByteSet& bytes) {
  return static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
}

ByteSet BytesLeft(const ByteSet& bytes, int count) {
  if (count <= 0)
    return ByteSet();
  // first requires a count within the size, hence the min.
  return ByteSet(bytes.bytes().first(std::min(static_cast<std::size_t>(count), bytes.size())));
}

ByteSet BytesMiddle(const ByteSet& bytes, int start, int count) {
  if (count <= 0)
    return ByteSet();
  std::size_t from = Clamp(start, 1, bytes.size() + 1) - 1;
  std::size_t n = std::min(static_cast<std::size_t>(count), bytes.size() - from);
  return ByteSet(bytes.bytes().subspan(from, n));
}

ByteSet BlankBytes(int count) {
  if (count <= 0)
    return ByteSet();
  return ByteSet(std::vector<std::uint8_t>(static_cast<std::size_t>(count), 0));
}

ByteSet PointerToBytes(const void* address, int count) {
  if (address == nullptr || count <= 0)
    return ByteSet();
  return ByteSet(address, static_cast<std::size_t>(count));
}

Text GetExecutableName() {
  // readlink writes no terminator and fills the whole buffer when the path may be longer, so a
  // full buffer is doubled and read again.
  std::string path(256, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0)
      return Text();
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      break;
    }
    path.resize(path.size() * 2);
  }
  // File names on Linux are UTF-8 by convention; the program sees GBK.
  return Utf8ToGbkLossy(path.substr(path.rfind('/') + 1));
}

}  // namespace tangxi

// The run time's text and byte-set operations. Texts are GBK bytes: lengths
// and positions count bytes and positions start at 1. A byte of 0x80 or more
// starts a two-byte character, and every search matches only where a
// character starts, so a sought text never matches across the second byte of
// a double-byte character. Case folding touches ASCII letters only.
// ASCII only: the program's GBK-compiled sources include it.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/runtime/types.h"

namespace tangxi {

// A one-dimensional array of texts, as SplitText returns it. The program
// numbers its items from 1; the vector holds item 1 at index 0.
using TextArray = std::vector<Text>;

// Stands for "up to the end of the text" where a search's range is optional.
inline constexpr int kWholeText = INT_MAX;

int TextLength(const Text& text);

// The first / last `count` bytes; a count of 0 or less gives "", one beyond
// the length the whole text.
Text TextLeft(const Text& text, int count);
Text TextRight(const Text& text, int count);

// `count` bytes from position `start` (1-based; below 1 counts as 1).
Text TextMiddle(const Text& text, int start, int count);

// The position of the first occurrence of `sought` that starts at or after
// `start` (below 1 counts as 1), or -1. An empty sought text is found at
// position 1 whenever the searched range is not empty.
int FindSubtext(const Text& text, const Text& sought, int start = 1, bool ignoreCase = false);

// The position of the last occurrence of `sought` that lies wholly inside
// bytes 1..within, or -1 (always -1 when within is 0 or less).
int FindSubtextReverse(const Text& text, const Text& sought, int within = kWholeText,
                       bool ignoreCase = false);

// Replaces up to `count` occurrences (all when count is below 1) of `sought`,
// found from `start` on, by `replacement`. An empty sought text replaces
// nothing.
Text ReplaceSubtext(const Text& text, const Text& sought, const Text& replacement = Text(),
                    int start = 1, int count = 0, bool ignoreCase = false);

// Cuts the text at every occurrence of the delimiter. An empty item between
// two delimiters, or before a leading one, stays; a trailing delimiter gives
// no empty last item; the empty text gives no items. An empty delimiter
// gives the whole text as the one item. `maxItems` above 0 keeps only that
// many items.
TextArray SplitText(const Text& text, const Text& delimiter = ",", int maxItems = 0);

// Removes half-width blanks and GBK full-width blanks (0xA1 0xA1) at both
// ends.
Text TrimBothEnds(const Text& text);

// Fold ASCII letters; double-byte characters stay as they are.
Text ToLowerCase(const Text& text);
Text ToUpperCase(const Text& text);

// Printable ASCII characters become their GBK full-width forms (0xA3,
// 0x80 + code), the blank becomes 0xA1 0xA1; everything else stays.
Text ToFullWidth(const Text& text);

// The byte at `position` (1-based) as 0 to 255; 0 outside the text.
int CharCode(const Text& text, int position = 1);

// The one-byte text of `code` (its low byte); "" for 0, which no text holds.
Text CharFromCode(int code);

// Compares byte by byte (unsigned): below 0, 0 or above 0.
int CompareTwoTexts(const Text& a, const Text& b, bool ignoreCase = false);

// Decimal text of a number; a fractional number in its shortest exact form.
Text ToText(int value);
Text ToText(std::int64_t value);
Text ToText(double value);
// The bytes up to the first zero byte, as a text.
Text ToText(const ByteSet& bytes);

// The text's bytes without a terminator; an integer's four bytes, least
// significant first.
ByteSet ToBytes(const Text& text);
ByteSet ToBytes(std::int32_t value);

int BytesLength(const ByteSet& bytes);
ByteSet BytesLeft(const ByteSet& bytes, int count);
ByteSet BytesMiddle(const ByteSet& bytes, int start, int count);

// `count` zero bytes (none for a count of 0 or less).
ByteSet BlankBytes(int count);

// A copy of `count` bytes at `address`; empty for a null address or a count
// of 0 or less.
ByteSet PointerToBytes(const void* address, int count);

// Reads a value of type T stored at `position` (1-based) of the byte set;
// T{} when the byte set does not hold all of its bytes there.
template <typename T>
T ReadBytesData(const ByteSet& bytes, int position = 1) {
  static_assert(std::is_arithmetic_v<T>, "ReadBytesData reads numbers; use ToText for texts");
  T value{};
  if (position < 1 || static_cast<std::size_t>(position - 1) + sizeof(T) > bytes.size())
    return value;
  std::memcpy(&value, bytes.data() + (position - 1), sizeof(T));
  return value;
}

// The file name (no folder) of the running executable, in GBK.
Text GetExecutableName();

}  // namespace tangxi

#include "feedback/code_page_936.h"

#include <string>
#include <vector>

#include "platform/runtime/text_ops.h"
#include "platform/win32/codepage.h"

namespace tangxi {

ByteSet AnsiToWide(const Text& text, bool withoutTerminator) {
  if (TextLength(text) == 0)
    return ByteSet();
  int units = MultiByteToWideChar(936, 0, TextAddress(text), -1, nullptr, 0);
  // A failed conversion leaves the zero-filled buffer as it is.
  std::vector<char16_t> buffer(static_cast<std::size_t>(units > 0 ? units : 0), u'\0');
  MultiByteToWideChar(936, 0, TextAddress(text), -1, buffer.data(), units);
  ByteSet wide = PointerToBytes(buffer.data(), units * 2);
  if (withoutTerminator)
    wide = BytesLeft(wide, BytesLength(wide) - 2);
  return wide;
}

Text WideToAnsi(const ByteSet& wide) {
  int n = BytesLength(wide) / 2;
  // Read unit by unit: a byte set's data need not be aligned for char16_t.
  std::u16string units(static_cast<std::size_t>(n), u'\0');
  for (int i = 0; i < n; ++i)
    units[static_cast<std::size_t>(i)] = ReadBytesData<char16_t>(wide, 2 * i + 1);
  int needed =
      WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, units.data(), n, nullptr, 0, nullptr, nullptr);
  std::string buffer(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
  WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, units.data(), n, buffer.data(), needed, nullptr,
                      nullptr);
  // Up to the first zero byte: a terminator unit, or a zero unit inside.
  return Text(buffer.c_str());
}

const char* TextAddress(const Text& text) {
  return text.c_str();
}

const std::uint8_t* BytesDataAddress(const ByteSet& bytes) {
  return bytes.empty() ? nullptr : bytes.data();
}

}  // namespace tangxi

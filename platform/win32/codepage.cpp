/*
 * Provides GBK-only versions of the two Win32 code page conversion calls on top of the GBK
 * converters. Each call turns its Win32 length into a run with SourceRun, converts it, and passes
 * the result to Deliver, which follows the Win32 rules for size queries and short buffers. Any
 * other code page returns 0.
 */
#include "platform/win32/codepage.h"

#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/win32/gbk.h"

namespace tangxi {
namespace {

// The active code page is treated as GBK too.
bool IsGbk(std::uint32_t codePage) {
  return codePage == CP_GBK || codePage == CP_ACP;
}

// The source run a Win32 length describes, or false for a length Win32
// refuses (0, or negative other than -1).
template <typename Char>
bool SourceRun(const Char* source, int length, std::basic_string_view<Char>* run) {
  if (source == nullptr || length == 0 || length < -1)
    return false;
  // A length of -1 means null-terminated, and the run includes the terminator, so the output
  // carries one as well: "ab" with -1 gives a run of three units.
  if (length == -1) {
    std::size_t n = 0;
    while (source[n] != Char{})
      ++n;
    *run = std::basic_string_view<Char>(source, n + 1);
  } else {
    *run = std::basic_string_view<Char>(source, static_cast<std::size_t>(length));
  }
  return true;
}

// Copies the converted units into the caller's buffer the Win32 way.
template <typename Char>
int Deliver(const std::basic_string<Char>& converted, Char* destination, int destinationSize) {
  if (converted.size() > static_cast<std::size_t>(INT_MAX))
    return 0;
  int needed = static_cast<int>(converted.size());
  // A destination size of 0 is a size query: the needed count comes back and nothing is written.
  if (destinationSize == 0)
    return needed;
  // A buffer that is too small gets no partial copy; the call returns 0.
  if (destination == nullptr || destinationSize < 0 || destinationSize < needed)
    return 0;
  std::memcpy(destination, converted.data(), converted.size() * sizeof(Char));
  return needed;
}

}  // namespace

int MultiByteToWideChar(std::uint32_t codePage, std::uint32_t flags, const char* source,
                        int sourceLength, char16_t* destination, int destinationSize) {
  std::string_view run;
  if (!IsGbk(codePage) || !SourceRun(source, sourceLength, &run))
    return 0;
  std::size_t invalid = 0;
  std::u16string converted = GbkToUtf16(run, &invalid);
  // Invalid bytes fail the call only when MB_ERR_INVALID_CHARS is set; otherwise the converter's
  // output is delivered as it came.
  if (invalid > 0 && (flags & MB_ERR_INVALID_CHARS) != 0)
    return 0;
  return Deliver(converted, destination, destinationSize);
}

int WideCharToMultiByte(std::uint32_t codePage, std::uint32_t /*flags*/, const char16_t* source,
                        int sourceLength, char* destination, int destinationSize,
                        const char* defaultChar, bool* usedDefaultChar) {
  std::u16string_view run;
  if (!IsGbk(codePage) || !SourceRun(source, sourceLength, &run))
    return 0;
  std::size_t replaced = 0;
  // Unencodable characters become defaultChar, or ? when none is given, and usedDefaultChar
  // reports whether any replacement happened.
  std::string converted =
      Utf16ToGbk(run, defaultChar != nullptr ? std::string_view(defaultChar) : "?", &replaced);
  if (usedDefaultChar != nullptr)
    *usedDefaultChar = replaced > 0;
  return Deliver(converted, destination, destinationSize);
}

}  // namespace tangxi

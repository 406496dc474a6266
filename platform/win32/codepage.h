// Win32 code-page conversion as the program calls it, for code page 936
// (GBK) and the ANSI code page, which for this program is 936 as well.
// Arguments follow Win32: a source length of -1 converts up to and including
// the terminating zero; a destination size of 0 asks for the size needed and
// leaves the destination alone; a destination too small fails and receives
// nothing. Failures return 0.
#pragma once

#include <cstdint>

namespace tangxi {

inline constexpr std::uint32_t CP_ACP = 0;
inline constexpr std::uint32_t CP_GBK = 936;
inline constexpr std::uint32_t MB_ERR_INVALID_CHARS = 0x8;
inline constexpr std::uint32_t WC_NO_BEST_FIT_CHARS = 0x200;

// GBK bytes to UTF-16 units. Input that is not valid GBK becomes U+FFFD (one
// per character, see GbkToUtf16), unless MB_ERR_INVALID_CHARS is set, which
// makes the call fail instead. Returns the number of units written (or
// needed), or 0.
int MultiByteToWideChar(std::uint32_t codePage, std::uint32_t flags, const char* source,
                        int sourceLength, char16_t* destination, int destinationSize);

// UTF-16 units to GBK bytes. Every character GBK cannot hold (a surrogate pair
// being one character, a lone surrogate another) becomes `defaultChar` (its
// bytes up to the terminator), or "?" when it is null; `usedDefaultChar`, when
// given, tells whether that happened. No character is ever replaced by a
// look-alike, so WC_NO_BEST_FIT_CHARS changes nothing. Returns the number of
// bytes written (or needed), or 0.
int WideCharToMultiByte(std::uint32_t codePage, std::uint32_t flags, const char16_t* source,
                        int sourceLength, char* destination, int destinationSize,
                        const char* defaultChar, bool* usedDefaultChar);

}  // namespace tangxi

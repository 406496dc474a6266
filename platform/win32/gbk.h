// Conversions between GBK (code page 936) texts and Unicode, on glibc's
// iconv. The platform uses them wherever a text crosses into Qt or out of the
// window data files.
#pragma once

#include <string>
#include <string_view>

namespace tangxi {

// UTF-8 to GBK. Returns false (and leaves *out holding what converted before
// the fault) when the input is not valid UTF-8 or holds a character GBK has
// no code for.
bool Utf8ToGbk(std::string_view utf8, std::string* out);

// GBK (code page 936, 0x80 being the euro sign) to UTF-16 / UTF-8; the
// conversion never fails. Input that is not valid GBK becomes one U+FFFD per
// character: a lead byte (0x81 to 0xFE) with a byte from the trail range
// (0x40 to 0x7E, 0x80 to 0xFE) after it counts as one character even when
// the pair has no code, so the text after it keeps its alignment; any other
// offending byte (0xFF, a lead byte before a byte outside the trail range or
// at the very end) counts alone, and the byte after it is decoded afresh.
// `invalid`, when given, receives the number of such characters.
std::u16string GbkToUtf16(std::string_view gbk);
std::u16string GbkToUtf16(std::string_view gbk, std::size_t* invalid);
std::string GbkToUtf8(std::string_view gbk);

// UTF-16 to GBK; every character GBK cannot hold becomes one '?', a
// surrogate pair counting as one character. Lone surrogates also become '?'.
std::string Utf16ToGbk(std::u16string_view utf16);
// The same with another replacement for such characters (it may be empty);
// `replaced`, when given, receives how many were replaced.
std::string Utf16ToGbk(std::u16string_view utf16, std::string_view replacement,
                       std::size_t* replaced);

// UTF-8 to UTF-16; each byte that is not part of valid UTF-8 becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// UTF-8 to GBK that never fails: invalid UTF-8 and characters GBK cannot hold
// become '?' (for names that come from the system, such as file names).
std::string Utf8ToGbkLossy(std::string_view utf8);

}  // namespace tangxi

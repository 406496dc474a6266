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

// GBK to UTF-16 / UTF-8. A byte sequence that is not valid GBK becomes
// U+FFFD for each offending byte; the conversion never fails.
std::u16string GbkToUtf16(std::string_view gbk);
std::string GbkToUtf8(std::string_view gbk);

// UTF-16 to GBK; every character GBK cannot hold becomes one '?', a
// surrogate pair counting as one character. Lone surrogates also become '?'.
std::string Utf16ToGbk(std::u16string_view utf16);

}  // namespace tangxi

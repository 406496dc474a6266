// Code page 936 through the Win32-shaped calls. Compiled with GBK literals.
#include <string>

#include <gtest/gtest.h>

#include "platform/win32/codepage.h"

namespace tangxi {
namespace {

// Converts with an explicit length and returns the UTF-16 units.
std::u16string Decode(const std::string& gbk, std::uint32_t flags = 0) {
  int n = MultiByteToWideChar(CP_GBK, flags, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  if (n > 0) {
    EXPECT_EQ(
        MultiByteToWideChar(CP_GBK, flags, gbk.data(), static_cast<int>(gbk.size()), out.data(), n),
        n);
  }
  return out;
}

std::string Encode(const std::u16string& units, const char* defaultChar = nullptr,
                   bool* usedDefault = nullptr) {
  int n = WideCharToMultiByte(CP_GBK, WC_NO_BEST_FIT_CHARS, units.data(),
                              static_cast<int>(units.size()), nullptr, 0, defaultChar, usedDefault);
  std::string out(static_cast<std::size_t>(n), '\0');
  if (n > 0) {
    EXPECT_EQ(WideCharToMultiByte(CP_GBK, WC_NO_BEST_FIT_CHARS, units.data(),
                                  static_cast<int>(units.size()), out.data(), n, defaultChar,
                                  usedDefault),
              n);
  }
  return out;
}

TEST(MultiByteToWideChar, DecodesGbk) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"abc", u"abc"},
      {"啊", u"啊"},
      {"\x80", u"\u20AC"},  // the euro sign, as on Windows
      {"反馈成功！", u"反馈成功！"},
      {"Ｍｏｖｒａ", u"Ｍｏｖｒａ"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& [gbk, utf16] : cases)
    EXPECT_EQ(Decode(gbk), utf16) << gbk;
}

TEST(MultiByteToWideChar, InvalidGbkBecomesOneReplacementPerCharacter) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"\xFF", u"\uFFFD"},         {"a\xB0", u"a\uFFFD"},  // a lead byte at the very end
      {"\x81 x", u"\uFFFD x"},      // a lead byte before a byte outside the trail range
      {"\xA2\xE3x", u"\uFFFDx"},    // a pair in the trail range without a code
      {"\xA2\xE3啊", u"\uFFFD啊"},  // ... which leaves what follows aligned
  };
  for (const auto& [gbk, utf16] : cases)
    EXPECT_EQ(Decode(gbk), utf16) << gbk;
  std::string bad = "\xFF";
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, MB_ERR_INVALID_CHARS, bad.data(), 1, nullptr, 0), 0);
}

TEST(MultiByteToWideChar, Win32Arguments) {
  char16_t out[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
  // -1: up to and including the terminator.
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, "ab", -1, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, "ab", -1, out, 8), 3);
  EXPECT_EQ(std::u16string(out, 4), std::u16string(u"ab\0x", 4));
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", 2, out, 8), 2);
  // Too small a buffer fails and receives nothing.
  char16_t small[2] = {u'x', u'x'};
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, "abc", -1, small, 2), 0);
  EXPECT_EQ(small[0], u'x');
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, "abc", 0, out, 8), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, "abc", -2, out, 8), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, nullptr, -1, out, 8), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, "abc", 3, nullptr, 8), 0);
  EXPECT_EQ(MultiByteToWideChar(65001, 0, "abc", 3, out, 8), 0);
}

TEST(WideCharToMultiByte, EncodesGbkAndReplacesTheRest) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"abc", "abc"},
      {u"反馈成功！", "反馈成功！"},
      {u"\u20AC", "\x80"},
      {u"a\uAC00b", "a?b"},  // Hangul: not in GBK
      {u"\U0001F600", "?"},  // a surrogate pair is one character
      {u"a\xD800"
       u"b",
       "a?b"},                  // a lone surrogate
      {u"\xDC00\xD800", "??"},  // a reversed pair is two
  };
  for (const auto& [utf16, gbk] : cases)
    EXPECT_EQ(Encode(utf16), gbk) << gbk;
}

TEST(WideCharToMultiByte, DefaultCharAndItsUse) {
  bool used = true;
  EXPECT_EQ(Encode(u"abc", "*", &used), "abc");
  EXPECT_FALSE(used);
  EXPECT_EQ(Encode(u"a\uAC00", "*", &used), "a*");
  EXPECT_TRUE(used);
  char out[8] = "xxxxxxx";
  EXPECT_EQ(WideCharToMultiByte(CP_GBK, 0, u"啊", -1, nullptr, 0, nullptr, nullptr), 3);
  EXPECT_EQ(WideCharToMultiByte(CP_GBK, 0, u"啊", -1, out, 8, nullptr, nullptr), 3);
  EXPECT_EQ(std::string(out, 4), std::string("啊\0x", 4));
  char small[2] = {'x', 'x'};
  EXPECT_EQ(WideCharToMultiByte(CP_GBK, 0, u"啊", -1, small, 2, nullptr, nullptr), 0);
  EXPECT_EQ(small[0], 'x');
  EXPECT_EQ(WideCharToMultiByte(CP_GBK, 0, u"a", 0, out, 8, nullptr, nullptr), 0);
}

// Every assigned double-byte code decodes to a character that encodes back to
// the same two bytes: one table serves both directions.
TEST(CodePage936, DoubleByteCodesRoundTrip) {
  int assigned = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F)
        continue;
      std::string code = {static_cast<char>(lead), static_cast<char>(trail)};
      std::u16string unit = Decode(code);
      ASSERT_EQ(unit.size(), 1u) << std::hex << lead << " " << trail;
      if (unit[0] == u'\uFFFD')
        continue;
      ++assigned;
      EXPECT_EQ(Encode(unit), code) << std::hex << lead << " " << trail;
    }
  }
  EXPECT_GT(assigned, 21000);
}

}  // namespace
}  // namespace tangxi

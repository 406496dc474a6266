// GBK texts to and from UTF-16 byte sets. Compiled with GBK literals.
#include <gtest/gtest.h>

#include "feedback/code_page_936.h"

namespace tangxi {
namespace {

ByteSet Bytes(std::string_view bytes) {
  return ByteSet(bytes.data(), bytes.size());
}

TEST(AnsiToWide, Utf16WithTerminator) {
  EXPECT_EQ(AnsiToWide("abc"), Bytes({"a\0b\0c\0\0\0", 8}));
  EXPECT_EQ(AnsiToWide("abc", true), Bytes({"a\0b\0c\0", 6}));
  EXPECT_EQ(AnsiToWide("啊"), Bytes({"\x4A\x55\0\0", 4}));
  EXPECT_EQ(AnsiToWide("啊", true), Bytes("\x4A\x55"));
  EXPECT_EQ(AnsiToWide(""), ByteSet());
  EXPECT_EQ(AnsiToWide("", true), ByteSet());
  // Invalid GBK still converts, one U+FFFD per character.
  EXPECT_EQ(AnsiToWide("\xFF"
                       "a",
                       true),
            Bytes({"\xFD\xFF"
                   "a\0",
                   4}));
}

TEST(WideToAnsi, BackToGbkUpToTheFirstZeroUnit) {
  EXPECT_EQ(WideToAnsi(Bytes({"a\0b\0c\0\0\0", 8})), "abc");
  EXPECT_EQ(WideToAnsi(Bytes({"a\0b\0c\0", 6})), "abc");
  EXPECT_EQ(WideToAnsi(Bytes({"a\0b\0\0\0c\0d\0", 10})), "ab");
  EXPECT_EQ(WideToAnsi(Bytes({"\x4A\x55\0\0", 4})), "啊");
  EXPECT_EQ(WideToAnsi(Bytes({"a\0b", 3})), "a");      // an odd last byte is ignored
  EXPECT_EQ(WideToAnsi(Bytes({"\x00\xAC", 2})), "?");  // Hangul: not in GBK
  EXPECT_EQ(WideToAnsi(ByteSet()), "");
}

TEST(WideToAnsi, RoundTripOfSystemTexts) {
  for (const char* text :
       {"700 当前系统不支持WinHttp服务!", "忽略错误/证书错误  失败！", "Ｍｏｖｒａ－ＴＫ"})
    EXPECT_EQ(WideToAnsi(AnsiToWide(text)), Text(text));
}

TEST(Addresses, PointIntoTheValues) {
  Text text = "abc";
  EXPECT_EQ(TextAddress(text), text.data());
  ByteSet bytes = Bytes("xy");
  EXPECT_EQ(BytesDataAddress(bytes), bytes.data());
  EXPECT_EQ(BytesDataAddress(ByteSet()), nullptr);
}

}  // namespace
}  // namespace tangxi

// The "Adodb.Stream" component that re-decodes the pages the HTTP request
// reads, called as the request calls it. Compiled with GBK literals: plain
// strings are GBK texts; bytes in other charsets are written as escapes.
#include <gtest/gtest.h>

#include "platform/com/com.h"

namespace tangxi {
namespace {

// The request's sequence: the bytes written in binary mode, read back as
// text in `charset`. Nothing when the component refuses the charset.
std::optional<Text> ReadAs(std::string_view bytes, const Text& charset) {
  ComObject stream;
  EXPECT_TRUE(InstantiateComObject(stream, "Adodb.Stream"));
  EXPECT_TRUE(WriteComProperty(stream, "Type", 1));
  EXPECT_TRUE(WriteComProperty(stream, "Mode", 3));
  EXPECT_TRUE(CallComMethod(stream, "Open"));
  EXPECT_TRUE(CallComMethod(stream, "Write", {ByteSet(bytes.data(), bytes.size())}));
  EXPECT_TRUE(WriteComProperty(stream, "Position", 0));
  EXPECT_TRUE(WriteComProperty(stream, "Type", 2));
  if (!WriteComProperty(stream, "Charset", charset))
    return std::nullopt;
  Text text = CallComTextMethod(stream, "ReadText");
  EXPECT_TRUE(CallComMethod(stream, "Close"));
  return text;
}

TEST(AdodbStream, ReadsBytesAsTheNamedCharset) {
  struct Case {
    std::string bytes;
    Text charset;
    std::optional<Text> text;
  };
  const Case cases[] = {
      {"\xE4\xBD\xA0\xE5\xA5\xBD", "utf-8", "你好"},
      {"\xEF\xBB\xBF\xE4\xBD\xA0", "UTF-8", "你"},        // the byte-order mark is dropped
      {std::string("a\xE4\xBD") + "b", "utf-8", "a??b"},  // one mark per byte of a broken one
      {"\xA7\x41\xA6\x6E", "big5", "你好"},
      {"\xC4\xE3\xBA\xC3", "gb2312", "你好"},
      {std::string("\xFF\xFE\x60\x4F\x7D\x59", 6), "Unicode", "你好"},
      {"A\xE9", "iso-8859-1", "A\xA8\xA6"},  // é is in GBK
      {"x", "x-nothing", std::nullopt},
      {"x", "utf-8//IGNORE", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charset);
    EXPECT_EQ(ReadAs(c.bytes, c.charset), c.text);
  }
}

TEST(AdodbStream, RefusesWhatTheComponentRefuses) {
  ComObject stream;
  ASSERT_TRUE(InstantiateComObject(stream, "ADODB.Stream"));
  const ByteSet bytes("abc", 3);
  // Closed: nothing to write or read.
  EXPECT_FALSE(CallComMethod(stream, "Write", {bytes}));
  ASSERT_TRUE(CallComMethod(stream, "Open"));
  EXPECT_FALSE(CallComMethod(stream, "Open"));
  EXPECT_FALSE(WriteComProperty(stream, "Mode", 3));  // only before Open
  // A new stream is text: bytes go in only in binary mode.
  EXPECT_EQ(ReadComNumberProperty(stream, "Type"), 2);
  EXPECT_FALSE(CallComMethod(stream, "Write", {bytes}));
  ASSERT_TRUE(WriteComProperty(stream, "Type", 1));
  ASSERT_TRUE(CallComMethod(stream, "Write", {bytes}));
  EXPECT_EQ(ReadComNumberProperty(stream, "Position"), 3);
  EXPECT_TRUE(CallComTextMethod(stream, "ReadText").empty());
  // Type and charset change at the start only.
  EXPECT_FALSE(WriteComProperty(stream, "Type", 2));
  EXPECT_FALSE(WriteComProperty(stream, "Charset", "utf-8"));
  EXPECT_FALSE(WriteComProperty(stream, "Position", 4));
  ASSERT_TRUE(WriteComProperty(stream, "Position", 1));
  ASSERT_TRUE(WriteComProperty(stream, "Position", 0));
  ASSERT_TRUE(WriteComProperty(stream, "Type", 2));
  ASSERT_TRUE(WriteComProperty(stream, "Charset", "ascii"));
  EXPECT_EQ(ReadComTextProperty(stream, "Charset"), "ascii");
  EXPECT_EQ(CallComTextMethod(stream, "ReadText"), "abc");
  EXPECT_TRUE(CallComMethod(stream, "Close"));
  EXPECT_FALSE(CallComMethod(stream, "Close"));
}

}  // namespace
}  // namespace tangxi

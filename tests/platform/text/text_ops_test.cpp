// The run time's text and byte-set operations. Compiled with GBK literals:
// "啊" is the two bytes B0 A1 here.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/runtime/text_ops.h"

namespace tangxi {
namespace {

// One GBK character whose second byte is "A" (0x81 0x41), and one whose
// second byte is "a".
const Text kTrailA = "\x81\x41";
// These two constants are full two-byte characters; the tests use them to check that searching and
// case folding never treat the second byte as an ASCII letter on its own.
const Text kTrailLowerA = "\x81\x61";

// One row serves both search directions. For FindSubtext, start is a 1-based byte position; for
// FindSubtextReverse, it is the width of the searched range. expected is the 1-based byte position
// of the match, or -1 when there is none.
struct FindCase {
  Text text;
  Text sought;
  int start;
  bool ignoreCase;
  int expected;
};

// Positions are 1-based byte offsets. A start below 1 searches from the first byte, so -5 on
// "abcabc" still finds "bc" at 2. A start beyond the text gives -1.
TEST(FindSubtext, Forward) {
  // A match may only begin at a character start. In "啊啊", the bytes A1 B0 straddle the two
  // characters and are not found. In "\x81@@", the first "@" is a second byte, so the match is at
  // 3.
  const FindCase cases[] = {
      {"abcabc", "bc", 1, false, 2},
      {"abcabc", "bc", 3, false, 5},
      {"abcabc", "bc", 0, false, 2},
      {"abcabc", "bc", -5, false, 2},
      {"abcabc", "bc", 6, false, -1},
      {"abcabc", "bc", 99, false, -1},
      {"abc", "", 1, false, 1},
      {"abc", "", 3, false, 1},  // an empty sought text is found at 1 in any non-empty range
      {"abc", "", 4, false, -1},
      {"", "", 1, false, -1},
      {"ab", "abc", 1, false, -1},
      {"Hello", "hELLO", 1, true, 1},
      {"Hello", "hELLO", 1, false, -1},
      // "@" is also the second byte of 0x81 0x40, which must be stepped over.
      {"\x81@@", "@", 1, false, 3},
      // The second byte of one character and the first of the next.
      {"啊啊", "\xA1\xB0", 1, false, -1},
      {"啊a啊", "a", 1, false, 3},
      {"x啊y", "啊", 1, false, 2},
      // Case folding never touches a second byte.
      {kTrailA, "a", 1, true, -1},
      {kTrailA, kTrailLowerA, 1, true, -1},
      {"x" + kTrailA + "A", "a", 1, true, 4},
  };
  // ignoreCase folds only ASCII letters at character starts. So in "x" + kTrailA + "A", the sought
  // "a" matches the final byte at 4, not the 0x41 at 3 inside kTrailA.
  for (const FindCase& c : cases) {
    EXPECT_EQ(FindSubtext(c.text, c.sought, c.start, c.ignoreCase), c.expected)
        << "'" << c.text << "' '" << c.sought << "' from " << c.start;
  }
}

// The result is the 1-based position of the last match that ends within the first start bytes;
// kWholeText searches all of them. In "abcbc" with width 4, the "bc" at 4 would end at 5, so 2 is
// returned.
TEST(FindSubtextReverse, LastOccurrenceWhollyInside) {
  const FindCase cases[] = {
      // start is the width of the searched range here
      {"a=b=c", "=", kWholeText, false, 4},
      {"a=b=c", "=", 3, false, 2},
      {"a=b=c", "=", 1, false, -1},
      {"a=b=c", "=", 0, false, -1},
      {"a=b=c", "=", -4, false, -1},
      {"abcbc", "bc", 4, false, 2},  // the second "bc" does not lie wholly inside
      {"abcbc", "bc", 5, false, 4},
      {"abc", "", kWholeText, false, 1},
      {"", "", kWholeText, false, -1},
      {"XaXA", "xa", kWholeText, true, 3},
      {"啊啊", "\xA1\xB0", kWholeText, false, -1},
      {"\x81@@", "@", kWholeText, false, 3},
      {"\x81@x", "@", kWholeText, false, -1},
  };
  // In "\x81@x", the only "@" is the second byte of the character 0x81 0x40, so nothing is found.
  // In "\x81@@", the last "@" at 3 starts a character of its own.
  for (const FindCase& c : cases) {
    EXPECT_EQ(FindSubtextReverse(c.text, c.sought, c.start, c.ignoreCase), c.expected)
        << "'" << c.text << "' '" << c.sought << "' within " << c.start;
  }
}

// A count of 0 replaces every occurrence from start on, and a positive count caps the
// replacements. Matches do not overlap, so "aa" in "aaa" is replaced once, giving "ba". An empty
// sought text leaves the text unchanged.
TEST(ReplaceSubtext, ReplacesAtCharacterStarts) {
  struct Case {
    Text text, sought, replacement;
    int start, count;
    bool ignoreCase;
    Text expected;
  };
  // The last row replaces a sought text mixing ASCII and GBK bytes. It matches only where its
  // first byte starts a character of the text.
  const Case cases[] = {
      {"aXbXc", "X", "--", 1, 0, false, "a--b--c"},
      {"aXbXc", "X", "", 1, 0, false, "abc"},
      {"aXbXc", "X", "--", 3, 0, false, "aXb--c"},
      {"aXbXc", "X", "--", 1, 1, false, "a--bXc"},
      {"axbXc", "X", "-", 1, 0, true, "a-b-c"},
      {"axbXc", "X", "-", 1, 0, false, "axb-c"},
      {"abc", "", "-", 1, 0, false, "abc"},
      {"aaa", "aa", "b", 1, 0, false, "ba"},
      {"啊啊", "\xA1\xB0", "-", 1, 0, false, "啊啊"},
      {"a=#引号x#引号", "#引号", "\"", 1, 0, false, "a=\"x\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceSubtext(c.text, c.sought, c.replacement, c.start, c.count, c.ignoreCase),
              c.expected)
        << c.text;
  }
}

// Items are cut at every delimiter found at a character start. An empty text gives no items, and
// an empty delimiter gives the whole text as one item. One trailing empty item is dropped, so
// "a,b,," gives three items and "," gives a single empty one.
TEST(SplitText, KeepsInnerEmptyItemsButNoTrailingOne) {
  struct Case {
    Text text, delimiter;
    TextArray expected;
  };
  const Case cases[] = {
      {"a,b,c", ",", {"a", "b", "c"}},
      {",a", ",", {"", "a"}},
      {"a,,b", ",", {"a", "", "b"}},
      {"a,b,", ",", {"a", "b"}},
      {"a,b,,", ",", {"a", "b", ""}},
      {",", ",", {""}},
      {"", ",", {}},
      {"abc", ",", {"abc"}},
      {"abc", "", {"abc"}},
      {"h: 1\r\nh: 2\r\n", "\r\n", {"h: 1", "h: 2"}},
      {"a; b;c", "; ", {"a", "b;c"}},
      // 0xA1 is the second byte of 啊, where no delimiter can start.
      {"啊x", "\xA1", {"啊x"}},
      {"啊x\xA1y", "\xA1", {"啊x", "y"}},
      {"啊,啊", ",", {"啊", "啊"}},
  };
  // The third argument caps the number of items. With 2, "a,b,c" gives only "a" and "b", and the
  // rest of the text is dropped rather than kept in the last item.
  for (const Case& c : cases)
    EXPECT_EQ(SplitText(c.text, c.delimiter), c.expected) << c.text;
  EXPECT_EQ(SplitText("a,b,c", ",", 2), (TextArray{"a", "b"}));
}

// Only the ASCII space and the full-width blank 0xA1 0xA1 are trimmed. Tabs, carriage returns and
// line feeds stay. A pair of 0xA1 bytes counts as a blank only when it begins at a character
// start.
TEST(TrimBothEnds, HalfAndFullWidthBlanks) {
  const std::pair<Text, Text> cases[] = {
      {"  a b  ", "a b"},
      {"　a　", "a"},  // GBK full-width blanks, 0xA1 0xA1
      {" 　 ", ""},
      {"", ""},
      {"\tx\r\n", "\tx\r\n"},
      // The second byte of 啊 and a following 0xA1 are no full-width blank.
      {"啊\xA1"
       "a",
       "啊\xA1"
       "a"},
      {"x啊　", "x啊"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(TrimBothEnds(text), expected) << text;
}

// Only ASCII bytes at character starts change case. The 0x41 second byte of kTrailA stays as it
// is, while the ASCII letter after it is lowered.
TEST(CaseFolding, AsciiLettersOnly) {
  EXPECT_EQ(ToLowerCase("AbC.TMP啊"), "abc.tmp啊");
  EXPECT_EQ(ToUpperCase("abc.tmp啊"), "ABC.TMP啊");
  EXPECT_EQ(ToLowerCase(kTrailA + "A"), kTrailA + "a");
  EXPECT_EQ(ToUpperCase(kTrailLowerA + "a"), kTrailLowerA + "A");
}

// Each printable ASCII byte becomes 0xA3 followed by the byte plus 0x80, so "!" gives A3 A1 and
// "~" gives A3 FE. The space is the exception and becomes the full-width blank A1 A1. Tabs and GBK
// characters pass through unchanged, so eight ASCII bytes give sixteen.
TEST(ToFullWidth, PrintableAsciiToGbkRowThree) {
  EXPECT_EQ(ToFullWidth("Movra-TK"), "Ｍｏｖｒａ－ＴＫ");
  EXPECT_EQ(ToFullWidth("Movra-TK").size(), 16u);
  EXPECT_EQ(ToFullWidth("a b"), "\xA3\xE1\xA1\xA1\xA3\xE2");
  EXPECT_EQ(ToFullWidth("!~"), "\xA3\xA1\xA3\xFE");
  EXPECT_EQ(ToFullWidth("啊\t"), "啊\t");
  EXPECT_EQ(ToFullWidth(kTrailA), kTrailA);
}

// Lengths and positions count bytes, so "啊a" has length 3. TextMiddle takes a 1-based start, where
// 0 acts as 1, and clips the length at the text's end. A start beyond the text or a negative
// length gives an empty text.
TEST(TextSlices, LeftRightMiddle) {
  EXPECT_EQ(TextLength("啊a"), 3);
  EXPECT_EQ(TextLeft("abc", 2), "ab");
  EXPECT_EQ(TextLeft("abc", 9), "abc");
  EXPECT_EQ(TextLeft("abc", -1), "");
  EXPECT_EQ(TextRight("name.tmp", 4), ".tmp");
  EXPECT_EQ(TextRight("abc", 9), "abc");
  EXPECT_EQ(TextRight("abc", 0), "");
  EXPECT_EQ(TextMiddle("abcde", 2, 3), "bcd");
  EXPECT_EQ(TextMiddle("abcde", 0, 2), "ab");
  EXPECT_EQ(TextMiddle("abcde", 4, 9), "de");
  EXPECT_EQ(TextMiddle("abcde", 9, 2), "");
  EXPECT_EQ(TextMiddle("abcde", 2, -1), "");
}

// CharCode returns the byte at a 1-based position (1 by default) as an unsigned number, and 0
// outside the text. CharFromCode keeps only the low byte, so 0x1B0 gives 0xB0; code 0 gives an
// empty text.
TEST(CharCodes, BytesAsUnsignedNumbers) {
  EXPECT_EQ(CharCode("a"), 97);
  EXPECT_EQ(CharCode("啊", 2), 0xA1);
  EXPECT_EQ(CharCode("a", 0), 0);
  EXPECT_EQ(CharCode("a", 2), 0);
  EXPECT_EQ(CharFromCode(65), "A");
  EXPECT_EQ(CharFromCode(0x1B0), "\xB0");
  EXPECT_EQ(CharFromCode(0), "");
}

// Bytes compare as unsigned, so 啊, whose lead byte is 0xB0, sorts after "a". With the third
// argument true, ASCII letters compare without case, but a GBK character's second byte is never
// folded.
TEST(CompareTwoTexts, UnsignedBytesAndAsciiFolding) {
  EXPECT_LT(CompareTwoTexts("a", "b"), 0);
  EXPECT_GT(CompareTwoTexts("b", "a"), 0);
  EXPECT_GT(CompareTwoTexts("啊", "a"), 0);
  EXPECT_LT(CompareTwoTexts("ab", "abc"), 0);
  EXPECT_EQ(CompareTwoTexts("Location: ", "location: ", true), 0);
  EXPECT_NE(CompareTwoTexts("Location: ", "location: "), 0);
  EXPECT_NE(CompareTwoTexts(kTrailA, kTrailLowerA, true), 0);
}

// A whole-number double prints without a fraction, so 2.0 gives "2". A byte set converts only up
// to its first zero byte, so "ab\0cd" gives "ab".
TEST(ToText, NumbersAndBytes) {
  EXPECT_EQ(ToText(0), "0");
  EXPECT_EQ(ToText(-12), "-12");
  EXPECT_EQ(ToText(std::int64_t{1} << 40), "1099511627776");
  EXPECT_EQ(ToText(1.5), "1.5");
  EXPECT_EQ(ToText(2.0), "2");
  EXPECT_EQ(ToText(ByteSet("ab\0cd", 5)), "ab");
  EXPECT_EQ(ToText(ByteSet()), "");
}

// A 32-bit integer becomes bytes least significant first. BytesMiddle is 1-based like TextMiddle.
// ReadBytesData reads at a 1-based offset (1 by default) and gives 0 when the offset is 0 or the
// value would run past the end; a 4-byte read at 4 of six bytes needs bytes 4 to 7.
TEST(ByteSets, Operations) {
  EXPECT_EQ(ToBytes("ab"), ByteSet("ab", 2));
  EXPECT_EQ(ToBytes(std::int32_t{0x01020304}), ByteSet("\x04\x03\x02\x01", 4));
  ByteSet b("abcdef", 6);
  EXPECT_EQ(BytesLength(b), 6);
  EXPECT_EQ(BytesLeft(b, 2), ByteSet("ab", 2));
  EXPECT_EQ(BytesLeft(b, 99), b);
  EXPECT_EQ(BytesLeft(b, 0), ByteSet());
  EXPECT_EQ(BytesMiddle(b, 2, 3), ByteSet("bcd", 3));
  EXPECT_EQ(BytesMiddle(b, 5, 9), ByteSet("ef", 2));
  EXPECT_EQ(BytesMiddle(b, 9, 1), ByteSet());
  EXPECT_EQ(BlankBytes(3), ByteSet("\0\0\0", 3));
  EXPECT_EQ(BlankBytes(-1), ByteSet());
  const char raw[] = "xyz";
  EXPECT_EQ(PointerToBytes(raw, 2), ByteSet("xy", 2));
  EXPECT_EQ(PointerToBytes(nullptr, 2), ByteSet());
  ByteSet numbers("\x01\x00\x00\x00\x02\x00", 6);
  EXPECT_EQ(ReadBytesData<std::int32_t>(numbers), 1);
  EXPECT_EQ(ReadBytesData<std::uint16_t>(numbers, 5), 2);
  EXPECT_EQ(ReadBytesData<std::int32_t>(numbers, 4), 0);  // runs past the end
  EXPECT_EQ(ReadBytesData<std::int32_t>(numbers, 0), 0);
}

// The expected name carries no directory.
TEST(GetExecutableName, NamesTheRunningFile) {
  EXPECT_EQ(GetExecutableName(), "text_ops_test");
}

// Runs this test program again through a hard link with a Chinese name
// ending in .TMP; the second run checks that it sees that name in GBK.
TEST(GetExecutableName, FollowsAHardLinkUnderAnotherName) {
  // The environment variable marks the child run started below. In that run the test only checks
  // the name and returns, so it never starts a further child.
  if (std::getenv("TANGXI_EXE_NAME_CHILD") != nullptr) {
    EXPECT_EQ(GetExecutableName(), "测试.TMP");
    return;
  }
  namespace fs = std::filesystem;
  // /proc/self/exe resolves to this program's file. The directory name carries the process id, so
  // two runs at once use different directories.
  fs::path self = fs::read_symlink("/proc/self/exe");
  fs::path dir = self.parent_path() / ("exe_name_" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The u8 literal gives the file name in UTF-8, while the child compares against a GBK literal,
  // so the child's check also covers that conversion.
  fs::path link = dir / fs::path(u8"测试.TMP");
  std::error_code error;
  // A hard link can fail, for instance across file systems. A copy still runs the same program
  // under the new name.
  fs::create_hard_link(self, link, error);
  if (error)
    fs::copy_file(self, link);
  // The path is quoted for the shell, the filter runs only this test in the child, and 2>&1 sends
  // the child's error output into the same pipe.
  std::string command = "TANGXI_EXE_NAME_CHILD=1 '" + link.string() +
                        "' --gtest_filter=GetExecutableName.FollowsAHardLinkUnderAnotherName 2>&1";
  std::string output;
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, child) != nullptr)
    output += buffer;
  // pclose returns the child's wait status, which WIFEXITED and WEXITSTATUS decode. The directory
  // is removed before the checks run.
  int status = pclose(child);
  fs::remove_all(dir);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  // A zero exit alone would also follow a filter that matched no test, so the output must report
  // one passed test.
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace tangxi

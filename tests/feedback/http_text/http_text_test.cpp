// The header and cookie text helpers. Compiled with GBK literals, like the
// code under test: "啊" is the two bytes B0 A1.
#include <gtest/gtest.h>

#include "feedback/http_text.h"

namespace tangxi {
namespace {

TEST(NormalizeHeaderNames, CapitalisesEachPieceAndDropsLinesWithoutColon) {
  const std::pair<Text, Text> cases[] = {
      {"accept-encoding: gzip\r\nx-my-header:1\r\nbad line\r\n",
       "Accept-Encoding: gzip\r\nX-My-Header:1"},
      {"content-TYPE: text/html", "Content-TYPE: text/html"},
      {"host: a:b", "Host: a:b"},
      {"x-: v", "X-: v"},  // the "-" the split dropped comes back with the rest
      {"-x: v", "-X: v"},
      {"\r\n\r\nnothing here\r\n", ""},
      {"", ""},
      {"啊-a: 1", "啊-A: 1"},
  };
  for (const auto& [block, expected] : cases)
    EXPECT_EQ(NormalizeHeaderNames(block), expected);
}

TEST(CapitalizeFirst, FirstByteWhenItIsALowerCaseLetter) {
  const std::pair<Text, Text> cases[] = {
      {"abc", "Abc"},
      {"Abc", "Abc"},
      {"1a", "1a"},
      {"", ""},
      {"啊a", "啊a"},
      {"\x81"
       "a",
       "\x81"
       "a"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(CapitalizeFirst(text), expected);
}

TEST(GetHeaderValue, FirstLineBeginningWithTheName) {
  const Text block = "Host: x\r\nConnection: keep-alive";
  EXPECT_EQ(GetHeaderValue(block, "Connection"), "keep-alive");
  EXPECT_EQ(GetHeaderValue(block, "Host"), "x");
  EXPECT_EQ(GetHeaderValue(block, "Accept"), "");
  EXPECT_EQ(GetHeaderValue(block, "connection"), "");  // case-sensitive
  // A prefix test: the first line that begins with the name is taken even
  // when it holds a longer name, and it lacks "Set-Cookie: ".
  EXPECT_EQ(GetHeaderValue("Set-Cookie2: a=1\r\nSet-Cookie: b=2", "Set-Cookie"), "");
  // The text after the last "name: " of the line.
  EXPECT_EQ(GetHeaderValue("X: a X: b", "X"), "b");
}

struct CutCase {
  Text text;
  Text sought;
  int start;
  bool ignoreCase;
  Text expected;
};

TEST(TextAfter, LastOccurrenceByDefaultFirstWithNegativeStart) {
  const CutCase cases[] = {
      {"a=b=c", "=", 0, false, "c"},
      {"a=b=c", "=", -1, false, "b=c"},
      {"a=b=c", "=", -2, false, "b=c"},  // forward from position 2
      {"a=b=c", "=", -3, false, "c"},
      {"a=b=c", "=", 2, false, "b=c"},  // last within the first 3 bytes
      {"a=b=c", "=", 5, false, ""},
      {"a=b=c", "=", 99, false, ""},
      {"a=b=c", ";", 0, false, ""},
      {"Path=/; PATH=/x", "path=", 0, true, "/x"},
      {"Path=/; PATH=/x", "path=", 0, false, ""},
      {"啊=啊", "=", 0, false, "啊"},
      {"啊啊", "\xA1\xB0", 0, false, ""},
  };
  for (const CutCase& c : cases)
    EXPECT_EQ(TextAfter(c.text, c.sought, c.start, c.ignoreCase), c.expected) << c.start;
}

TEST(TextBefore, FirstOccurrenceByDefaultLastWithNegativeStart) {
  const CutCase cases[] = {
      {"a=b=c", "=", 0, false, "a"},  {"a=b=c", "=", -1, false, "a=b"},
      {"a=b=c", "=", -2, false, "a"},  // last within the first 3 bytes
      {"a=b=c", "=", -4, false, ""},  {"a=b=c", "=", 3, false, "a=b"},
      {"a=b=c", "=", 6, false, ""},   {"a=b=c", ";", 0, false, ""},
      {"X=1", "x", 0, true, ""},      {"aX=1", "x", 0, true, "a"},
      {"啊=啊", "=", 0, false, "啊"},
  };
  for (const CutCase& c : cases)
    EXPECT_EQ(TextBefore(c.text, c.sought, c.start, c.ignoreCase), c.expected) << c.start;
}

TEST(TextBetween, BetweenTheDelimiters) {
  EXPECT_EQ(TextBetween("Set-Cookie: sid=1; path=/", "Set-Cookie:", ";"), " sid=1");
  EXPECT_EQ(TextBetween("charset=\"gbk\">", "#引号", "#引号"), "gbk");
  EXPECT_EQ(TextBetween("SET-COOKIE: a=1;", "set-cookie:", ";", 0, true), " a=1");
  EXPECT_EQ(TextBetween("SET-COOKIE: a=1;", "set-cookie:", ";"), "");
  EXPECT_EQ(TextBetween("[a][b]", "[", "]", 2), "b");
  EXPECT_EQ(TextBetween("ab", "a", "b"), "");  // right delimiter at once
  EXPECT_EQ(TextBetween("a=1", "a=", ";"), "");
  EXPECT_EQ(TextBetween("啊[中]", "[", "]"), "中");
}

TEST(CookieName, TrimmedTextBeforeTheFirstEquals) {
  EXPECT_EQ(CookieName(" sid = 1=2"), "sid");
  EXPECT_EQ(CookieName("flag"), "flag");
  EXPECT_EQ(CookieName("　名=1"), "名");
  EXPECT_EQ(CookieName(""), "");
}

TEST(CookieListHasName, ComparesNamesExactly) {
  const TextArray items = {"a=1", " b =2", "c"};
  EXPECT_TRUE(CookieListHasName(items, "b"));
  EXPECT_TRUE(CookieListHasName(items, "c"));
  EXPECT_FALSE(CookieListHasName(items, "A"));
  EXPECT_FALSE(CookieListHasName({}, "a"));
}

TEST(MergeCookies, NewFirstThenSurvivingOld) {
  struct Case {
    Text oldList, newList, merged, newAfter;
  };
  const Case cases[] = {
      {"a=1; b=2", "b=3; c=deleted", "b=3; a=1", "b=3; c=deleted"},
      {"a=1;", "", "a=1", ""},
      {"", "a=1; b=2", "a=1; b=2", "a=1; b=2"},
      // c=deleted removes an old c as well.
      {"c=1; d=2", "c=deleted", "d=2", "c=deleted"},
      // Of two old items of one name only the first survives.
      {"a=1; a=2", "b=1", "b=1; a=1", "b=1"},
      {"  a=1  ", " b=2; ", "b=2; a=1", "b=2; "},
      {"x=1", "x=1", "x=1", "x=1"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    Text oldList = c.oldList;
    Text newList = c.newList;
    EXPECT_EQ(MergeCookies(oldList, newList), c.merged) << c.oldList << " + " << c.newList;
    EXPECT_EQ(oldList, c.merged);
    EXPECT_EQ(newList, c.newAfter);
  }
}

TEST(RemoveDuplicateItems, KeepsFirstOfEqualItems) {
  EXPECT_EQ(RemoveDuplicateItems("x; y; x", "; ", true), "x; y");
  EXPECT_EQ(RemoveDuplicateItems("x; X", "; ", true), "x; X");
  EXPECT_EQ(RemoveDuplicateItems("", "; ", true), "");
  // By characters, the separator still goes between the kept ones.
  EXPECT_EQ(RemoveDuplicateItems("abca啊啊", ",", false), "a,b,c,啊");
}

TEST(SplitCharacters, DoubleBytesAndCrLfAreOneItem) {
  struct Case {
    Text text;
    TextArray expected;
  };
  const Case cases[] = {
      {"A\r\n啊", {"A", "\r\n", "啊"}},
      {"a\xB0", {"a", "\xB0"}},  // a lone lead byte at the end
      {"\x80"
       "a",
       {"\x80", "a"}},
      {"\r\r\n\n", {"\r", "\r\n", "\n"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    TextArray items = {"stale"};
    EXPECT_EQ(SplitCharacters(c.text, items), static_cast<int>(c.expected.size()));
    EXPECT_EQ(items, c.expected);
  }
}

TEST(FindInTextArray, OneBasedIndexOfTheFirstEqualItem) {
  const TextArray items = {"a", "b", "a"};
  EXPECT_EQ(FindInTextArray(items, "a"), 1);
  EXPECT_EQ(FindInTextArray(items, "b"), 2);
  EXPECT_EQ(FindInTextArray(items, "A"), -1);
  EXPECT_EQ(FindInTextArray({}, ""), -1);
}

}  // namespace
}  // namespace tangxi

// The regular-expression object of the HTTP request, over the platform's
// "VBScript.RegExp". Compiled with GBK literals, like the code under test.
#include <gtest/gtest.h>

#include "feedback/regex_object.h"
#include "platform/com/testing.h"

namespace tangxi {
namespace {

// Lazily skips to "charset=", allows one non-word character such as a quote, then captures the
// name in group 1. Because "." cannot cross a line break, a declaration split over two lines is
// missed.
const Text kCharsetPattern = "<meta.+?charset=[^\\w]?([-\\w]+)";

TEST(RegexObject, FindsTheCharsetOfAPageWrittenInCapitals) {
  RegexObject re;
  const Text head =
      "<HTML>\r\n<HEAD>\r\n<TITLE>留言</TITLE>\r\n"
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=GBK\">\r\n</HEAD>";
  EXPECT_TRUE(re.Search(kCharsetPattern, head));
  // SubmatchText takes a one-based match number, then a one-based group number.
  EXPECT_EQ(re.SubmatchText(1, 1), "GBK");
  EXPECT_EQ(re.SubmatchCount(), 1);
  EXPECT_EQ(re.MatchCount(), 1);
}

// Search returns true whenever the pattern runs, even with no match. False is kept for patterns
// that fail.
TEST(RegexObject, NoDeclarationStillRunsButFindsNothing) {
  RegexObject re;
  EXPECT_TRUE(re.Search(kCharsetPattern, "<html><head><title>x</title></head></html>"));
  EXPECT_EQ(re.MatchCount(), 0);
  EXPECT_EQ(re.SubmatchText(1, 1), "");
  EXPECT_EQ(re.SubmatchCount(), 0);
}

TEST(RegexObject, DotStopsAtTheLineBreakBeforeTheDeclaration) {
  RegexObject re;
  EXPECT_TRUE(
      re.Search(kCharsetPattern,
                "<meta http-equiv=\"Content-Type\"\r\n content=\"text/html; charset=utf-8\">"));
  EXPECT_EQ(re.MatchCount(), 0);
  EXPECT_EQ(re.SubmatchText(1, 1), "");
}

TEST(RegexObject, GlobalMatchesReplaceAndPositions) {
  RegexObject re;
  ASSERT_TRUE(re.Search("\\d", "a1b2"));
  EXPECT_EQ(re.MatchCount(), 2);
  EXPECT_EQ(re.ReplaceMatches("#"), "a#b#");
  int position = -9;
  EXPECT_EQ(re.MatchText(2, &position), "2");
  EXPECT_EQ(position, 3);
  EXPECT_EQ(re.MatchText(1, &position), "1");
  EXPECT_EQ(position, 1);
  EXPECT_EQ(re.MatchText(3, &position), "");
  EXPECT_EQ(position, 0);  // an empty match text is found at once

  // With these flags only the first match is found, so only the first digit is replaced.
  ASSERT_TRUE(re.Search("\\d", "a1b2", false, true, false));
  EXPECT_EQ(re.MatchCount(), 1);
  EXPECT_EQ(re.ReplaceMatches("#"), "a#b2");
}

TEST(RegexObject, PositionSearchStartsAtTheCharacterIndex) {
  RegexObject re;
  // The second "a" starts at character 1, so the search from byte 1 finds
  // the equal text one byte before it.
  ASSERT_TRUE(re.Search("a", "aa"));
  int position = -9;
  EXPECT_EQ(re.MatchText(2, &position), "a");
  EXPECT_EQ(position, 0);

  // "文" is at character 2 but at byte 4, since each of the two GBK characters before it takes two
  // bytes.
  ASSERT_TRUE(re.Search("(中)(文)", "啊中文"));
  EXPECT_EQ(re.SubmatchText(1, 2, &position), "文");
  EXPECT_EQ(position, 4);
  EXPECT_EQ(re.SubmatchText(1, 3, &position), "");
}

TEST(RegexObject, CaseAndGbkTexts) {
  RegexObject re;
  // With the third argument true the match is case-sensitive, so lower-case "gbk" misses "GBK".
  ASSERT_TRUE(re.Search("gbk", "GBK", true));
  EXPECT_EQ(re.MatchCount(), 0);
  ASSERT_TRUE(re.Search("(反馈)+", "x反馈反馈y"));
  EXPECT_EQ(re.MatchText(1), "反馈反馈");
  EXPECT_EQ(re.ReplaceMatches("成功"), "x成功y");
}

TEST(RegexObject, QuoteEscape) {
  RegexObject re;
  // The last flag turns each "#引号" in the pattern into a double quote, as GetPattern shows. The
  // next search, without that flag, matches the token literally.
  ASSERT_TRUE(re.Search("charset=#引号(\\w+)#引号", "charset=\"gbk\"", false, true, true, true));
  EXPECT_EQ(re.SubmatchText(1, 1), "gbk");
  EXPECT_EQ(re.GetPattern(), "charset=\"(\\w+)\"");
  ASSERT_TRUE(re.Search("#引号", "#引号"));
  EXPECT_EQ(re.MatchCount(), 1);
}

// A rejected pattern and one that backtracks without end both make Search false and leave every
// result empty. The pattern text is still stored.
TEST(RegexObject, RejectedAndRunawayPatternsGiveFalse) {
  RegexObject re;
  EXPECT_FALSE(re.Search("([a-", "abc"));
  EXPECT_EQ(re.GetPattern(), "([a-");
  EXPECT_EQ(re.MatchCount(), 0);
  int position = -9;
  EXPECT_EQ(re.MatchText(1, &position), "");
  EXPECT_EQ(position, 0);
  EXPECT_EQ(re.ReplaceMatches("x"), "");

  EXPECT_FALSE(re.Search("(a+)+$", Text(30, 'a') + "b"));
  EXPECT_EQ(re.MatchCount(), 0);
}

TEST(RegexObject, BeforeAnySearchEverythingIsEmpty) {
  RegexObject re;
  EXPECT_EQ(re.GetPattern(), "");
  EXPECT_EQ(re.MatchCount(), 0);
  EXPECT_EQ(re.SubmatchCount(), 0);
  EXPECT_EQ(re.ReplaceMatches("x"), "");
  int position = -9;
  EXPECT_EQ(re.SubmatchText(1, 1, &position), "");
  EXPECT_EQ(position, -2);  // the empty subject holds not even the empty text
}

// Each object, copies included, initialises COM once when constructed and uninitialises when
// destroyed. A copy keeps the results it was copied with, so a later Search on the original does
// not touch them. Assignment takes the original's current results.
TEST(RegexObject, CopiesShareResultsAndBalanceCom) {
  int depth = hooks::ComInitializeDepth();
  {
    RegexObject re;
    EXPECT_EQ(hooks::ComInitializeDepth(), depth + 1);
    ASSERT_TRUE(re.Search("\\d", "a1b2"));
    RegexObject copy = re;
    EXPECT_EQ(hooks::ComInitializeDepth(), depth + 2);
    ASSERT_TRUE(re.Search("x", "y"));
    EXPECT_EQ(copy.MatchCount(), 2);
    EXPECT_EQ(copy.ReplaceMatches("#"), "a#b#");
    copy = re;
    EXPECT_EQ(copy.MatchCount(), 0);
    EXPECT_EQ(copy.GetPattern(), "x");
  }
  EXPECT_EQ(hooks::ComInitializeDepth(), depth);
}

}  // namespace
}  // namespace tangxi

// The "VBScript.RegExp" object, driven through the run time's COM operations
// as the program drives it. Compiled with GBK literals: texts handed to the
// object are GBK, and u"" literals are UTF-16.
#include <string>

#include <gtest/gtest.h>

#include "platform/com/com.h"
#include "platform/com/testing.h"

namespace tangxi {
namespace {

// Failures are recorded with EXPECT so the test goes on. An object that failed to be created makes
// the later calls give empty values.
ComObject NewRegExp(const Text& pattern, bool global = true, bool ignoreCase = false,
                    bool multiline = false) {
  ComObject re;
  EXPECT_TRUE(InstantiateComObject(re, "VBScript.RegExp"));
  EXPECT_TRUE(WriteComProperty(re, "Pattern", pattern));
  EXPECT_TRUE(WriteComProperty(re, "Global", global));
  EXPECT_TRUE(WriteComProperty(re, "IgnoreCase", ignoreCase));
  EXPECT_TRUE(WriteComProperty(re, "Multiline", multiline));
  return re;
}

// The values of every match, joined by "|"; "<failed>" when Execute failed.
Text Matches(ComObject re, const Variant& subject) {
  // Execute gives an empty object when the pattern is rejected or the search gives up. Item takes
  // a zero-based index.
  ComObject matches = CallComObjectMethod(re, "Execute", {subject});
  if (IsComObjectEmpty(matches))
    return "<failed>";
  Text joined;
  int count = static_cast<int>(ReadComNumberProperty(matches, "Count"));
  for (int i = 0; i < count; ++i) {
    ComObject match = ReadComObjectProperty(matches, "Item", {i});
    joined += (i > 0 ? "|" : "") + VariantToText(ReadComProperty(match, "Value"));
  }
  return joined;
}

// The ProgID is looked up ignoring case. After CopyComObject both variables refer to the same
// object, and clearing one leaves the other. A failed InstantiateComObject empties its target even
// though it held an object before.
TEST(ComObjects, CreatedByProgIdIgnoringCase) {
  ComObject re;
  EXPECT_TRUE(InstantiateComObject(re, "vbscript.regexp"));
  EXPECT_FALSE(IsComObjectEmpty(re));
  ComObject copy;
  CopyComObject(copy, re);
  EXPECT_TRUE(copy == re);
  ClearComObject(re);
  EXPECT_TRUE(IsComObjectEmpty(re));
  EXPECT_FALSE(IsComObjectEmpty(copy));

  ComObject unknown;
  CopyComObject(unknown, copy);
  EXPECT_FALSE(InstantiateComObject(unknown, "No.Such.Class"));
  EXPECT_TRUE(IsComObjectEmpty(unknown));
}

// Each call on an empty object either fails or gives an empty value.
TEST(ComObjects, CallsOnAnEmptyObjectGiveEmptyValues) {
  ComObject none;
  EXPECT_FALSE(WriteComProperty(none, "Pattern", "x"));
  EXPECT_EQ(ReadComTextProperty(none, "Pattern"), "");
  EXPECT_EQ(ReadComNumberProperty(none, "Count"), 0);
  EXPECT_TRUE(IsComObjectEmpty(ReadComObjectProperty(none, "Item", {0})));
  EXPECT_TRUE(ReadComProperty(none, "Value").IsEmpty());
  EXPECT_FALSE(CallComMethod(none, "Execute", {"x"}));
  EXPECT_EQ(CallComTextMethod(none, "Replace", {"x", "y"}), "");
}

// Only the first CoInitialize on a thread gives S_OK and nested ones give S_FALSE. Each call still
// needs its own CoUninitialize before the depth returns to where it started.
TEST(CoInitialize, NestsInPairs) {
  int depth = hooks::ComInitializeDepth();
  EXPECT_EQ(CoInitialize(nullptr), depth == 0 ? S_OK : S_FALSE);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(hooks::ComInitializeDepth(), depth);
}

// Integers and doubles become decimal text and true becomes "True". UTF-16 text is turned into
// GBK, with "?" for a character that has no GBK form, and a byte array gives "".
TEST(Variants, AssignCopyClearAndText) {
  Variant v;
  EXPECT_EQ(VariantToText(v), "");
  AssignVariant(v, "反馈");
  ASSERT_NE(v.String(), nullptr);
  EXPECT_EQ(*v.String(), u"反馈");
  EXPECT_EQ(VariantToText(v), "反馈");
  Variant copy;
  CopyVariant(copy, v);
  ClearVariant(v);
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_EQ(VariantToText(copy), "反馈");
  EXPECT_EQ(VariantToText(Variant(std::int32_t{-7})), "-7");
  EXPECT_EQ(VariantToText(Variant(1.5)), "1.5");
  EXPECT_EQ(VariantToText(Variant(true)), "True");
  EXPECT_EQ(VariantToText(Variant(std::u16string(u"a\uAC00"))), "a?");
  EXPECT_EQ(VariantToText(Variant(ByteSet("ab", 2))), "");
}

TEST(RegExp, PropertiesReadBackAndUnknownOnesFail) {
  ComObject re = NewRegExp("\\d+", true, true, false);
  EXPECT_EQ(ReadComTextProperty(re, "Pattern"), "\\d+");
  EXPECT_EQ(ReadComTextProperty(re, "pattern"), "\\d+");
  // Property names ignore case. Booleans read as -1 when taken as a number and as "True" or
  // "False" as text. Unknown names, and a byte array written to a boolean property, fail.
  EXPECT_EQ(ReadComNumberProperty(re, "Global"), -1);  // VARIANT_TRUE
  EXPECT_EQ(ReadComTextProperty(re, "Multiline"), "False");
  EXPECT_FALSE(WriteComProperty(re, "Singleline", true));
  EXPECT_FALSE(WriteComProperty(re, "Global", ByteSet("x", 1)));
  EXPECT_TRUE(ReadComProperty(re, "Singleline").IsEmpty());
}

TEST(RegExp, ExecuteGivesMatchesWithUtf16Positions) {
  ComObject re = NewRegExp("(\\d)(x)?");
  ComObject matches = CallComObjectMethod(re, "Execute", {"啊啊1b2x"});
  ASSERT_FALSE(IsComObjectEmpty(matches));
  EXPECT_EQ(ReadComNumberProperty(matches, "Count"), 2);

  ComObject second = ReadComObjectProperty(matches, "Item", {1});
  EXPECT_EQ(ReadComTextProperty(second, "Value"), "2x");
  // Each of the two GBK characters before "1" is one UTF-16 unit, so "2x" starts at unit 4 though
  // it sits at byte 6.
  EXPECT_EQ(ReadComNumberProperty(second, "FirstIndex"), 4);  // UTF-16 units, not bytes
  EXPECT_EQ(ReadComNumberProperty(second, "Length"), 2);

  ComObject first = ReadComObjectProperty(matches, "Item", {0});
  ComObject groups = ReadComObjectProperty(first, "SubMatches");
  EXPECT_EQ(ReadComNumberProperty(groups, "Count"), 2);
  EXPECT_EQ(ReadComTextProperty(groups, "Item", {0}), "1");
  // A group that took no part is Empty.
  EXPECT_TRUE(ReadComProperty(groups, "Item", {1}).IsEmpty());
  // Index 2 is past the last group, so nothing comes back.
  EXPECT_TRUE(IsComObjectEmpty(ReadComObjectProperty(groups, "Item", {2})));

  EXPECT_TRUE(IsComObjectEmpty(ReadComObjectProperty(matches, "Item", {2})));
  EXPECT_TRUE(IsComObjectEmpty(ReadComObjectProperty(matches, "Item", {-1})));
}

TEST(RegExp, SurrogatePairsCountTwoUnits) {
  ComObject re = NewRegExp("x");
  ComObject matches = CallComObjectMethod(re, "Execute", {std::u16string(u"\U0001F600x")});
  ComObject match = ReadComObjectProperty(matches, "Item", {0});
  // The emoji before "x" takes a surrogate pair, two units, so "x" starts at unit 2.
  EXPECT_EQ(ReadComNumberProperty(match, "FirstIndex"), 2);
}

struct MatchCase {
  const char* pattern;
  Text subject;
  bool global, ignoreCase, multiline;
  Text expected;  // values joined by "|", "<failed>" when Execute fails
};

TEST(RegExp, Dialect) {
  // For "x*" over "axb": an empty match before "a", then "x", then empty matches before "b" and at
  // the end. The four values join as "|x||".
  const MatchCase cases[] = {
      {"\\d", "a1b2", true, false, false, "1|2"},
      {"\\d", "a1b2", false, false, false, "1"},
      // \d, \w and \s are ASCII only.
      {"\\d", "１2", true, false, false, "2"},
      {"\\w+", "ab啊cd", true, false, false, "ab|cd"},
      {"\\s", "a　b c", true, false, false, " "},
      // IgnoreCase folds letters beyond ASCII too.
      {"ａb", "Ａb ａB", true, true, false, "Ａb|ａB"},
      {"ab", "AB", true, false, false, ""},
      // "." never matches a line break.
      {"a.b", "a\rb a\nb a-b", true, false, false, "a-b"},
      {"<meta.+?charset", "<meta x\r\ncharset", true, true, true, ""},
      // "^" and "$" at line breaks only under Multiline, and "$" never
      // before a final line break without it.
      {"^\\w", "a\r\nb\nc\rd", true, false, true, "a|b|c|d"},
      {"^\\w", "a\r\nb", true, false, false, "a"},
      {"\\w$", "a\r\nb", true, false, true, "a|b"},
      {"a$", "a\n", true, false, false, ""},
      // Escapes and classes of the component's dialect.
      {"\\u0041\\x42", "xAB", true, false, false, "AB"},
      {"[^]", "ab", true, false, false, "a|b"},
      {"a[]", "a", true, false, false, ""},
      // After an empty match the search goes on one character further.
      {"x*", "axb", true, false, false, "|x||"},
      {"(?:)", "啊", true, false, false, "|"},
      // Rejected patterns make Execute fail.
      {"(", "x", true, false, false, "<failed>"},
      {"a{2,1}", "x", true, false, false, "<failed>"},
      {"\\C", "x", true, false, false, "<failed>"},
  };
  // Each case gets a new object so one case's flags cannot carry into the next.
  for (const MatchCase& c : cases) {
    ComObject re = NewRegExp(c.pattern, c.global, c.ignoreCase, c.multiline);
    EXPECT_EQ(Matches(re, c.subject), c.expected) << c.pattern;
  }
}

TEST(RegExp, SubjectWithInvalidUtf16IsStillSearched) {
  ComObject re = NewRegExp("b.");
  std::u16string subject = u"a";
  subject += char16_t{0xD800};
  subject += u"bc";
  ComObject matches = CallComObjectMethod(re, "Execute", {subject});
  ASSERT_FALSE(IsComObjectEmpty(matches));
  ComObject match = ReadComObjectProperty(matches, "Item", {0});
  EXPECT_EQ(ReadComTextProperty(match, "Value"), "bc");
  // The lone surrogate counts as one unit, so "bc" starts at unit 2.
  EXPECT_EQ(ReadComNumberProperty(match, "FirstIndex"), 2);
}

// The engine gives up instead of backtracking at length. Execute then returns an empty object,
// Replace returns "" and Test fails.
TEST(RegExp, RunawayBacktrackingFailsInsteadOfHanging) {
  ComObject re = NewRegExp("(a+)+$");
  Text subject = Text(30, 'a') + "b";
  EXPECT_TRUE(IsComObjectEmpty(CallComObjectMethod(re, "Execute", {subject})));
  EXPECT_EQ(CallComTextMethod(re, "Replace", {subject, "x"}), "");
  EXPECT_FALSE(CallComMethod(re, "Test", {subject}));
}

// Test returns a Boolean, read as text here. Execute with no argument and an unknown method name
// both fail.
TEST(RegExp, TestMethod) {
  ComObject re = NewRegExp("b+");
  EXPECT_EQ(CallComTextMethod(re, "Test", {"abbc"}), "True");
  EXPECT_EQ(CallComTextMethod(re, "Test", {"ac"}), "False");
  EXPECT_FALSE(CallComMethod(re, "Execute", {}));
  EXPECT_FALSE(CallComMethod(re, "NoSuchMethod", {"x"}));
}

// $n is group n; two digits are read only when that group exists, so "$10" is group 1 followed by
// "0". $$ gives "$", $& the whole match, $` the text before it and $' the text after. $0, $x, a
// group past the last one, and a trailing "$" stay as written.
TEST(RegExp, ReplaceExpandsTheComponentsTokens) {
  struct Case {
    const char* pattern;
    Text replacement;
    Text expected;
  };
  const Case cases[] = {
      {"(\\w+)@(\\w+)", "$2 at $1", "x site at joe y"},
      {"(\\w+)@(\\w+)", "[$&]", "x [joe@site] y"},
      {"(\\w+)@(\\w+)", "<$`>", "x <x > y"},
      {"(\\w+)@(\\w+)", "<$'>", "x < y> y"},
      {"(\\w+)@(\\w+)", "$$1", "x $1 y"},
      {"(\\w+)@(\\w+)", "$3|$0|$x|$", "x $3|$0|$x|$ y"},
      {"(\\w+)@(\\w+)", "$10", "x joe0 y"},  // no group 10: group 1, then "0"
      {"(\\w+)@(\\w+)", "$02", "x site y"},
      {"(\\w+)@(\\w+)(z)?", "$3.", "x . y"},  // a group that took no part is ""
      {"()()()()()()()()()()(\\w+)@(\\w+)", "$11", "x joe y"},
      {"(\\w+)@", "啊", "x 啊site y"},
  };
  for (const Case& c : cases) {
    ComObject re = NewRegExp(c.pattern);
    EXPECT_EQ(CallComTextMethod(re, "Replace", {"x joe@site y", c.replacement}), c.expected)
        << c.pattern << " / " << c.replacement;
  }
  ComObject digits = NewRegExp("\\d");
  EXPECT_EQ(CallComTextMethod(digits, "Replace", {"a1b2", "#"}), "a#b#");
  // Global written after creation applies to the next Replace.
  WriteComProperty(digits, "Global", false);
  EXPECT_EQ(CallComTextMethod(digits, "Replace", {"a1b2", "#"}), "a#b2");
  ComObject empty = NewRegExp("x*");
  // Worked example: "-" for the empty match before "a", "-" for "x", "-" for the empty match
  // before "b", and "-" at the end.
  EXPECT_EQ(CallComTextMethod(empty, "Replace", {"axb", "-"}), "-a--b-");
  ComObject broken = NewRegExp("(");
  // A rejected pattern makes Replace return "" rather than the subject.
  EXPECT_EQ(CallComTextMethod(broken, "Replace", {"x", "y"}), "");
}

}  // namespace
}  // namespace tangxi

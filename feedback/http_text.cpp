/*
 * Header and cookie text helpers built on 1-based byte positions. NormalizeHeaderNames runs each
 * header name through CapitalizeFirst, and GetHeaderValue finds its value with TextAfter.
 * MergeCookies relies on CookieName and CookieListHasName, then passes its result to
 * RemoveDuplicateItems. RemoveDuplicateItems in turn uses SplitCharacters and FindInTextArray.
 */
#include "feedback/http_text.h"

namespace tangxi {
namespace {

// A delimiter may carry a double quote written as "#引号", which callers can
// put inside a literal without escaping.
Text UnescapeQuotes(const Text& delimiter) {
  return ReplaceSubtext(delimiter, "#引号", "\"");
}

}  // namespace

Text CapitalizeFirst(const Text& text) {
  if (TextLength(text) == 0)
    return "";
  // Only the first byte is examined, so a text starting with a double-byte character is returned
  // unchanged.
  Text first = TextLeft(text, 1);
  int code = CharCode(first);
  if (code >= 'a' && code <= 'z')
    first = ToUpperCase(first);
  // Position 2 onward is the rest, so "cookie" becomes "C" + "ookie".
  return first + TextMiddle(text, 2, TextLength(text) - 1);
}

Text NormalizeHeaderNames(const Text& block) {
  Text result;
  for (const Text& line : SplitText(block, "\r\n")) {
    int colon = FindSubtext(line, ":");
    if (colon == -1)
      continue;
    // The colon position is 1-based, so colon - 1 bytes is exactly the name: "content-type: x"
    // gives "content-type".
    Text name = TextLeft(line, colon - 1);
    Text newName;
    if (FindSubtext(name, "-") != -1) {
      for (const Text& piece : SplitText(name, "-"))
        newName += CapitalizeFirst(piece) + "-";
      // Every piece adds one "-", so the last one is cut off: "content-type" gives
      // "Content-Type-", then "Content-Type".
      newName = TextLeft(newName, TextLength(newName) - 1);
    } else {
      newName = CapitalizeFirst(name);
    }
    // Taking the rest by length keeps a trailing "-" of the name that the
    // split dropped.
    Text rest = TextRight(line, TextLength(line) - TextLength(newName));
    result += newName + rest + "\r\n";
  }
  // Drops the CR LF added after the last kept line.
  return TextLeft(result, TextLength(result) - 2);
}

Text GetHeaderValue(const Text& block, const Text& name) {
  for (const Text& line : SplitText(block, "\r\n")) {
    // The match is by prefix, so a longer name that starts with `name` also matches.
    if (TextLeft(line, TextLength(name)) == name)
      return TextAfter(line, name + ": ");
  }
  return "";
}

Text TextAfter(const Text& text, const Text& sought, int start, bool ignoreCase) {
  int length = TextLength(text);
  int found;
  if (start >= 0) {
    found = FindSubtextReverse(text, sought, length - start, ignoreCase);
  } else {
    // Negating INT_MIN would overflow, so it is mapped to INT_MAX; a start of -1 searches from the
    // beginning, like 0.
    int from = start == INT_MIN ? INT_MAX : -start;
    if (from == 1)
      from = 0;
    found = FindSubtext(text, sought, from, ignoreCase);
  }
  if (found == -1)
    return "";
  // With found being 1-based, "a: b" and ": " give found 2, so 4 - 2 - 2 + 1 = 1 byte: "b".
  return TextRight(text, length - TextLength(sought) - found + 1);
}

Text TextBefore(const Text& text, const Text& sought, int start, bool ignoreCase) {
  int length = TextLength(text);
  int found;
  if (start >= 0) {
    found = FindSubtext(text, sought, start, ignoreCase);
  } else {
    int skip = start == INT_MIN ? INT_MAX : -start;
    if (skip == 1)
      skip = 0;
    found = FindSubtextReverse(text, sought, length - skip, ignoreCase);
  }
  if (found == -1)
    return "";
  // "Set-Cookie: a" with ": " gives found 11, so the first 10 bytes: "Set-Cookie".
  return TextLeft(text, found - 1);
}

Text TextBetween(const Text& text, const Text& left, const Text& right, int start,
                 bool ignoreCase) {
  Text leftDelimiter = UnescapeQuotes(left);
  Text rightDelimiter = UnescapeQuotes(right);
  int p = FindSubtext(text, leftDelimiter, start, ignoreCase);
  if (p == -1)
    return "";
  // c is the first position after the left delimiter: "x=1;" with "x=" gives p 1, c 3, and ";" at
  // q 4 yields 1 byte, "1".
  int c = p + TextLength(leftDelimiter);
  int q = FindSubtext(text, rightDelimiter, c, ignoreCase);
  if (q == -1)
    return "";
  return TextMiddle(text, c, q - c);
}

Text CookieName(const Text& item) {
  int equals = FindSubtext(item, "=");
  return TrimBothEnds(equals == -1 ? item : TextLeft(item, equals - 1));
}

bool CookieListHasName(const TextArray& items, const Text& name) {
  for (const Text& item : items) {
    if (CookieName(item) == name)
      return true;
  }
  return false;
}

Text MergeCookies(Text& oldList, Text& newList) {
  oldList = TrimBothEnds(oldList);
  // The added blank turns a trailing ";" into the "; " separator the split below looks for.
  if (TextRight(oldList, 1) == ";")
    oldList += " ";
  newList = TrimBothEnds(newList);
  if (TextRight(newList, 1) == ";")
    newList += " ";

  TextArray oldItems = SplitText(oldList, "; ");
  TextArray merged = SplitText(newList, "; ");
  // New values win; of several old items with one name only the first
  // survives, because the array grows as old items join it.
  for (const Text& item : oldItems) {
    if (!CookieListHasName(merged, CookieName(item)))
      merged.push_back(item);
  }

  oldList = "";
  for (const Text& item : merged) {
    // The test is on the last 8 bytes, so any item ending in "=deleted" is dropped, whatever its
    // name.
    if (TextRight(item, 8) != "=deleted")
      oldList += item + "; ";
  }
  oldList = TextLeft(oldList, TextLength(oldList) - 2);
  // Also removes items that are identical in full.
  oldList = RemoveDuplicateItems(oldList, "; ", true);
  return oldList;
}

Text RemoveDuplicateItems(const Text& text, const Text& separator, bool splitBySeparator) {
  TextArray items;
  if (splitBySeparator)
    items = SplitText(text, separator);
  else
    SplitCharacters(text, items);
  TextArray kept;
  Text result;
  for (const Text& item : items) {
    // Each item is compared with all kept items, so the cost grows with the square of the item
    // count.
    if (FindInTextArray(kept, item) != -1)
      continue;
    kept.push_back(item);
    result += item + separator;
  }
  return TextLeft(result, TextLength(result) - TextLength(separator));
}

int SplitCharacters(const Text& text, TextArray& items) {
  items.clear();
  int length = TextLength(text);
  int position = 1;
  while (position <= length) {
    int code = CharCode(text, position);
    // A byte of 0x81 or more starts a two-byte character unless it is the last byte, so "a中\r\n"
    // gives "a", "中" and "\r\n".
    bool pair = (code >= 0x81 && position < length) ||
                (code == '\r' && CharCode(text, position + 1) == '\n');
    int step = pair ? 2 : 1;
    items.push_back(TextMiddle(text, position, step));
    position += step;
  }
  return static_cast<int>(items.size());
}

int FindInTextArray(const TextArray& items, const Text& text) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == text)
      return static_cast<int>(i) + 1;
  }
  return -1;
}

}  // namespace tangxi

// Header and cookie text helpers of the HTTP request: header-name
// normalisation, header lookup, cutting a text before, after or between
// delimiters, cookie merging, duplicate removal, splitting into characters
// and searching a text array. Positions are 1-based byte positions of GBK
// texts; nothing found gives "", -1 or false.
#pragma once

#include "platform/runtime/text_ops.h"
#include "platform/runtime/types.h"

namespace tangxi {

// Capitalises the first letter of each "-"-separated piece of every header
// name in a CR LF block; drops lines without ":"; no CR LF after the last.
Text NormalizeHeaderNames(const Text& block);

// Upper-cases the first byte when it is an ASCII letter.
Text CapitalizeFirst(const Text& text);

// The value of the first line that begins with `name` (case-sensitive), or "".
Text GetHeaderValue(const Text& block, const Text& name);

// The bytes after `sought`: start 0 or more looks for the last occurrence
// within the first (length - start) bytes, a negative start for the first
// occurrence from position -start.
Text TextAfter(const Text& text, const Text& sought, int start = 0, bool ignoreCase = false);

// The bytes before `sought`: start 0 or more looks for the first occurrence
// from position start, a negative start for the last occurrence within the
// first (length - (-start)) bytes.
Text TextBefore(const Text& text, const Text& sought, int start = 0, bool ignoreCase = false);

// The bytes between the first `left` from `start` on and the next `right`.
// "#引号" in a delimiter stands for a double quote.
Text TextBetween(const Text& text, const Text& left, const Text& right, int start = 0,
                 bool ignoreCase = false);

// Merges two "name=value; " lists: the new items first, then the old items
// whose names the new list lacks; items whose value is "deleted" go. Both
// lists are trimmed in place, and the old list receives the merged list,
// which is also returned.
Text MergeCookies(Text& oldList, Text& newList);

// The text before the first "=" (all of it without one), blanks trimmed.
Text CookieName(const Text& item);

bool CookieListHasName(const TextArray& items, const Text& name);

// Keeps the first of equal items, split at `separator` or into characters,
// and joins them with `separator`.
Text RemoveDuplicateItems(const Text& text, const Text& separator, bool splitBySeparator);

// Fills `items` with the characters of the text (a double-byte character or a
// CR LF pair is one item) and returns their number.
int SplitCharacters(const Text& text, TextArray& items);

// The 1-based index of the first item equal to `text`, or -1.
int FindInTextArray(const TextArray& items, const Text& text);

}  // namespace tangxi

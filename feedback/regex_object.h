// The regular-expression object of the HTTP request: one call runs a
// pattern over a subject through the "VBScript.RegExp" component; further
// calls read the matches and their groups or replace the matches. Match and
// group indexes start at 1; positions are 0-based byte offsets into the
// subject.
#pragma once

#include "platform/com/com.h"
#include "platform/runtime/types.h"

namespace tangxi {

class RegexObject {
 public:
  // Construction and destruction bracket the object's use of COM.
  RegexObject();
  ~RegexObject();
  // A copy shares the component and the match collection and holds its own
  // copy of the subject.
  RegexObject(const RegexObject& other);
  RegexObject& operator=(const RegexObject& other);

  // Runs the pattern over the subject. True when the component returned a
  // match collection, even an empty one; false when it rejected the pattern.
  // With `quoteEscape`, "#引号" in the pattern stands for a double quote.
  bool Search(const Text& pattern, const Text& subject, bool caseSensitive = false,
              bool multiline = true, bool global = true, bool quoteEscape = false);

  // The pattern in force; "" before any Search.
  Text GetPattern() const;

  // The subject with the matches of the last Search replaced; "" on failure.
  Text ReplaceMatches(const Text& replacement);

  int MatchCount() const;

  // The text of a match; `position`, when given, receives its byte offset
  // in the subject.
  Text MatchText(int matchIndex, int* position = nullptr) const;

  // The text of a group of a match; `position` as for MatchText.
  Text SubmatchText(int matchIndex, int groupIndex, int* position = nullptr) const;

  // The number of groups of the first match; 0 when nothing matched.
  int SubmatchCount() const;

 private:
  // Where `text` lies in the subject, searching from the match's character
  // index taken as a byte position.
  int PositionInSubject(const Text& text, const ComObject& match) const;

  ComObject component_;
  ComObject matches_;
  Variant subject_;
};

}  // namespace tangxi

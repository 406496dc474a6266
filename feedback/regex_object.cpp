/*
 * Wraps the "VBScript.RegExp" component for one subject at a time. Search creates a fresh
 * component, sets its flags and pattern, keeps the subject in `subject_` and stores the match
 * collection in `matches_`. The other methods read from those two: counts, match and group texts
 * and positions come from `matches_`, and ReplaceMatches re-runs the component over `subject_`. So
 * Search must come first; before it, every reader gets "" or 0 from the empty objects.
 */
#include "feedback/regex_object.h"

#include "platform/runtime/text_ops.h"

namespace tangxi {
namespace {

// The component counts matches and groups from 0.
std::int32_t ZeroBased(int index) {
  // Maps 1 to 0, 2 to 1 and so on; INT_MIN becomes -1 because INT_MIN - 1 would overflow, and the
  // collections reject any negative index.
  return index == INT_MIN ? -1 : index - 1;
}

}  // namespace

RegexObject::RegexObject() {
  // Raises this thread's COM depth by one; the destructor lowers it again.
  CoInitialize(nullptr);
}

RegexObject::~RegexObject() {
  ClearComObject(component_);
  ClearComObject(matches_);
  ClearVariant(subject_);
  // Comes after the component, matches and subject are released, so they are gone before this
  // object's use of COM ends.
  CoUninitialize();
}

RegexObject::RegexObject(const RegexObject& other) {
  // Every object, copies included, is one use of COM that its destructor
  // ends.
  CoInitialize(nullptr);
  CopyComObject(component_, other.component_);
  CopyComObject(matches_, other.matches_);
  CopyVariant(subject_, other.subject_);
}

RegexObject& RegexObject::operator=(const RegexObject& other) {
  // Leaves the COM depth as it is, since this object already holds its own use; the old component
  // and matches are released by the overwrite.
  CopyComObject(component_, other.component_);
  CopyComObject(matches_, other.matches_);
  CopyVariant(subject_, other.subject_);
  return *this;
}

bool RegexObject::Search(const Text& pattern, const Text& subject, bool caseSensitive,
                         bool multiline, bool global, bool quoteEscape) {
  // Both are dropped first, so a failed Search leaves no matches from an earlier one.
  ClearComObject(component_);
  ClearComObject(matches_);
  InstantiateComObject(component_, "VBScript.RegExp");
  WriteComProperty(component_, "IgnoreCase", !caseSensitive);
  WriteComProperty(component_, "Multiline", multiline);
  // The component has no such property: the write fails, and "." keeps
  // stopping at line breaks.
  WriteComProperty(component_, "Singleline", true);
  WriteComProperty(component_, "Global", global);
  WriteComProperty(component_, "Pattern",
                   quoteEscape ? ReplaceSubtext(pattern, "#引号", "\"") : pattern);
  AssignVariant(subject_, subject);
  // When the component could not be created or the pattern does not compile, the call fails and
  // `matches_` stays empty, so Search returns false.
  matches_ = CallComObjectMethod(component_, "Execute", {subject_});
  return !IsComObjectEmpty(matches_);
}

Text RegexObject::GetPattern() const {
  if (IsComObjectEmpty(component_))
    return "";
  return ReadComTextProperty(component_, "Pattern");
}

Text RegexObject::ReplaceMatches(const Text& replacement) {
  Variant replacementVariant;
  AssignVariant(replacementVariant, replacement);
  // The component runs its search again over the stored subject with the flags of the last Search;
  // with no component the call fails and gives "".
  return CallComTextMethod(component_, "Replace", {subject_, replacementVariant});
}

int RegexObject::MatchCount() const {
  if (IsComObjectEmpty(matches_))
    return 0;
  return static_cast<int>(ReadComNumberProperty(matches_, "Count"));
}

int RegexObject::PositionInSubject(const Text& text, const ComObject& match) const {
  int firstIndex = static_cast<int>(ReadComNumberProperty(match, "FirstIndex"));
  // A character takes at least one byte, so the character index is never
  // past the match's byte position.
  return FindSubtext(VariantToText(subject_), text, firstIndex) - 1;
}

Text RegexObject::MatchText(int matchIndex, int* position) const {
  // An index out of range yields the empty object, so the text read below is "".
  ComObject match = ReadComObjectProperty(matches_, "Item", {ZeroBased(matchIndex)});
  Text text = VariantToText(ReadComProperty(match, "Value"));
  if (position != nullptr)
    *position = PositionInSubject(text, match);
  return text;
}

Text RegexObject::SubmatchText(int matchIndex, int groupIndex, int* position) const {
  ComObject match = ReadComObjectProperty(matches_, "Item", {ZeroBased(matchIndex)});
  ComObject groups = ReadComObjectProperty(match, "SubMatches");
  // A group that took no part in the match reads as Empty and so becomes "".
  Text text = VariantToText(ReadComProperty(groups, "Item", {ZeroBased(groupIndex)}));
  if (position != nullptr)
    *position = PositionInSubject(text, match);
  return text;
}

int RegexObject::SubmatchCount() const {
  // Reads the first match, so with no matches the empty object carries through and Count reads as
  // 0.
  ComObject match = ReadComObjectProperty(matches_, "Item", {0});
  ComObject groups = ReadComObjectProperty(match, "SubMatches");
  return static_cast<int>(ReadComNumberProperty(groups, "Count"));
}

}  // namespace tangxi

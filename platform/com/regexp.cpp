// "VBScript.RegExp" over PCRE2 in 16-bit mode, so that match positions are
// UTF-16 indexes as the component reports them.
//
// The component's dialect is JavaScript's; PCRE2 is set up to read it that
// way:
// - PCRE2_UTF with PCRE2_MATCH_INVALID_UTF: characters are Unicode (so
//   IgnoreCase folds Greek, Cyrillic and full-width letters too), yet a
//   subject holding a lone surrogate is still searched: the stray unit simply
//   matches nothing. Texts converted from GBK never hold one; a VARIANT
//   filled from elsewhere might.
// - No PCRE2_UCP: \d, \w, \s and \b stay ASCII, as in the component.
// - Newlines are CR, LF and CR LF (PCRE2_NEWLINE_ANYCRLF): "." never matches
//   a line break, and under Multiline "^" and "$" match at each of them.
// - PCRE2_DOLLAR_ENDONLY: without Multiline, "$" matches only at the very
//   end, never before a final line break.
// - PCRE2_ALT_BSUX: \uHHHH and \xHH escapes; PCRE2_ALLOW_EMPTY_CLASS: "[]"
//   matches nothing and "[^]" any character.
// - PCRE2_NEVER_BACKSLASH_C: \C could split a surrogate pair.
// Replace expands the component's own tokens ($1 to $99, $&, $`, $', $$)
// itself; PCRE2's substitution syntax differs.
//
// A pattern that backtracks without end hits the match limit (or the depth
// limit) and the call fails, as a pattern the component rejects does.

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/com/classes.h"

namespace tangxi::com {
namespace {

// About a tenth of a second of backtracking at most; ordinary patterns over
// page-sized subjects stay far below it.
constexpr std::uint32_t kMatchLimit = 1'000'000;
constexpr std::uint32_t kDepthLimit = 1'000'000;

constexpr std::uint32_t kBaseOptions = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_DOLLAR_ENDONLY |
                                       PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS |
                                       PCRE2_NEVER_BACKSLASH_C;

PCRE2_SPTR Units(const std::u16string& s) {
  return reinterpret_cast<PCRE2_SPTR>(s.data());
}

struct CodeFree {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataFree {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct MatchContextFree {
  void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct CompileContextFree {
  void operator()(pcre2_compile_context* context) const { pcre2_compile_context_free(context); }
};

// One match: the start and end of the whole match and of each group
// (PCRE2_UNSET for a group that took no part).
struct Found {
  std::vector<PCRE2_SIZE> offsets;
  PCRE2_SIZE Start(std::size_t group = 0) const { return offsets[2 * group]; }
  PCRE2_SIZE End(std::size_t group = 0) const { return offsets[2 * group + 1]; }
  bool Has(std::size_t group) const { return Start(group) != PCRE2_UNSET; }
};

std::int32_t ToIndex(PCRE2_SIZE units) {
  return static_cast<std::int32_t>(std::min<PCRE2_SIZE>(units, INT32_MAX));
}

bool IndexArg(std::span<const Variant> args, std::size_t count, std::size_t* index) {
  std::int32_t i = 0;
  if (args.size() != 1 || !args[0].AsInt(&i) || i < 0 || static_cast<std::size_t>(i) >= count)
    return false;
  *index = static_cast<std::size_t>(i);
  return true;
}

// --- SubMatches --------------------------------------------------------------

class SubMatches : public Dispatch {
 public:
  explicit SubMatches(std::vector<std::optional<std::u16string>> groups)
      : groups_(std::move(groups)) {}

  bool GetProperty(std::string_view name, std::span<const Variant> args, Variant* result) override {
    if (SameName(name, "Count") && args.empty()) {
      *result = static_cast<std::int32_t>(groups_.size());
      return true;
    }
    std::size_t i = 0;
    if ((SameName(name, "Item") || name.empty()) && IndexArg(args, groups_.size(), &i)) {
      // A group that took no part in the match is Empty, which reads as "".
      *result = groups_[i] ? Variant(*groups_[i]) : Variant();
      return true;
    }
    return false;
  }
  bool PutProperty(std::string_view, const Variant&) override { return false; }
  bool CallMethod(std::string_view, std::span<const Variant>, Variant*) override { return false; }

 private:
  std::vector<std::optional<std::u16string>> groups_;
};

// --- Match -------------------------------------------------------------------

class Match : public Dispatch {
 public:
  Match(const std::u16string& subject, const Found& found, std::size_t groups)
      : value_(subject.substr(found.Start(), found.End() - found.Start())),
        firstIndex_(ToIndex(found.Start())),
        length_(ToIndex(found.End() - found.Start())) {
    std::vector<std::optional<std::u16string>> texts;
    for (std::size_t g = 1; g <= groups; ++g) {
      if (found.Has(g))
        texts.emplace_back(subject.substr(found.Start(g), found.End(g) - found.Start(g)));
      else
        texts.emplace_back();
    }
    subMatches_ = ComObject(std::make_shared<SubMatches>(std::move(texts)));
  }

  bool GetProperty(std::string_view name, std::span<const Variant> args, Variant* result) override {
    if (!args.empty())
      return false;
    if (SameName(name, "Value") || name.empty())
      *result = value_;
    else if (SameName(name, "FirstIndex"))
      *result = firstIndex_;
    else if (SameName(name, "Length"))
      *result = length_;
    else if (SameName(name, "SubMatches"))
      *result = subMatches_;
    else
      return false;
    return true;
  }
  bool PutProperty(std::string_view, const Variant&) override { return false; }
  bool CallMethod(std::string_view, std::span<const Variant>, Variant*) override { return false; }

 private:
  std::u16string value_;
  std::int32_t firstIndex_;
  std::int32_t length_;
  ComObject subMatches_;
};

// --- MatchCollection ---------------------------------------------------------

class MatchCollection : public Dispatch {
 public:
  explicit MatchCollection(std::vector<ComObject> matches) : matches_(std::move(matches)) {}

  bool GetProperty(std::string_view name, std::span<const Variant> args, Variant* result) override {
    if (SameName(name, "Count") && args.empty()) {
      *result = static_cast<std::int32_t>(matches_.size());
      return true;
    }
    std::size_t i = 0;
    if ((SameName(name, "Item") || name.empty()) && IndexArg(args, matches_.size(), &i)) {
      *result = matches_[i];
      return true;
    }
    return false;
  }
  bool PutProperty(std::string_view, const Variant&) override { return false; }
  bool CallMethod(std::string_view, std::span<const Variant>, Variant*) override { return false; }

 private:
  std::vector<ComObject> matches_;
};

// --- RegExp ------------------------------------------------------------------

class RegExp : public Dispatch {
 public:
  bool GetProperty(std::string_view name, std::span<const Variant> args, Variant* result) override {
    if (!args.empty())
      return false;
    if (SameName(name, "Pattern"))
      *result = pattern_;
    else if (SameName(name, "IgnoreCase"))
      *result = ignoreCase_;
    else if (SameName(name, "Global"))
      *result = global_;
    else if (SameName(name, "Multiline"))
      *result = multiline_;
    else
      return false;
    return true;
  }

  bool PutProperty(std::string_view name, const Variant& value) override {
    bool flag = false;
    if (SameName(name, "Pattern")) {
      std::u16string pattern;
      if (!value.AsString(&pattern))
        return false;
      pattern_ = std::move(pattern);
    } else if (SameName(name, "IgnoreCase") && value.AsBool(&flag)) {
      ignoreCase_ = flag;
    } else if (SameName(name, "Global") && value.AsBool(&flag)) {
      global_ = flag;
    } else if (SameName(name, "Multiline") && value.AsBool(&flag)) {
      multiline_ = flag;
    } else {
      return false;
    }
    code_.reset();
    return true;
  }

  bool CallMethod(std::string_view name, std::span<const Variant> args, Variant* result) override {
    std::u16string subject;
    if (args.empty() || !args[0].AsString(&subject))
      return false;
    if (SameName(name, "Execute") && args.size() == 1)
      return Execute(subject, result);
    if (SameName(name, "Test") && args.size() == 1)
      return Test(subject, result);
    std::u16string replacement;
    if (SameName(name, "Replace") && args.size() == 2 && args[1].AsString(&replacement))
      return Replace(subject, replacement, result);
    return false;
  }

 private:
  bool Compile() {
    if (code_)
      return true;
    std::unique_ptr<pcre2_compile_context, CompileContextFree> context(
        pcre2_compile_context_create(nullptr));
    if (!context)
      return false;
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
    std::uint32_t options =
        kBaseOptions | (ignoreCase_ ? PCRE2_CASELESS : 0u) | (multiline_ ? PCRE2_MULTILINE : 0u);
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_.reset(
        pcre2_compile(Units(pattern_), pattern_.size(), options, &error, &offset, context.get()));
    if (!code_)
      return false;
    std::uint32_t groups = 0;
    pcre2_pattern_info(code_.get(), PCRE2_INFO_CAPTURECOUNT, &groups);
    groups_ = groups;
    return true;
  }

  // Every match (or only the first), as the component finds them: after an
  // empty match the search goes on one character further. False when the
  // pattern does not compile or a limit stops the match.
  bool FindAll(const std::u16string& subject, bool all, std::vector<Found>* found) {
    if (!Compile())
      return false;
    std::unique_ptr<pcre2_match_data, MatchDataFree> data(
        pcre2_match_data_create_from_pattern(code_.get(), nullptr));
    std::unique_ptr<pcre2_match_context, MatchContextFree> context(
        pcre2_match_context_create(nullptr));
    if (!data || !context)
      return false;
    pcre2_set_match_limit(context.get(), kMatchLimit);
    pcre2_set_depth_limit(context.get(), kDepthLimit);
    PCRE2_SIZE start = 0;
    while (start <= subject.size()) {
      int rc = pcre2_match(code_.get(), Units(subject), subject.size(), start, 0, data.get(),
                           context.get());
      if (rc == PCRE2_ERROR_NOMATCH)
        break;
      if (rc < 0)
        return false;
      const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
      // \K inside a lookaround can report a match that ends before it
      // starts; the component has no such thing.
      if (ov[0] < start || ov[1] < ov[0])
        return false;
      found->push_back(Found{std::vector<PCRE2_SIZE>(ov, ov + 2 * (groups_ + 1))});
      if (!all)
        break;
      start = ov[1];
      if (ov[1] == ov[0])
        start += StepAt(subject, start);
    }
    return true;
  }

  // Units in the character at `at`: a surrogate pair is stepped over whole,
  // because a search may not start between its halves.
  static PCRE2_SIZE StepAt(const std::u16string& s, PCRE2_SIZE at) {
    if (at + 1 < s.size() && s[at] >= 0xD800 && s[at] < 0xDC00 && s[at + 1] >= 0xDC00 &&
        s[at + 1] < 0xE000)
      return 2;
    return 1;
  }

  bool Execute(const std::u16string& subject, Variant* result) {
    std::vector<Found> found;
    if (!FindAll(subject, global_, &found))
      return false;
    std::vector<ComObject> matches;
    matches.reserve(found.size());
    for (const Found& f : found)
      matches.emplace_back(std::make_shared<Match>(subject, f, groups_));
    *result = ComObject(std::make_shared<MatchCollection>(std::move(matches)));
    return true;
  }

  bool Test(const std::u16string& subject, Variant* result) {
    std::vector<Found> found;
    if (!FindAll(subject, false, &found))
      return false;
    *result = !found.empty();
    return true;
  }

  bool Replace(const std::u16string& subject, const std::u16string& replacement, Variant* result) {
    std::vector<Found> found;
    if (!FindAll(subject, global_, &found))
      return false;
    std::u16string out;
    PCRE2_SIZE copied = 0;
    for (const Found& f : found) {
      out.append(subject, copied, f.Start() - copied);
      Expand(subject, f, replacement, &out);
      copied = f.End();
    }
    out.append(subject, copied);
    *result = std::move(out);
    return true;
  }

  // The component's replacement tokens: $& the match, $` the text before it,
  // $' the text after it, $$ a dollar, $n and $nn a group (the two-digit
  // form when that group exists, else the one-digit form followed by the
  // digit). Any other "$" stands for itself, as does $n for a group the
  // pattern does not have; a group that took no part gives "".
  void Expand(const std::u16string& subject, const Found& f, const std::u16string& replacement,
              std::u16string* out) const {
    auto digit = [&](std::size_t i) -> int {
      return i < replacement.size() && replacement[i] >= u'0' && replacement[i] <= u'9'
                 ? replacement[i] - u'0'
                 : -1;
    };
    auto group = [&](std::size_t g) {
      if (f.Has(g))
        out->append(subject, f.Start(g), f.End(g) - f.Start(g));
    };
    for (std::size_t i = 0; i < replacement.size(); ++i) {
      char16_t c = replacement[i];
      if (c != u'$' || i + 1 == replacement.size()) {
        out->push_back(c);
        continue;
      }
      char16_t next = replacement[i + 1];
      int d1 = digit(i + 1);
      int d2 = digit(i + 2);
      if (next == u'$') {
        out->push_back(u'$');
        ++i;
      } else if (next == u'&') {
        group(0);
        ++i;
      } else if (next == u'`') {
        out->append(subject, 0, f.Start());
        ++i;
      } else if (next == u'\'') {
        out->append(subject, f.End());
        ++i;
      } else if (d1 >= 0 && d2 >= 0 && d1 * 10 + d2 >= 1 &&
                 static_cast<std::size_t>(d1 * 10 + d2) <= groups_) {
        group(static_cast<std::size_t>(d1 * 10 + d2));
        i += 2;
      } else if (d1 >= 1 && static_cast<std::size_t>(d1) <= groups_) {
        group(static_cast<std::size_t>(d1));
        ++i;
      } else {
        out->push_back(c);
      }
    }
  }

  std::u16string pattern_;
  bool ignoreCase_ = false;
  bool global_ = false;
  bool multiline_ = false;
  std::unique_ptr<pcre2_code, CodeFree> code_;
  std::size_t groups_ = 0;
};

}  // namespace

std::shared_ptr<Dispatch> CreateRegExp() {
  return std::make_shared<RegExp>();
}

}  // namespace tangxi::com

/*
 * Implements the run time's COM layer: a per-thread initialisation counter, the coercions of
 * Variant, and the free functions that create objects from `kClasses` by ProgID and forward
 * property reads, writes and method calls to their Dispatch. Every read goes through Read and
 * every call through Call, which check for an empty object and pass the arguments on as a span.
 * Text crosses between GBK and UTF-16 only in the Variant constructors and VariantToText. Each
 * failure becomes an empty result rather than an error.
 */
#include "platform/com/com.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/com/classes.h"
#include "platform/com/testing.h"
#include "platform/runtime/ascii.h"
#include "platform/win32/gbk.h"

namespace tangxi {
namespace {

// COM initialisation belongs to a thread, as in COM.
thread_local int gInitializeDepth = 0;

// Pairs a ProgID with the factory that InstantiateComObject calls for it.
struct ComClass {
  std::string_view progId;
  std::shared_ptr<Dispatch> (*create)();
};

// The classes the platform provides. ProgIDs are matched without regard to
// ASCII case, as the registry matches them.
constexpr ComClass kClasses[] = {
    {"VBScript.RegExp", &com::CreateRegExp},
    {"ADODB.Stream", &com::CreateStream},
};

// Each char becomes one UTF-16 unit, so the input must be ASCII, as the number text from to_chars
// and to_string is.
std::u16string Ascii16(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

std::u16string NumberText(double value) {
  char buffer[32];
  // The shortest form that reads back as the same double, for example 0.1 as "0.1"; that form of
  // any double fits in the 32-byte buffer.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Ascii16(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// A string as a number the way automation coerces one: blanks around it are
// allowed, anything else that is not part of the number is not.
bool ParseNumber(const std::u16string& text, double* out) {
  std::string ascii;
  for (char16_t c : text) {
    // Any non-ASCII unit, such as a full-width digit, makes the string not a number.
    if (c > 0x7F)
      return false;
    ascii += static_cast<char>(c);
  }
  std::size_t begin = ascii.find_first_not_of(" \t");
  // An empty or all-blank string is not a number here, while the Empty variant still reads as 0.
  if (begin == std::string::npos)
    return false;
  std::size_t end = ascii.find_last_not_of(" \t") + 1;
  // from_chars does not accept a leading plus, so it is skipped; "+" alone then leaves nothing and
  // fails.
  if (ascii[begin] == '+')
    ++begin;
  if (begin >= end)
    return false;
  auto result = std::from_chars(ascii.data() + begin, ascii.data() + end, *out);
  // The whole trimmed text must be consumed: " 12.5 " gives 12.5, while "12abc" fails.
  return result.ec == std::errc() && result.ptr == ascii.data() + end;
}

bool EqualsIgnoringCase(const std::u16string& text, std::u16string_view word) {
  return EqualsIgnoringAsciiCase(std::u16string_view(text), word);
}

Variant Read(const ComObject& object, std::string_view name, std::initializer_list<Variant> args) {
  Variant result;
  // A missing object or a failed read gives the Empty variant, which the callers turn into "", 0
  // or the empty object.
  if (object.empty() || !object.get()->GetProperty(
                            name, std::span<const Variant>(args.begin(), args.size()), &result))
    return Variant();
  return result;
}

bool Call(ComObject& object, std::string_view name, std::initializer_list<Variant> args,
          Variant* result) {
  if (object.empty())
    return false;
  return object.get()->CallMethod(name, std::span<const Variant>(args.begin(), args.size()),
                                  result);
}

}  // namespace

namespace com {

bool SameName(std::string_view a, std::string_view b) {
  return EqualsIgnoringAsciiCase(a, b);
}

}  // namespace com

namespace hooks {
int ComInitializeDepth() {
  return gInitializeDepth;
}
}  // namespace hooks

HRESULT CoInitialize(void* /*reserved*/) {
  // Post-increment: the first call moves the depth from 0 to 1 and returns S_OK; nested calls
  // return S_FALSE.
  return gInitializeDepth++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  // Extra calls at depth 0 are ignored, so the depth never goes negative.
  if (gInitializeDepth > 0)
    --gInitializeDepth;
}

// --- Variant ---------------------------------------------------------------

Variant::Variant(const Text& gbk) : v_(GbkToUtf16(gbk)) {}
// A null pointer is taken as "".
Variant::Variant(const char* gbk) : v_(GbkToUtf16(gbk != nullptr ? gbk : "")) {}

bool Variant::AsDouble(double* out) const {
  switch (kind()) {
    case Kind::Empty:
      *out = 0;
      return true;
    case Kind::Bool:
      *out = std::get<bool>(v_) ? -1 : 0;  // VARIANT_TRUE is -1
      return true;
    case Kind::Int:
      *out = std::get<std::int32_t>(v_);
      return true;
    case Kind::Double:
      *out = std::get<double>(v_);
      return true;
    case Kind::String:
      return ParseNumber(std::get<std::u16string>(v_), out);
    case Kind::Bytes:
    case Kind::Object:
      break;
  }
  return false;
}

bool Variant::AsInt(std::int32_t* out) const {
  double d = 0;
  if (!AsDouble(&d))
    return false;
  // Automation rounds half to even when it narrows a number to an integer.
  d = std::nearbyint(d);
  // Written negated so that NaN, which fails both comparisons, is rejected too; after rounding,
  // 2.5 becomes 2 and 3.5 becomes 4.
  if (!(d >= std::numeric_limits<std::int32_t>::min() &&
        d <= std::numeric_limits<std::int32_t>::max()))
    return false;
  *out = static_cast<std::int32_t>(d);
  return true;
}

bool Variant::AsBool(bool* out) const {
  if (const auto* s = String()) {
    // "True" and "false" in any ASCII case are accepted as words; other strings must be numbers,
    // where "0" gives false and "2" true.
    if (EqualsIgnoringCase(*s, u"true") || EqualsIgnoringCase(*s, u"false")) {
      *out = EqualsIgnoringCase(*s, u"true");
      return true;
    }
  }
  double d = 0;
  if (!AsDouble(&d))
    return false;
  *out = d != 0;
  return true;
}

bool Variant::AsString(std::u16string* out) const {
  switch (kind()) {
    case Kind::Empty:
      out->clear();
      return true;
    case Kind::Bool:
      *out = std::get<bool>(v_) ? u"True" : u"False";
      return true;
    case Kind::Int:
      *out = Ascii16(std::to_string(std::get<std::int32_t>(v_)));
      return true;
    case Kind::Double:
      *out = NumberText(std::get<double>(v_));
      return true;
    case Kind::String:
      *out = std::get<std::u16string>(v_);
      return true;
    case Kind::Bytes:
    case Kind::Object:
      break;
  }
  return false;
}

// --- objects ---------------------------------------------------------------

bool InstantiateComObject(ComObject& object, const Text& progId) {
  // Cleared first, so for an unknown ProgID the object is left empty and not holding what it had
  // before.
  object = ComObject();
  for (const ComClass& c : kClasses) {
    if (com::SameName(c.progId, progId)) {
      object = ComObject(c.create());
      // A factory that returns null makes the call fail.
      return !object.empty();
    }
  }
  return false;
}

void ClearComObject(ComObject& object) {
  object = ComObject();
}

void CopyComObject(ComObject& target, const ComObject& source) {
  target = source;
}

bool IsComObjectEmpty(const ComObject& object) {
  return object.empty();
}

bool WriteComProperty(ComObject& object, std::string_view name, const Variant& value) {
  return !object.empty() && object.get()->PutProperty(name, value);
}

Variant ReadComProperty(const ComObject& object, std::string_view name,
                        std::initializer_list<Variant> args) {
  return Read(object, name, args);
}

Text ReadComTextProperty(const ComObject& object, std::string_view name,
                         std::initializer_list<Variant> args) {
  return VariantToText(Read(object, name, args));
}

double ReadComNumberProperty(const ComObject& object, std::string_view name,
                             std::initializer_list<Variant> args) {
  double d = 0;
  // A value that cannot be taken as a number reads as 0, the same as a real 0.
  return Read(object, name, args).AsDouble(&d) ? d : 0;
}

ComObject ReadComObjectProperty(const ComObject& object, std::string_view name,
                                std::initializer_list<Variant> args) {
  Variant v = Read(object, name, args);
  return v.Object() != nullptr ? *v.Object() : ComObject();
}

bool CallComMethod(ComObject& object, std::string_view name, std::initializer_list<Variant> args) {
  Variant ignored;
  return Call(object, name, args, &ignored);
}

Text CallComTextMethod(ComObject& object, std::string_view name,
                       std::initializer_list<Variant> args) {
  Variant result;
  // A failed call gives "", the same as a call whose result is empty.
  return Call(object, name, args, &result) ? VariantToText(result) : Text();
}

ComObject CallComObjectMethod(ComObject& object, std::string_view name,
                              std::initializer_list<Variant> args) {
  Variant result;
  // A call that succeeds but returns no object also gives the empty object.
  if (!Call(object, name, args, &result) || result.Object() == nullptr)
    return ComObject();
  return *result.Object();
}

// --- variants --------------------------------------------------------------

void AssignVariant(Variant& variant, const Variant& value) {
  variant = value;
}

void ClearVariant(Variant& variant) {
  variant = Variant();
}

void CopyVariant(Variant& target, const Variant& source) {
  target = source;
}

Text VariantToText(const Variant& variant) {
  std::u16string s;
  // A byte array or an object has no string form, so it gives "", as the Empty variant does.
  return variant.AsString(&s) ? Utf16ToGbk(s) : Text();
}

}  // namespace tangxi

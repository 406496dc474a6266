// Our stand-in for COM automation: objects created by ProgID whose
// properties and methods are reached by name, and the variants that carry
// values to and from them. Texts cross into an object as GBK `Text` and are
// held as UTF-16, converted with code page 936. Every operation that fails
// returns an empty value (false, 0, "", an empty object) and never throws.
// ASCII only: the program's GBK-compiled sources include it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/runtime/types.h"

namespace tangxi {

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;

// COM is initialised per use, in nested pairs: the first CoInitialize
// returns S_OK, further ones S_FALSE, and each must be matched by a
// CoUninitialize. The run time initialises COM for the program at start, as
// the platform did, so creating an object does not depend on these calls.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();

class Dispatch;
class Variant;

// A COM object variable: empty, or sharing one automation object. Copies
// share the object (the reference count is the shared pointer's).
class ComObject {
 public:
  ComObject() = default;
  explicit ComObject(std::shared_ptr<Dispatch> object) : object_(std::move(object)) {}

  Dispatch* get() const { return object_.get(); }
  bool empty() const { return object_ == nullptr; }
  friend bool operator==(const ComObject& a, const ComObject& b) { return a.object_ == b.object_; }

 private:
  std::shared_ptr<Dispatch> object_;
};

// A VARIANT: empty, a boolean, a 32-bit integer, a double, a UTF-16 string,
// a byte array or an object.
class Variant {
 public:
  enum class Kind { Empty, Bool, Int, Double, String, Bytes, Object };

  Variant() = default;
  Variant(bool v) : v_(v) {}                       // NOLINT(google-explicit-constructor)
  Variant(std::int32_t v) : v_(v) {}               // NOLINT(google-explicit-constructor)
  Variant(double v) : v_(v) {}                     // NOLINT(google-explicit-constructor)
  Variant(std::u16string v) : v_(std::move(v)) {}  // NOLINT(google-explicit-constructor)
  Variant(ByteSet v) : v_(std::move(v)) {}         // NOLINT(google-explicit-constructor)
  Variant(ComObject v) : v_(std::move(v)) {}       // NOLINT(google-explicit-constructor)
  // A GBK text, held as UTF-16.
  Variant(const Text& gbk);  // NOLINT(google-explicit-constructor)
  Variant(const char* gbk);  // NOLINT(google-explicit-constructor)

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool IsEmpty() const { return kind() == Kind::Empty; }

  // The value coerced the way automation objects coerce their arguments;
  // false when it cannot be (an object, a byte array, a non-numeric string
  // where a number is asked for).
  bool AsBool(bool* out) const;
  bool AsInt(std::int32_t* out) const;
  bool AsDouble(double* out) const;
  bool AsString(std::u16string* out) const;

  const std::u16string* String() const { return std::get_if<std::u16string>(&v_); }
  const ByteSet* Bytes() const { return std::get_if<ByteSet>(&v_); }
  const ComObject* Object() const { return std::get_if<ComObject>(&v_); }

 private:
  std::variant<std::monostate, bool, std::int32_t, double, std::u16string, ByteSet, ComObject> v_;
};

// An automation object. Names of properties and methods are matched without
// regard to ASCII case, as IDispatch does. Each call returns false when the
// object has no such member or the arguments do not suit it.
class Dispatch {
 public:
  virtual ~Dispatch() = default;
  // Reads a property; indexed properties ("Item") take arguments.
  virtual bool GetProperty(std::string_view name, std::span<const Variant> args,
                           Variant* result) = 0;
  virtual bool PutProperty(std::string_view name, const Variant& value) = 0;
  virtual bool CallMethod(std::string_view name, std::span<const Variant> args,
                          Variant* result) = 0;
};

// --- the run time's COM operations ------------------------------------------

// Creates the object registered under `progId` (matched without regard to
// ASCII case) into `object`, releasing what it held. False, with `object`
// empty, for an unknown ProgID.
bool InstantiateComObject(ComObject& object, const Text& progId);
void ClearComObject(ComObject& object);
void CopyComObject(ComObject& target, const ComObject& source);
bool IsComObjectEmpty(const ComObject& object);

bool WriteComProperty(ComObject& object, std::string_view name, const Variant& value);

// Reading a property. The text form turns the value into text as
// VariantToText does; the number form gives 0 for a value that cannot be
// taken as a number; the object form the empty object for one that is not
// an object.
Text ReadComTextProperty(const ComObject& object, std::string_view name,
                         std::initializer_list<Variant> args = {});
double ReadComNumberProperty(const ComObject& object, std::string_view name,
                             std::initializer_list<Variant> args = {});
ComObject ReadComObjectProperty(const ComObject& object, std::string_view name,
                                std::initializer_list<Variant> args = {});
Variant ReadComProperty(const ComObject& object, std::string_view name,
                        std::initializer_list<Variant> args = {});

// Calling a method: without a result (true when the call succeeded), for a
// text, for an object.
bool CallComMethod(ComObject& object, std::string_view name,
                   std::initializer_list<Variant> args = {});
Text CallComTextMethod(ComObject& object, std::string_view name,
                       std::initializer_list<Variant> args = {});
ComObject CallComObjectMethod(ComObject& object, std::string_view name,
                              std::initializer_list<Variant> args = {});

void AssignVariant(Variant& variant, const Variant& value);
void ClearVariant(Variant& variant);
void CopyVariant(Variant& target, const Variant& source);

// A variant as GBK text: a string converted with code page 936 (characters
// GBK cannot hold become "?"), a number in decimal, a boolean "True" or
// "False"; "" for the empty variant, a byte array and an object.
Text VariantToText(const Variant& variant);

}  // namespace tangxi

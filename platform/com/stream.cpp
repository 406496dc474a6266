// "ADODB.Stream" for what the program asks of it: bytes written in binary
// mode and read back as text in a named charset, decoded with iconv.
//
// The members: Type (1 binary, 2 text; changeable at position 0 only),
// Mode (0, or 1 read, 2 write, 3 both; before Open only), Charset (an IANA
// name iconv knows, "Unicode" by default; at position 0 only), Position,
// Open() with no source, Write(byte array) in binary mode, ReadText() or
// ReadText(-1) in text mode, Close(). Anything else fails, as the component
// raises an error for it.
//
// Decoding: "Unicode" and "utf-16" are UTF-16 little-endian, "unicodeFFFE"
// and "utf-16be" big-endian, "gb2312" and "gbk" code page 936 (as Windows
// reads them); a byte-order mark at the start is dropped; every byte that
// does not decode becomes U+FFFD and the rest is read on.
#include <iconv.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/classes.h"
#include "platform/runtime/ascii.h"

namespace tangxi::com {
namespace {

constexpr std::int32_t kTypeBinary = 1;
constexpr std::int32_t kTypeText = 2;
constexpr std::int32_t kModeRead = 1;
constexpr std::int32_t kModeWrite = 2;
constexpr std::int32_t kReadAll = -1;

std::string LowerCaseName(const std::u16string& name) {
  std::string out;
  for (char16_t c : name)
    out.push_back(static_cast<char>(AsciiLower(c)));
  return out;
}

// How iconv reads a charset name, and the byte-order mark to drop. Names
// outside [A-Za-z0-9._:-] are refused: iconv would read "//" suffixes.
struct Decoding {
  std::string iconvName;
  std::string bom;
};

std::optional<Decoding> DecodingOf(const std::u16string& charset) {
  if (charset.empty() || charset.size() > 40)
    return std::nullopt;
  for (char16_t c : charset) {
    const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                    (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.' || c == u':';
    if (!ok)
      return std::nullopt;
  }
  const std::string name = LowerCaseName(charset);
  Decoding d;
  if (name == "unicode" || name == "utf-16" || name == "utf-16le") {
    d = {"UTF-16LE", "\xFF\xFE"};
  } else if (name == "unicodefffe" || name == "utf-16be") {
    d = {"UTF-16BE", "\xFE\xFF"};
  } else if (name == "utf-8") {
    d = {"UTF-8", "\xEF\xBB\xBF"};
  } else if (name == "gb2312" || name == "gbk" || name == "x-gbk" || name == "cp936") {
    d = {"CP936", ""};
  } else {
    d = {name, ""};
  }
  iconv_t cd = iconv_open("UTF-16LE", d.iconvName.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1))
    return std::nullopt;
  iconv_close(cd);
  return d;
}

std::u16string Decode(const Decoding& d, std::string_view bytes) {
  if (!d.bom.empty() && bytes.substr(0, d.bom.size()) == d.bom)
    bytes.remove_prefix(d.bom.size());
  std::u16string out;
  iconv_t cd = iconv_open("UTF-16LE", d.iconvName.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1))
    return out;
  char* in = const_cast<char*>(bytes.data());
  std::size_t left = bytes.size();
  char buffer[4096];
  auto flush = [&](char* end) {
    for (char* p = buffer; p + 1 < end; p += 2) {
      out.push_back(static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                          (static_cast<unsigned char>(p[1]) << 8)));
    }
  };
  while (left > 0) {
    char* dst = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t r = iconv(cd, &in, &left, &dst, &room);
    flush(dst);
    if (r != static_cast<std::size_t>(-1) || errno == E2BIG)
      continue;
    // An invalid or cut-off sequence: one replacement per byte skipped.
    out.push_back(u'\uFFFD');
    ++in;
    --left;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buffer;
  std::size_t room = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &room);
  flush(dst);
  iconv_close(cd);
  return out;
}

class Stream final : public Dispatch {
 public:
  bool GetProperty(std::string_view name, std::span<const Variant> args, Variant* result) override {
    if (!args.empty())
      return false;
    if (SameName(name, "Type")) {
      *result = type_;
    } else if (SameName(name, "Mode")) {
      *result = mode_;
    } else if (SameName(name, "Charset")) {
      *result = charset_;
    } else if (SameName(name, "Position") && open_) {
      *result = static_cast<std::int32_t>(position_);
    } else {
      return false;
    }
    return true;
  }

  bool PutProperty(std::string_view name, const Variant& value) override {
    std::int32_t number = 0;
    if (SameName(name, "Type")) {
      if (!value.AsInt(&number) || (number != kTypeBinary && number != kTypeText) ||
          (open_ && position_ != 0))
        return false;
      type_ = number;
      return true;
    }
    if (SameName(name, "Mode")) {
      if (!value.AsInt(&number) || number < 0 || number > 3 || open_)
        return false;
      mode_ = number;
      return true;
    }
    if (SameName(name, "Position")) {
      if (!open_ || !value.AsInt(&number) || number < 0 ||
          static_cast<std::size_t>(number) > data_.size())
        return false;
      position_ = static_cast<std::size_t>(number);
      return true;
    }
    if (SameName(name, "Charset")) {
      std::u16string charset;
      if (!value.AsString(&charset) || (open_ && position_ != 0) || !DecodingOf(charset))
        return false;
      charset_ = charset;
      return true;
    }
    return false;
  }

  bool CallMethod(std::string_view name, std::span<const Variant> args, Variant* result) override {
    if (SameName(name, "Open")) {
      if (open_ || !args.empty())
        return false;
      open_ = true;
      data_.clear();
      position_ = 0;
      return true;
    }
    if (SameName(name, "Close")) {
      if (!open_ || !args.empty())
        return false;
      open_ = false;
      data_.clear();
      position_ = 0;
      return true;
    }
    if (SameName(name, "Write"))
      return Write(args);
    if (SameName(name, "ReadText"))
      return ReadText(args, result);
    return false;
  }

 private:
  bool Write(std::span<const Variant> args) {
    if (!open_ || type_ != kTypeBinary || mode_ == kModeRead || args.size() != 1 ||
        args[0].Bytes() == nullptr)
      return false;
    const std::string_view bytes = args[0].Bytes()->chars();
    // Writing overwrites from the position on and extends the stream.
    data_.replace(position_, std::min(bytes.size(), data_.size() - position_), bytes);
    position_ += bytes.size();
    return true;
  }

  bool ReadText(std::span<const Variant> args, Variant* result) {
    std::int32_t count = kReadAll;
    if (!open_ || type_ != kTypeText || mode_ == kModeWrite || args.size() > 1 ||
        (args.size() == 1 && (!args[0].AsInt(&count) || count != kReadAll)))
      return false;
    const auto decoding = DecodingOf(charset_);
    if (!decoding)
      return false;
    *result = Decode(*decoding, std::string_view(data_).substr(position_));
    position_ = data_.size();
    return true;
  }

  bool open_ = false;
  std::int32_t type_ = kTypeText;
  std::int32_t mode_ = 0;
  std::u16string charset_ = u"Unicode";
  std::string data_;
  std::size_t position_ = 0;
};

}  // namespace

std::shared_ptr<Dispatch> CreateStream() {
  return std::make_shared<Stream>();
}

}  // namespace tangxi::com

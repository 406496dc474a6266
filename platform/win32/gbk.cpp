#include "platform/win32/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tangxi {
namespace {

// One iconv descriptor per direction, opened on first use. The program runs
// on one thread, so the descriptors are shared without locks.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1))
      iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts one run; stops at the first sequence it cannot convert.
  // Returns the number of input bytes consumed; *stuck tells whether it
  // stopped early.
  std::size_t Run(const char* in, std::size_t inLen, std::string* out, bool* stuck) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    std::size_t left = inLen;
    char buffer[4096];
    *stuck = false;
    while (left > 0) {
      char* dst = buffer;
      std::size_t room = sizeof buffer;
      std::size_t r = iconv(cd_, &src, &left, &dst, &room);
      out->append(buffer, static_cast<std::size_t>(dst - buffer));
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
        *stuck = true;
        break;
      }
    }
    // Flush any shift state (none for these encodings, but cheap).
    char* dst = buffer;
    std::size_t room = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &dst, &room);
    out->append(buffer, static_cast<std::size_t>(dst - buffer));
    return inLen - left;
  }

 private:
  iconv_t cd_;
};

Converter& Utf8ToGbkConverter() {
  static Converter c("CP936", "UTF-8");
  return c;
}
Converter& GbkToUtf16Converter() {
  static Converter c("UTF-16LE", "CP936");
  return c;
}
Converter& Utf16ToGbkConverter() {
  static Converter c("CP936", "UTF-16LE");
  return c;
}

Converter& Utf8ToUtf16Converter() {
  static Converter c("UTF-16LE", "UTF-8");
  return c;
}

// How many bytes at `pos` make up the character iconv refused: a lead byte
// and a byte of the trail range are one (unassigned) character, so that the
// trail byte is not read as the start of another one.
std::size_t BadGbkLength(std::string_view gbk, std::size_t pos) {
  auto lead = static_cast<unsigned char>(gbk[pos]);
  if (lead < 0x81 || lead > 0xFE || pos + 1 >= gbk.size())
    return 1;
  auto trail = static_cast<unsigned char>(gbk[pos + 1]);
  bool inTrailRange = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFE);
  return inTrailRange ? 2 : 1;
}

std::u16string BytesToU16(const std::string& bytes) {
  std::u16string s(bytes.size() / 2, u'\0');
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

}  // namespace

bool Utf8ToGbk(std::string_view utf8, std::string* out) {
  out->clear();
  bool stuck = false;
  Utf8ToGbkConverter().Run(utf8.data(), utf8.size(), out, &stuck);
  return !stuck;
}

std::u16string GbkToUtf16(std::string_view gbk) {
  return GbkToUtf16(gbk, nullptr);
}

std::u16string GbkToUtf16(std::string_view gbk, std::size_t* invalid) {
  std::string bytes;
  std::size_t bad = 0;
  std::size_t pos = 0;
  while (pos < gbk.size()) {
    bool stuck = false;
    pos += GbkToUtf16Converter().Run(gbk.data() + pos, gbk.size() - pos, &bytes, &stuck);
    if (!stuck)
      break;
    bytes.append("\xFD\xFF", 2);
    ++bad;
    pos += BadGbkLength(gbk, pos);
  }
  if (invalid != nullptr)
    *invalid = bad;
  return BytesToU16(bytes);
}

std::string GbkToUtf8(std::string_view gbk) {
  std::u16string u16 = GbkToUtf16(gbk);
  std::string out;
  out.reserve(u16.size() * 3);
  for (std::size_t i = 0; i < u16.size(); ++i) {
    char32_t c = u16[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < u16.size() && u16[i + 1] >= 0xDC00 &&
        u16[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (u16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Utf16ToGbk(std::u16string_view utf16) {
  return Utf16ToGbk(utf16, "?", nullptr);
}

std::string Utf16ToGbk(std::u16string_view utf16, std::string_view replacement,
                       std::size_t* replaced) {
  std::string out;
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < utf16.size()) {
    bool stuck = false;
    std::size_t used = Utf16ToGbkConverter().Run(reinterpret_cast<const char*>(utf16.data() + pos),
                                                 (utf16.size() - pos) * 2, &out, &stuck);
    pos += used / 2;
    if (!stuck)
      break;
    // A character GBK cannot hold, or a lone surrogate: one replacement, and
    // a surrogate pair is one character.
    out += replacement;
    ++count;
    char16_t c = utf16[pos];
    bool pair = c >= 0xD800 && c < 0xDC00 && pos + 1 < utf16.size() && utf16[pos + 1] >= 0xDC00 &&
                utf16[pos + 1] < 0xE000;
    pos += pair ? 2 : 1;
  }
  if (replaced != nullptr)
    *replaced = count;
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::string bytes;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    bool stuck = false;
    pos += Utf8ToUtf16Converter().Run(utf8.data() + pos, utf8.size() - pos, &bytes, &stuck);
    if (!stuck)
      break;
    bytes.append("\xFD\xFF", 2);
    ++pos;
  }
  return BytesToU16(bytes);
}

std::string Utf8ToGbkLossy(std::string_view utf8) {
  return Utf16ToGbk(Utf8ToUtf16(utf8));
}

}  // namespace tangxi

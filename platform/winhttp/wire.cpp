/*
 * Provides the text and syntax helpers behind the WinHTTP-shaped client, turning the API's UTF-16
 * strings into the bytes that go on the wire and back. CrackUrl splits a URL into offset and
 * length spans rather than copies. RequestTarget and EscapeUrlBytes build request targets from
 * names or raw bytes. ParseHeaderBlock and ParseProxyList check caller-supplied text and yield
 * structured entries. Each function works only on its arguments and shares no state. The parsers
 * leave their output untouched when they fail.
 */
#include "platform/winhttp/wire.h"

#include <cstring>

#include "platform/runtime/ascii.h"
#include "platform/win32/gbk.h"

namespace tangxi::winhttp {
namespace {

const unsigned char* Bytes(const char16_t* text) {
  return reinterpret_cast<const unsigned char*>(text);
}

// Copies the unit bytewise, so a caller's pointer that is not aligned for char16_t can still be
// read.
char16_t UnitAt(const char16_t* text, std::size_t i) {
  char16_t unit;
  std::memcpy(&unit, Bytes(text) + 2 * i, sizeof unit);
  return unit;
}

// Only `text` is lowercased, so `ascii` must already be lowercase: "HTTP" matches "http", but
// nothing matches "Http".
bool SameAscii(std::u16string_view text, std::string_view ascii) {
  if (text.size() != ascii.size())
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (AsciiLower(text[i]) != static_cast<char16_t>(ascii[i]))
      return false;
  }
  return true;
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// "80" to 80; nothing for an empty, non-numeric or out-of-range port.
std::optional<INTERNET_PORT> ParsePort(std::u16string_view digits) {
  if (digits.empty() || digits.size() > 5)
    return std::nullopt;
  unsigned value = 0;
  for (char16_t c : digits) {
    if (!IsDigit(c))
      return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  if (value == 0 || value > 65535)
    return std::nullopt;
  return static_cast<INTERNET_PORT>(value);
}

// Bytes that may not stand as they are in a request target.
bool IsUnsafe(unsigned char b) {
  // "%" is not listed, so escape sequences already present pass through unchanged. Byte 0 is
  // caught by the first test before strchr could match the terminator.
  return b <= 0x20 || b >= 0x7F || std::strchr("\"<>\\^`{|}", b) != nullptr;
}

void AppendEscaped(std::string* out, unsigned char b) {
  static const char kHex[] = "0123456789ABCDEF";
  out->push_back('%');
  out->push_back(kHex[b >> 4]);
  out->push_back(kHex[b & 15]);
}

// Rejects C0, C1 and F5 to FF as lead bytes, truncated sequences, and stray continuation bytes.
// For example, E0 80 80 decodes to 0, below 0x800, and fails. ED A0 80 decodes to U+D800, a
// surrogate, and fails.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      cp = b & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, which must be inside the string.
    if (i + extra >= s.size())
      return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80)
        return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

// A length of 0 or -1 reads up to the first zero unit, which the caller must provide. Any other
// length copies exactly that many units, zeros included.
std::u16string ReadWide(const char16_t* text, DWORD length) {
  std::u16string out;
  if (text == nullptr)
    return out;
  if (length == 0 || length == static_cast<DWORD>(-1)) {
    for (std::size_t i = 0;; ++i) {
      const char16_t unit = UnitAt(text, i);
      if (unit == 0)
        break;
      out.push_back(unit);
    }
    return out;
  }
  out.resize(length);
  std::memcpy(out.data(), text, std::size_t{length} * 2);
  return out;
}

// The buffer must hold text.size() * 2 bytes. No terminator is written.
void WriteWide(void* buffer, std::u16string_view text) {
  std::memcpy(buffer, text.data(), text.size() * 2);
}

// Joins a high and low surrogate pair into one code point. For example, D83D DE00 gives 0x10000 +
// (0x3D << 10) + 0x200 = 0x1F600, written as four bytes. A lone surrogate becomes U+FFFD (EF BF
// BD).
std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string HeaderBytesToUtf16(std::string_view bytes) {
  // Plain ASCII is valid UTF-8, so it always takes the first branch.
  return IsValidUtf8(bytes) ? Utf8ToUtf16(bytes) : GbkToUtf16(bytes);
}

// Rejects empty names, blanks, controls and URL delimiters. Characters at or above 0x80 pass, so
// non-ASCII host names are allowed.
bool IsValidHostName(std::u16string_view host) {
  if (host.empty())
    return false;
  for (char16_t c : host) {
    if (c <= 0x20 || c == 0x7F || (c < 0x80 && std::strchr("\"<>\\^`{|}%/?#@[]", c) != nullptr))
      return false;
  }
  return true;
}

DWORD CrackUrl(std::u16string_view url, CrackedUrl* out) {
  *out = CrackedUrl();
  const std::size_t colon = url.find(u':');
  if (colon == std::u16string_view::npos || colon == 0)
    return ERROR_WINHTTP_INVALID_URL;
  const std::u16string_view scheme = url.substr(0, colon);
  if (SameAscii(scheme, "http")) {
    out->scheme = INTERNET_SCHEME_HTTP;
  } else if (SameAscii(scheme, "https")) {
    out->scheme = INTERNET_SCHEME_HTTPS;
  } else {
    return ERROR_WINHTTP_UNRECOGNIZED_SCHEME;
  }
  out->schemeName = {0, colon};
  if (url.substr(colon + 1, 2) != u"//")
    return ERROR_WINHTTP_INVALID_URL;

  const std::size_t authorityBegin = colon + 3;
  std::size_t authorityEnd = url.find_first_of(u"/?#", authorityBegin);
  if (authorityEnd == std::u16string_view::npos)
    authorityEnd = url.size();

  std::size_t hostBegin = authorityBegin;
  // The last "@" before the path separates user info from the host, so a user name may itself hold
  // "@".
  const std::size_t at = url.substr(0, authorityEnd).rfind(u'@');
  if (at != std::u16string_view::npos && at >= authorityBegin) {
    const std::u16string_view userInfo = url.substr(authorityBegin, at - authorityBegin);
    const std::size_t split = userInfo.find(u':');
    if (split == std::u16string_view::npos) {
      out->user = {authorityBegin, userInfo.size()};
      // With no ":" in the user info, the password is an empty span placed at the "@".
      out->password = {at, 0};
    } else {
      out->user = {authorityBegin, split};
      out->password = {authorityBegin + split + 1, userInfo.size() - split - 1};
    }
    hostBegin = at + 1;
  } else {
    out->user = {authorityBegin, 0};
    out->password = {authorityBegin, 0};
  }

  // The host, then an optional port; an IPv6 address stands in brackets,
  // which are not part of the host name.
  std::size_t portColon = std::u16string_view::npos;
  if (hostBegin < authorityEnd && url[hostBegin] == u'[') {
    const std::size_t close = url.find(u']', hostBegin);
    if (close == std::u16string_view::npos || close > authorityEnd)
      return ERROR_WINHTTP_INVALID_URL;
    out->host = {hostBegin + 1, close - hostBegin - 1};
    if (close + 1 < authorityEnd) {
      if (url[close + 1] != u':')
        return ERROR_WINHTTP_INVALID_URL;
      portColon = close + 1;
    }
    for (char16_t c : url.substr(out->host.begin, out->host.length)) {
      if (!(IsDigit(c) || (AsciiLower(c) >= u'a' && AsciiLower(c) <= u'f') || c == u':' ||
            c == u'.'))
        return ERROR_WINHTTP_INVALID_URL;
    }
    if (out->host.length == 0)
      return ERROR_WINHTTP_INVALID_URL;
  } else {
    // A ":" found inside the user info is not a port separator and is dropped.
    portColon = url.substr(0, authorityEnd).rfind(u':');
    if (portColon != std::u16string_view::npos && portColon < hostBegin)
      portColon = std::u16string_view::npos;
    const std::size_t hostEnd = portColon == std::u16string_view::npos ? authorityEnd : portColon;
    out->host = {hostBegin, hostEnd - hostBegin};
    if (!IsValidHostName(url.substr(out->host.begin, out->host.length)))
      return ERROR_WINHTTP_INVALID_URL;
  }

  const INTERNET_PORT defaultPort = out->scheme == INTERNET_SCHEME_HTTPS
                                        ? INTERNET_DEFAULT_HTTPS_PORT
                                        : INTERNET_DEFAULT_HTTP_PORT;
  out->port = defaultPort;
  if (portColon != std::u16string_view::npos && portColon + 1 < authorityEnd) {
    const auto port = ParsePort(url.substr(portColon + 1, authorityEnd - portColon - 1));
    if (!port)
      return ERROR_WINHTTP_INVALID_URL;
    out->port = *port;
  }

  std::size_t extraBegin = url.find_first_of(u"?#", authorityEnd);
  if (extraBegin == std::u16string_view::npos)
    extraBegin = url.size();
  out->path = {authorityEnd, extraBegin - authorityEnd};
  out->extra = {extraBegin, url.size() - extraBegin};
  return ERROR_SUCCESS;
}

// The fragment is cut off before encoding, and a missing leading "/" is added. For example, "a
// b#x" gives "/a%20b", and "é" gives "/%C3%A9".
std::string RequestTarget(std::u16string_view objectName) {
  const std::size_t hash = objectName.find(u'#');
  if (hash != std::u16string_view::npos)
    objectName = objectName.substr(0, hash);
  std::string out;
  if (objectName.empty() || objectName.front() != u'/')
    out.push_back('/');
  for (char c : ToUtf8(objectName)) {
    const auto b = static_cast<unsigned char>(c);
    if (IsUnsafe(b)) {
      AppendEscaped(&out, b);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Works on bytes that are already encoded, such as a redirect target, so nothing is converted to
// UTF-8 here.
std::string EscapeUrlBytes(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // "#" stays: a Location may carry a fragment, which is not sent.
    if (IsUnsafe(b)) {
      AppendEscaped(&out, b);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool IsToken(std::string_view name) {
  if (name.empty())
    return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
    // strchr would match the string's terminator for '\0', so a zero byte is refused explicitly.
    if (!ok || c == '\0')
      return false;
  }
  return true;
}

// Collects into a local vector and appends only after every line passes, so a failure leaves
// `lines` unchanged.
bool ParseHeaderBlock(std::u16string_view block, std::vector<HeaderLine>* lines) {
  std::vector<HeaderLine> parsed;
  std::size_t begin = 0;
  // Using "<=" lets a final line without CR LF be parsed. An empty remainder after a trailing CR
  // LF is skipped.
  while (begin <= block.size()) {
    std::size_t end = block.find(u"\r\n", begin);
    if (end == std::u16string_view::npos)
      end = block.size();
    const std::u16string_view line = block.substr(begin, end - begin);
    begin = end + 2;
    if (line.empty())
      continue;
    // A lone CR or LF would start another header on the wire.
    if (line.find_first_of(u"\r\n", 0) != std::u16string_view::npos ||
        line.find(u'\0') != std::u16string_view::npos)
      return false;
    const std::size_t colon = line.find(u':');
    if (colon == std::u16string_view::npos)
      return false;
    HeaderLine header;
    header.name = ToUtf8(line.substr(0, colon));
    // The name is not trimmed, so "Name : v" fails because a blank is not a token character.
    // Non-ASCII names fail as their UTF-8 bytes fail too.
    if (!IsToken(header.name))
      return false;
    header.value = std::string(TrimBlanks(ToUtf8(line.substr(colon + 1))));
    parsed.push_back(std::move(header));
  }
  lines->insert(lines->end(), parsed.begin(), parsed.end());
  return true;
}

// "https=p:8080; q" gives {https, p, 8080} and an unscoped q that keeps ProxyEntry's own port. An
// empty or unusable list fails and leaves `entries` as it was.
bool ParseProxyList(std::u16string_view list, std::vector<ProxyEntry>* entries) {
  std::vector<ProxyEntry> parsed;
  std::size_t begin = 0;
  while (begin < list.size()) {
    std::size_t end = list.find_first_of(u"; \t", begin);
    if (end == std::u16string_view::npos)
      end = list.size();
    std::u16string_view entry = list.substr(begin, end - begin);
    begin = end + 1;
    if (entry.empty())
      continue;
    ProxyEntry proxy;
    const std::size_t equals = entry.find(u'=');
    if (equals != std::u16string_view::npos) {
      const std::u16string_view scheme = entry.substr(0, equals);
      if (SameAscii(scheme, "http")) {
        proxy.scheme = "http";
      } else if (SameAscii(scheme, "https")) {
        proxy.scheme = "https";
      } else {
        return false;
      }
      entry = entry.substr(equals + 1);
    }
    if (entry.size() >= 7 && SameAscii(entry.substr(0, 7), "http://"))
      entry = entry.substr(7);
    const std::size_t colon = entry.rfind(u':');
    std::u16string_view host = entry;
    if (colon != std::u16string_view::npos) {
      const auto port = ParsePort(entry.substr(colon + 1));
      if (!port)
        return false;
      proxy.port = *port;
      host = entry.substr(0, colon);
    }
    if (!IsValidHostName(host))
      return false;
    proxy.host = ToUtf8(host);
    parsed.push_back(std::move(proxy));
  }
  if (parsed.empty())
    return false;
  *entries = std::move(parsed);
  return true;
}

// A scheme-specific entry wins over an unscoped one, whatever their order. Among equals, the first
// in the list is chosen.
std::optional<ProxyEntry> ProxyFor(const std::vector<ProxyEntry>& entries,
                                   std::string_view scheme) {
  for (const ProxyEntry& e : entries) {
    if (e.scheme == scheme)
      return e;
  }
  for (const ProxyEntry& e : entries) {
    if (e.scheme.empty())
      return e;
  }
  return std::nullopt;
}

// A host holding ":" is taken for IPv6 and bracketed, and the port is shown only when it differs
// from the scheme's standard one. ("::1", 8080, false) gives "[::1]:8080", while ("h", 443, true)
// gives "h".
std::string Authority(std::string_view host, INTERNET_PORT port, bool secure) {
  std::string out =
      host.find(':') != std::string_view::npos ? "[" + std::string(host) + "]" : std::string(host);
  const INTERNET_PORT standard = secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
  if (port != standard)
    out += ":" + std::to_string(port);
  return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return EqualsIgnoringAsciiCase(a, b);
}

}  // namespace tangxi::winhttp

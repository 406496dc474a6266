// How the client's UTF-16 arguments become what goes on the wire, and back:
// URL cracking, object-name escaping, header lines, proxy lists. Pure text
// work, apart from the network.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winhttp/winhttp.h"

namespace tangxi::winhttp {

// Reads a caller's UTF-16 string: `length` units, or up to the zero unit when
// `length` is 0 or -1 (as the calls document). The units are copied byte by
// byte, so the caller's buffer need not hold char16_t objects.
std::u16string ReadWide(const char16_t* text, DWORD length);
// Writes units (and nothing else) into a caller's buffer the same way.
void WriteWide(void* buffer, std::u16string_view text);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// Response header bytes as UTF-16: UTF-8 when they are valid UTF-8, else code
// page 936.
std::u16string HeaderBytesToUtf16(std::string_view bytes);

// Where each part of a URL lies, as offsets and lengths in UTF-16 units.
struct UrlPart {
  std::size_t begin = 0;
  std::size_t length = 0;
};
struct CrackedUrl {
  int scheme = 0;  // INTERNET_SCHEME_HTTP or INTERNET_SCHEME_HTTPS
  UrlPart schemeName, host, user, password, path, extra;
  INTERNET_PORT port = 0;
};
// ERROR_SUCCESS, ERROR_WINHTTP_UNRECOGNIZED_SCHEME or ERROR_WINHTTP_INVALID_URL.
DWORD CrackUrl(std::u16string_view url, CrackedUrl* out);

// Whether a host name (an IPv6 address without its brackets included) can be
// put into a URL as it is.
bool IsValidHostName(std::u16string_view host);

// The object name as the request target: UTF-8, unsafe bytes percent-escaped,
// the fragment dropped, a leading "/" added where it lacks one.
std::string RequestTarget(std::u16string_view objectName);

// A text from the network (a Location value) made safe to parse as a URL in
// the same way, the fragment kept.
std::string EscapeUrlBytes(std::string_view bytes);

struct HeaderLine {
  std::string name;   // as given
  std::string value;  // UTF-8, blanks around it trimmed
};
// Splits a CR LF block into header lines; false when a line is not one.
bool ParseHeaderBlock(std::u16string_view block, std::vector<HeaderLine>* lines);

// Whether a header name is a token, as HTTP requires.
bool IsToken(std::string_view name);

struct ProxyEntry {
  std::string scheme;  // "http", "https" or "" for every scheme
  std::string host;    // UTF-8
  INTERNET_PORT port = 80;
};
// Parses a named-proxy list; false for an empty list or a malformed entry.
bool ParseProxyList(std::u16string_view list, std::vector<ProxyEntry>* entries);
// The entry that serves a scheme ("http" or "https"), if any.
std::optional<ProxyEntry> ProxyFor(const std::vector<ProxyEntry>& entries, std::string_view scheme);

// "host" or "[v6]" with ":port" unless the port is the scheme's default.
std::string Authority(std::string_view host, INTERNET_PORT port, bool secure);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tangxi::winhttp

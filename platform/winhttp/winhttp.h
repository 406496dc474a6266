// A WinHTTP-shaped synchronous HTTP client as the program calls it: sessions,
// connections and requests behind 32-bit handles, strings in UTF-16, every
// call blocking until its step is done. Failures return false or the null
// handle, and WinHttpGetLastError tells why.
//
// Where it stands on its own:
// - Certificates and host names are always checked for https; security flags
//   that would ignore certificate errors are refused.
// - The object name goes on the wire as UTF-8 with unsafe characters
//   percent-escaped ("%" itself stays, so escaped names pass unchanged); a
//   fragment ("#" on) is never sent.
// - Request header values go out as UTF-8; response headers are read as
//   UTF-8 when they are valid UTF-8, else as code page 936.
// - Redirects (301, 302, 303, 307, 308) are followed up to ten times, never
//   from https to http; 301 to 303 turn a POST into a GET without a body.
//   Server credentials, "Authorization" and "Cookie" headers go only to the
//   scheme, host and port they were given for.
// - Proxies are plain HTTP proxies (https goes through a CONNECT tunnel); a
//   proxy bypass list is not supported.
// - Only HTTP/1.1. Bodies arrive as sent: nothing is decompressed.
// ASCII only: the program's GBK-compiled sources include it.
#pragma once

#include <cstdint>

namespace tangxi {

using DWORD = std::uint32_t;
using INTERNET_PORT = std::uint16_t;
// A session, connection or request; 0 is the null handle.
using HINTERNET = std::uint32_t;

// --- constants ---------------------------------------------------------------

inline constexpr DWORD WINHTTP_ACCESS_TYPE_DEFAULT_PROXY = 0;  // no proxy here
inline constexpr DWORD WINHTTP_ACCESS_TYPE_NO_PROXY = 1;
inline constexpr DWORD WINHTTP_ACCESS_TYPE_NAMED_PROXY = 3;

inline constexpr int INTERNET_SCHEME_HTTP = 1;
inline constexpr int INTERNET_SCHEME_HTTPS = 2;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_PORT = 0;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_HTTPS_PORT = 443;

inline constexpr DWORD WINHTTP_FLAG_SECURE = 0x00800000;

inline constexpr DWORD WINHTTP_AUTH_TARGET_SERVER = 0;
inline constexpr DWORD WINHTTP_AUTH_TARGET_PROXY = 1;
inline constexpr DWORD WINHTTP_AUTH_SCHEME_BASIC = 1;

inline constexpr DWORD WINHTTP_OPTION_SECURITY_FLAGS = 31;
inline constexpr DWORD WINHTTP_OPTION_DISABLE_FEATURE = 63;
inline constexpr DWORD SECURITY_FLAG_IGNORE_UNKNOWN_CA = 0x00000100;
inline constexpr DWORD SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE = 0x00000200;
inline constexpr DWORD SECURITY_FLAG_IGNORE_CERT_CN_INVALID = 0x00001000;
inline constexpr DWORD SECURITY_FLAG_IGNORE_CERT_DATE_INVALID = 0x00002000;
inline constexpr DWORD WINHTTP_DISABLE_COOKIES = 0x00000001;
inline constexpr DWORD WINHTTP_DISABLE_REDIRECTS = 0x00000002;

inline constexpr DWORD WINHTTP_ADDREQ_FLAG_ADD = 0x20000000;

inline constexpr DWORD WINHTTP_QUERY_RAW_HEADERS_CRLF = 22;

// Error codes of WinHttpGetLastError.
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_WINHTTP_TIMEOUT = 12002;
inline constexpr DWORD ERROR_WINHTTP_INTERNAL_ERROR = 12004;
inline constexpr DWORD ERROR_WINHTTP_INVALID_URL = 12005;
inline constexpr DWORD ERROR_WINHTTP_UNRECOGNIZED_SCHEME = 12006;
inline constexpr DWORD ERROR_WINHTTP_NAME_NOT_RESOLVED = 12007;
inline constexpr DWORD ERROR_WINHTTP_INVALID_OPTION = 12009;
inline constexpr DWORD ERROR_WINHTTP_LOGIN_FAILURE = 12015;
inline constexpr DWORD ERROR_WINHTTP_INCORRECT_HANDLE_TYPE = 12018;
inline constexpr DWORD ERROR_WINHTTP_INCORRECT_HANDLE_STATE = 12019;
inline constexpr DWORD ERROR_WINHTTP_CANNOT_CONNECT = 12029;
inline constexpr DWORD ERROR_WINHTTP_CONNECTION_ERROR = 12030;
inline constexpr DWORD ERROR_WINHTTP_HEADER_NOT_FOUND = 12150;
inline constexpr DWORD ERROR_WINHTTP_INVALID_SERVER_RESPONSE = 12152;
inline constexpr DWORD ERROR_WINHTTP_INVALID_HEADER = 12153;
inline constexpr DWORD ERROR_WINHTTP_REDIRECT_FAILED = 12156;
inline constexpr DWORD ERROR_WINHTTP_SECURE_FAILURE = 12175;

// The parts of a URL. For each part, a null pointer with a nonzero length
// asks for a pointer into the URL itself and the part's length in UTF-16
// units; a length of 0 leaves the part alone. dwStructSize must be
// sizeof(URL_COMPONENTS).
struct URL_COMPONENTS {
  DWORD dwStructSize;
  char16_t* lpszScheme;
  DWORD dwSchemeLength;
  int nScheme;
  char16_t* lpszHostName;
  DWORD dwHostNameLength;
  INTERNET_PORT nPort;
  char16_t* lpszUserName;
  DWORD dwUserNameLength;
  char16_t* lpszPassword;
  DWORD dwPasswordLength;
  char16_t* lpszUrlPath;
  DWORD dwUrlPathLength;
  char16_t* lpszExtraInfo;  // the query or fragment, with its "?" or "#"
  DWORD dwExtraInfoLength;
};

// --- calls ----------------------------------------------------------------

// Whether the client can run here (it can).
bool WinHttpCheckPlatform();

// Splits an http or https URL, `length` UTF-16 units long (0: up to its zero
// unit). Flags must be 0. The port is the URL's or the scheme's default.
bool WinHttpCrackUrl(const char16_t* url, DWORD length, DWORD flags, URL_COMPONENTS* components);

// A session. `proxy` is a list of "[http=|https=]host[:port]" entries (port
// 80 when left out) separated by ";" or blanks, for WINHTTP_ACCESS_TYPE_NAMED_PROXY;
// an entry with a scheme serves only that scheme. `agent` is sent as
// User-Agent when not null. The bypass list must be null or empty; flags 0.
HINTERNET WinHttpOpen(const char16_t* agent, DWORD accessType, const char16_t* proxy,
                      const char16_t* proxyBypass, DWORD flags);

// Time-outs in milliseconds, for a session (the requests it opens later) or a
// request: resolving and connecting together, then each wait for sending and
// for receiving. 0 or -1: no limit. Values below -1 fail.
bool WinHttpSetTimeouts(HINTERNET handle, int resolveTimeout, int connectTimeout, int sendTimeout,
                        int receiveTimeout);

// A connection to a server; INTERNET_DEFAULT_PORT takes 80, or 443 for a
// secure request.
HINTERNET WinHttpConnect(HINTERNET session, const char16_t* serverName, INTERNET_PORT port,
                         DWORD reserved);

// A request. A null verb is "GET", a null object name "/"; version must be
// null or "HTTP/1.1"; referrer and accept types must be null; flags 0 or
// WINHTTP_FLAG_SECURE.
HINTERNET WinHttpOpenRequest(HINTERNET connection, const char16_t* verb, const char16_t* objectName,
                             const char16_t* version, const char16_t* referrer,
                             const char16_t* const* acceptTypes, DWORD flags);

// Basic credentials for the server or the proxy. A user name holding ":" or
// a control character, or a password holding a control character, fails.
bool WinHttpSetCredentials(HINTERNET request, DWORD authTargets, DWORD authScheme,
                           const char16_t* userName, const char16_t* password, void* authParams);

// WINHTTP_OPTION_SECURITY_FLAGS (0 only: no certificate error is ignored) and
// WINHTTP_OPTION_DISABLE_FEATURE (cookies, redirects) on a request; the value
// is a DWORD at `buffer`, `length` 4.
bool WinHttpSetOption(HINTERNET request, DWORD option, const void* buffer, DWORD length);

// Adds header lines separated by CR LF (`length` in UTF-16 units, -1: up to
// the zero unit) before the request is sent. Empty lines are skipped; a line
// without a valid name, or holding a lone CR or LF, fails the whole call.
bool WinHttpAddRequestHeaders(HINTERNET request, const char16_t* headers, DWORD length,
                              DWORD modifiers);

// Connects and sends the request with the header lines given here (as for
// WinHttpAddRequestHeaders) and `optionalLength` body bytes. `totalLength`
// must equal `optionalLength`: there is no WinHttpWriteData.
bool WinHttpSendRequest(HINTERNET request, const char16_t* headers, DWORD headersLength,
                        const void* optional, DWORD optionalLength, DWORD totalLength,
                        std::uintptr_t context);

// Waits for the response headers, following redirects.
bool WinHttpReceiveResponse(HINTERNET request, void* reserved);

// Waits until body bytes can be read and tells how many; 0 at the end of the
// body. Fails when the body broke off (the connection closed early, a bad
// chunk, the receive time-out) and nothing is left to read.
bool WinHttpQueryDataAvailable(HINTERNET request, DWORD* available);

// Reads up to `toRead` body bytes, waiting as WinHttpQueryDataAvailable does.
bool WinHttpReadData(HINTERNET request, void* buffer, DWORD toRead, DWORD* read);

// WINHTTP_QUERY_RAW_HEADERS_CRLF: the status line and the header lines of the
// final response, each ending with CR LF, then an empty line, as UTF-16 with
// a zero unit. `bufferLength` is in bytes: too small (or a null buffer) fails
// with ERROR_INSUFFICIENT_BUFFER and receives the size needed, terminator
// included; on success it receives the size without the terminator. `name`
// must be null and the index, when given, 0.
bool WinHttpQueryHeaders(HINTERNET request, DWORD infoLevel, const char16_t* name, void* buffer,
                         DWORD* bufferLength, DWORD* index);

// Closes any handle. A session or connection stays usable by the requests
// opened on it until they are closed too.
bool WinHttpCloseHandle(HINTERNET handle);

// The error of the calling thread's last failed call.
DWORD WinHttpGetLastError();

}  // namespace tangxi

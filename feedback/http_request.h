// The program's general HTTP client: one synchronous request over WinHTTP,
// the response body returned as GBK text. Failures are never shown: they
// come back as a text in the status out-parameter, and the result is then
// empty. Pending window events run while the response headers are taken
// apart and on the way out, so a handler may start another request inside
// one; each keeps its own handles.
#pragma once

#include "platform/runtime/types.h"

namespace tangxi {

// The optional parameters, in their order; an omitted text or byte set is
// empty. The in/out and out texts are the caller's variables, written only
// where a step says so (never cleared first); null ones are not wanted.
struct HttpRequestOptions {
  // 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE, 7 CONNECT;
  // any other value GET.
  int method = 0;
  Text body{};                      // sent when `bodyBytes` is empty
  Text* cookies = nullptr;          // "a=1; b=2" sent; receives the merged list
  Text* returnedCookies = nullptr;  // the response's cookies are appended
  Text extraHeaders{};              // CR LF separated lines
  Text* responseHeaders = nullptr;  // the raw response headers
  bool forbidRedirects = false;
  Text serverUser{};  // Basic credentials, used when user and password are both given
  Text serverPassword{};
  Text proxyAddress{};  // host[:port]; empty: no proxy
  Text proxyUser{};
  Text proxyPassword{};
  int timeoutSeconds = 0;            // for each step; 0 or less: 30 seconds
  Text* redirectTarget = nullptr;    // the response's Location
  Text* status = nullptr;            // "200 OK", or the failure text
  ByteSet* responseBytes = nullptr;  // the body as it came
  bool mergeCookies = true;
  bool completeHeaders = true;  // adds the default request headers the block lacks
  ByteSet bodyBytes{};          // wins over `body` when not empty
  bool normalizeHeaderNames = true;
};

// Sends one request to an absolute http or https URL and returns the body:
// the bytes up to the first zero byte as GBK, or re-decoded from the
// charset an HTML page declares in its first 1024 bytes. "" after a
// failure, except that a body broken off while reading keeps what came.
Text HttpRequest(const Text& url, const HttpRequestOptions& options = {});

}  // namespace tangxi

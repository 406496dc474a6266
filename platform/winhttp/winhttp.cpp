// The handle table and the calls. Sessions own a libcurl multi handle (so
// their requests share connections) and a cookie jar; each request runs one
// exchange at a time, a new one for each redirect it follows.
#include "platform/winhttp/winhttp.h"

#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/winhttp/exchange.h"
#include "platform/winhttp/testing.h"
#include "platform/winhttp/wire.h"

namespace tangxi {
namespace {

using winhttp::Credentials;
using winhttp::Exchange;
using winhttp::ExchangePlan;
using winhttp::HeaderLine;
using winhttp::ProxyEntry;

// Handles come only from this range, so 0 is never a handle and a 0 from FailHandle always means
// failure. After kLastHandle the numbering wraps around to kFirstHandle.
constexpr HINTERNET kFirstHandle = 0x80000000u;
constexpr HINTERNET kLastHandle = 0xFFFFFFFEu;
// As many redirects as WinHTTP follows by default.
constexpr int kMaxRedirects = 10;

// One value per thread: each failing call sets it, and WinHttpGetLastError reads the calling
// thread's value. Successful calls leave it unchanged.
thread_local DWORD gLastError = ERROR_SUCCESS;

// Returns false so that callers can write return Fail(...) or ok || Fail(...).
bool Fail(DWORD error) {
  gLastError = error;
  return false;
}

HINTERNET FailHandle(DWORD error) {
  gLastError = error;
  return 0;
}

// A virtual base lets one table hold all three kinds of object and lets Get tell them apart with
// dynamic_pointer_cast.
struct Object {
  virtual ~Object() = default;
};

// Its handles are released when the last shared_ptr goes, which comes after every connection and
// request that holds one.
struct Session final : Object {
  ~Session() override {
    if (cookieJar != nullptr)
      curl_share_cleanup(cookieJar);
    if (multi != nullptr)
      curl_multi_cleanup(multi);
  }
  std::optional<std::string> agent;
  std::vector<ProxyEntry> proxies;
  // WinHTTP's own defaults: no limit on resolving, a minute to connect, half
  // a minute for each send and receive.
  int resolveTimeout = 0;
  int connectTimeout = 60000;
  int sendTimeout = 30000;
  int receiveTimeout = 30000;
  CURLM* multi = nullptr;
  CURLSH* cookieJar = nullptr;
};

struct Connection final : Object {
  std::shared_ptr<Session> session;
  std::string host;  // UTF-8, an IPv6 address without brackets
  INTERNET_PORT port = 0;
};

struct Request final : Object {
  // Open until a send succeeds, Sent after it, Received once the final response headers are in; a
  // failed receive goes back to Open.
  enum class State { Open, Sent, Received };

  std::shared_ptr<Connection> connection;
  std::string verb;
  std::string target;
  bool secure = false;
  INTERNET_PORT port = 0;
  // Copied from the session when the request is opened; a later WinHttpSetTimeouts on the request
  // changes only these, and they take effect at the next send.
  int resolveTimeout = 0;
  int connectTimeout = 0;
  int sendTimeout = 0;
  int receiveTimeout = 0;
  std::optional<Credentials> server;
  std::optional<Credentials> proxyLogin;
  bool cookiesOff = false;
  bool redirectsOff = false;
  std::vector<HeaderLine> headers;
  std::optional<std::string> body;
  State state = State::Open;
  // Last, so that it leaves before the session whose multi handle it uses.
  std::unique_ptr<Exchange> exchange;
};

class HandleTable {
 public:
  // Takes the next number and advances, wrapping at kLastHandle. A number still in use is skipped,
  // so a handle that stays open is never handed out twice.
  HINTERNET Add(std::shared_ptr<Object> object) {
    std::lock_guard lock(mutex_);
    for (;;) {
      const HINTERNET handle = next_;
      next_ = next_ == kLastHandle ? kFirstHandle : next_ + 1;
      if (objects_.emplace(handle, object).second)
        return handle;
    }
  }
  // The returned shared_ptr keeps the object alive for the caller even if another thread closes
  // the handle meanwhile.
  std::shared_ptr<Object> Find(HINTERNET handle) {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second;
  }
  std::shared_ptr<Object> Remove(HINTERNET handle) {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(handle);
    if (it == objects_.end())
      return nullptr;
    // Moved out so that the caller, not the table under its lock, drops the last reference.
    std::shared_ptr<Object> object = std::move(it->second);
    objects_.erase(it);
    return object;
  }
  std::size_t size() {
    std::lock_guard lock(mutex_);
    return objects_.size();
  }

 private:
  std::mutex mutex_;
  std::unordered_map<HINTERNET, std::shared_ptr<Object>> objects_;
  HINTERNET next_ = kFirstHandle;
};

// A function-local static, built on first use.
HandleTable& Handles() {
  static HandleTable table;
  return table;
}

// Sets ERROR_INVALID_HANDLE for an unknown handle and ERROR_WINHTTP_INCORRECT_HANDLE_TYPE for the
// wrong kind, returning null in both cases, so callers just return.
template <typename T>
std::shared_ptr<T> Get(HINTERNET handle) {
  std::shared_ptr<Object> object = Handles().Find(handle);
  if (object == nullptr) {
    Fail(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto typed = std::dynamic_pointer_cast<T>(object);
  if (typed == nullptr)
    Fail(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE);
  return typed;
}

// Both 0 and -1 mean no limit; every other value is kept as it is.
std::optional<int> Limit(int milliseconds) {
  if (milliseconds == 0 || milliseconds == -1)
    return std::nullopt;
  return milliseconds;
}

winhttp::Timeouts TimeoutsOf(const Request& r) {
  winhttp::Timeouts t;
  // Resolving and connecting share one limit.
  if (const auto connect = Limit(r.connectTimeout)) {
    // A connect limit of 5000 with a resolve limit of 2000 gives 7000; a resolve of 0 adds
    // nothing. A connect of 0 or -1 means no connect limit at all, whatever the resolve limit is.
    // The sum is taken in long long and capped at INT_MAX, so two large values cannot overflow.
    const long long sum = static_cast<long long>(*connect) + Limit(r.resolveTimeout).value_or(0);
    t.connect = static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
  }
  t.send = Limit(r.sendTimeout);
  t.receive = Limit(r.receiveTimeout);
  return t;
}

bool HasHeader(const std::vector<HeaderLine>& headers, std::string_view name) {
  for (const HeaderLine& h : headers) {
    if (winhttp::EqualsIgnoringCase(h.name, name))
      return true;
  }
  return false;
}

// libcurl's header list: the caller's lines, and libcurl's own additions
// that WinHTTP does not make switched off. With the session's cookies on,
// the caller's Cookie lines go to `cookies` instead, so that the request
// carries one Cookie header.
std::vector<std::string> CurlHeaders(const std::vector<HeaderLine>& headers, bool withBody,
                                     bool sameOrigin, bool cookieJar, std::string* cookies) {
  std::vector<std::string> out;
  cookies->clear();
  for (const HeaderLine& h : headers) {
    const bool cookie = winhttp::EqualsIgnoringCase(h.name, "Cookie");
    // After a redirect to another origin, the caller's Cookie and Authorization lines are dropped.
    if (!sameOrigin && (cookie || winhttp::EqualsIgnoringCase(h.name, "Authorization")))
      continue;
    if (cookie && cookieJar) {
      // Cookie values "a=1" and "b=2" give "a=1; b=2"; an empty value adds nothing.
      if (!h.value.empty())
        *cookies += (cookies->empty() ? "" : "; ") + h.value;
      continue;
    }
    // "Name;" is libcurl's way to send a header with an empty value.
    out.push_back(h.value.empty() ? h.name + ";" : h.name + ": " + h.value);
  }
  // A bare "Accept:" or "Expect:" tells libcurl to leave out the header it would add itself; when
  // the caller supplied the header, the caller's line is sent instead. Content-Type matters only
  // with a body, because that is when libcurl adds its form content type.
  if (!HasHeader(headers, "Accept"))
    out.emplace_back("Accept:");
  if (!HasHeader(headers, "Expect"))
    out.emplace_back("Expect:");
  if (withBody && !HasHeader(headers, "Content-Type"))
    out.emplace_back("Content-Type:");
  return out;
}

// Picks the session's proxy for the scheme; an empty string means a direct connection, since Start
// sets CURLOPT_PROXY to it.
std::string ProxyUrl(const Session& session, bool secure) {
  const auto proxy = winhttp::ProxyFor(session.proxies, secure ? "https" : "http");
  if (!proxy)
    return "";
  return "http://" + winhttp::Authority(proxy->host, proxy->port, false);
}

// Built from the request's fields as they stand at send time. When the request has turned cookies
// off, the jar is null and Cookie lines go out as ordinary headers.
ExchangePlan FirstExchange(const Request& r) {
  const Session& session = *r.connection->session;
  ExchangePlan plan;
  plan.url = std::string(r.secure ? "https://" : "http://") +
             winhttp::Authority(r.connection->host, r.port, r.secure) + r.target;
  plan.verb = r.verb;
  plan.body = r.body;
  plan.cookieJar = r.cookiesOff ? nullptr : session.cookieJar;
  plan.headers =
      CurlHeaders(r.headers, r.body.has_value(), true, plan.cookieJar != nullptr, &plan.cookies);
  plan.proxy = ProxyUrl(session, r.secure);
  plan.userAgent = session.agent;
  plan.server = r.server;
  plan.proxyLogin = r.proxyLogin;
  plan.timeouts = TimeoutsOf(r);
  return plan;
}

struct CurlUrl {
  // curl_url can return null; NextExchange checks for that before use.
  CurlUrl() : url(curl_url()) {}
  ~CurlUrl() { curl_url_cleanup(url); }
  CurlUrl(const CurlUrl&) = delete;
  CurlUrl& operator=(const CurlUrl&) = delete;

  // Copies the text libcurl allocated and frees it; any error, including a part the URL lacks,
  // gives nothing.
  std::optional<std::string> Get(CURLUPart part, unsigned flags = 0) const {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK)
      return std::nullopt;
    std::string out(text);
    curl_free(text);
    return out;
  }
  CURLU* url;
};

// The exchange a redirect leads to, or nothing when the response is final:
// not a redirect, no usable Location, or a step down from https to http.
std::optional<ExchangePlan> NextExchange(const Request& r, const Exchange& current) {
  // Only 301, 302, 303, 307 and 308 are followed.
  const long status = current.status();
  if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
    return std::nullopt;
  const auto location = current.Header("Location");
  if (!location || location->empty())
    return std::nullopt;
  // Setting the current URL and then the Location makes curl_url resolve a relative reference such
  // as "/next" or "../b" against the URL just requested.
  CurlUrl next;
  if (next.url == nullptr ||
      curl_url_set(next.url, CURLUPART_URL, current.plan().url.c_str(), 0) != CURLUE_OK ||
      curl_url_set(next.url, CURLUPART_URL, winhttp::EscapeUrlBytes(*location).c_str(), 0) !=
          CURLUE_OK)
    return std::nullopt;
  const auto scheme = next.Get(CURLUPART_SCHEME);
  auto host = next.Get(CURLUPART_HOST);
  const auto port = next.Get(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  const auto url = next.Get(CURLUPART_URL);
  if (!scheme || !host || !port || !url || (*scheme != "http" && *scheme != "https"))
    return std::nullopt;
  const bool secure = *scheme == "https";
  if (r.secure && !secure)
    return std::nullopt;
  // Brackets are stripped so an IPv6 host compares with the connection's host, which is stored
  // without them.
  if (host->size() >= 2 && host->front() == '[' && host->back() == ']')
    *host = host->substr(1, host->size() - 2);
  // Compared with the connection the request was opened on, not with the previous hop. Scheme and
  // port must match exactly, and the host ignoring case.
  const bool sameOrigin = secure == r.secure && *port == std::to_string(r.port) &&
                          winhttp::EqualsIgnoringCase(*host, r.connection->host);

  // Starts from the current plan, so the cookie jar, user agent, proxy login and time-outs carry
  // over.
  ExchangePlan plan = current.plan();
  plan.url = *url;
  // A 303 turns any verb except HEAD into a GET without body; 301 and 302 do so only for POST; 307
  // and 308 keep verb and body, so a PUT answered with 302 stays a PUT.
  if ((status == 303 && plan.verb != "HEAD") ||
      ((status == 301 || status == 302) && plan.verb == "POST")) {
    plan.verb = "GET";
    plan.body.reset();
  }
  // Rebuilt from the caller's original lines rather than the previous plan's, so Cookie and
  // Authorization lines dropped on a hop to another origin come back on a later hop to the
  // original one.
  plan.headers = CurlHeaders(r.headers, plan.body.has_value(), sameOrigin,
                             plan.cookieJar != nullptr, &plan.cookies);
  plan.proxy = ProxyUrl(*r.connection->session, secure);
  // Server credentials go only to the original origin; the proxy login is kept for every hop.
  if (!sameOrigin)
    plan.server.reset();
  return plan;
}

// Starts an exchange and waits until its request has gone out.
DWORD SendExchange(Request& r, ExchangePlan plan) {
  // The previous exchange goes first, so its easy handle has left the session's multi handle
  // before the new one starts. On failure r.exchange stays empty.
  r.exchange.reset();
  auto exchange = std::make_unique<Exchange>(r.connection->session->multi, std::move(plan));
  DWORD error = exchange->Start();
  if (error == ERROR_SUCCESS)
    error = exchange->WaitSent();
  if (error == ERROR_SUCCESS)
    r.exchange = std::move(exchange);
  return error;
}

bool HasControl(std::u16string_view text) {
  for (char16_t c : text) {
    // C0 controls and DEL only; every other unit is allowed.
    if (c < 0x20 || c == 0x7F)
      return true;
  }
  return false;
}

// A caller's pointer into its URL, `offset` units on.
char16_t* Into(const char16_t* url, std::size_t offset) {
  // Counts in bytes, two per UTF-16 unit: an offset of 3 gives the address 6 bytes past url.
  auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char16_t*>(url));
  return reinterpret_cast<char16_t*>(bytes + 2 * offset);
}

// One part of WinHttpCrackUrl's answer; false when the caller's buffer is
// too small (its length then tells the size needed).
bool FillPart(const char16_t* url, std::u16string_view text, const winhttp::UrlPart& part,
              char16_t** pointer, DWORD* length) {
  // A zero length means the caller does not want this part.
  if (*length == 0)
    return true;
  // With no buffer, the answer is a pointer into the caller's own URL plus the part's length, and
  // nothing is copied.
  if (*pointer == nullptr) {
    *pointer = Into(url, part.begin);
    *length = static_cast<DWORD>(part.length);
    return true;
  }
  // A copy needs the part's length plus one terminating unit: a 4-unit host in a 4-unit buffer
  // fails and reports 5, while a 5-unit buffer takes it and reports 4.
  if (*length < part.length + 1) {
    *length = static_cast<DWORD>(part.length + 1);
    return false;
  }
  winhttp::WriteWide(*pointer, text.substr(part.begin, part.length));
  winhttp::WriteWide(Into(*pointer, part.length), std::u16string_view(u"\0", 1));
  *length = static_cast<DWORD>(part.length);
  return true;
}

}  // namespace

namespace hooks {
// Counts sessions, connections and requests that have not been closed.
std::size_t OpenWinHttpHandles() {
  return Handles().size();
}
}  // namespace hooks

DWORD WinHttpGetLastError() {
  return gLastError;
}

// Succeeds only when libcurl could be started.
bool WinHttpCheckPlatform() {
  return winhttp::InitializeCurl();
}

// Only flags of 0 and a matching structure size are accepted. fits is combined with &= rather than
// &&, so every part is still filled or measured after one does not fit, and a single failing call
// reports every size needed.
bool WinHttpCrackUrl(const char16_t* url, DWORD length, DWORD flags, URL_COMPONENTS* components) {
  if (url == nullptr || components == nullptr || flags != 0 ||
      components->dwStructSize != sizeof(URL_COMPONENTS))
    return Fail(ERROR_INVALID_PARAMETER);
  const std::u16string text = winhttp::ReadWide(url, length);
  winhttp::CrackedUrl cracked;
  if (const DWORD error = winhttp::CrackUrl(text, &cracked); error != ERROR_SUCCESS)
    return Fail(error);
  components->nScheme = cracked.scheme;
  components->nPort = cracked.port;
  bool fits = true;
  fits &=
      FillPart(url, text, cracked.schemeName, &components->lpszScheme, &components->dwSchemeLength);
  fits &=
      FillPart(url, text, cracked.host, &components->lpszHostName, &components->dwHostNameLength);
  fits &=
      FillPart(url, text, cracked.user, &components->lpszUserName, &components->dwUserNameLength);
  fits &= FillPart(url, text, cracked.password, &components->lpszPassword,
                   &components->dwPasswordLength);
  fits &= FillPart(url, text, cracked.path, &components->lpszUrlPath, &components->dwUrlPathLength);
  fits &= FillPart(url, text, cracked.extra, &components->lpszExtraInfo,
                   &components->dwExtraInfoLength);
  return fits || Fail(ERROR_INSUFFICIENT_BUFFER);
}

HINTERNET WinHttpOpen(const char16_t* agent, DWORD accessType, const char16_t* proxy,
                      const char16_t* proxyBypass, DWORD flags) {
  if (!winhttp::InitializeCurl())
    return FailHandle(ERROR_WINHTTP_INTERNAL_ERROR);
  // Proxy bypass lists are not supported; any non-empty one is rejected.
  if (flags != 0 || !winhttp::ReadWide(proxyBypass, 0).empty())
    return FailHandle(ERROR_INVALID_PARAMETER);
  auto session = std::make_shared<Session>();
  if (agent != nullptr) {
    const std::u16string text = winhttp::ReadWide(agent, 0);
    if (HasControl(text))
      return FailHandle(ERROR_INVALID_PARAMETER);
    session->agent = winhttp::ToUtf8(text);
  }
  const std::u16string proxyList = winhttp::ReadWide(proxy, 0);
  // A named proxy needs a list that parses; no proxy and the default proxy must come without a
  // list, and both leave the session's proxy list empty, so requests then connect directly.
  if (accessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY) {
    if (!winhttp::ParseProxyList(proxyList, &session->proxies))
      return FailHandle(ERROR_INVALID_PARAMETER);
  } else if (accessType != WINHTTP_ACCESS_TYPE_NO_PROXY &&
             accessType != WINHTTP_ACCESS_TYPE_DEFAULT_PROXY) {
    return FailHandle(ERROR_INVALID_PARAMETER);
  } else if (!proxyList.empty()) {
    return FailHandle(ERROR_INVALID_PARAMETER);
  }
  session->multi = curl_multi_init();
  session->cookieJar = curl_share_init();
  // On failure the session is dropped here, and its destructor frees whichever of the two handles
  // was created. The share handle is told to share cookies only.
  if (session->multi == nullptr || session->cookieJar == nullptr ||
      curl_share_setopt(session->cookieJar, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK)
    return FailHandle(ERROR_NOT_ENOUGH_MEMORY);
  return Handles().Add(std::move(session));
}

bool WinHttpSetTimeouts(HINTERNET handle, int resolveTimeout, int connectTimeout, int sendTimeout,
                        int receiveTimeout) {
  // Find rather than Get, because both sessions and requests are accepted; a connection handle
  // fails with the type error.
  std::shared_ptr<Object> object = Handles().Find(handle);
  if (object == nullptr)
    return Fail(ERROR_INVALID_HANDLE);
  // Values below -1 are rejected; 0 and -1 both mean no limit later on. A session's new values
  // reach only requests opened after the call.
  if (resolveTimeout < -1 || connectTimeout < -1 || sendTimeout < -1 || receiveTimeout < -1)
    return Fail(ERROR_INVALID_PARAMETER);
  auto apply = [&](auto& target) {
    target.resolveTimeout = resolveTimeout;
    target.connectTimeout = connectTimeout;
    target.sendTimeout = sendTimeout;
    target.receiveTimeout = receiveTimeout;
  };
  if (auto* session = dynamic_cast<Session*>(object.get())) {
    apply(*session);
  } else if (auto* request = dynamic_cast<Request*>(object.get())) {
    apply(*request);
  } else {
    return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE);
  }
  return true;
}

HINTERNET WinHttpConnect(HINTERNET sessionHandle, const char16_t* serverName, INTERNET_PORT port,
                         DWORD reserved) {
  auto session = Get<Session>(sessionHandle);
  if (session == nullptr)
    return 0;
  if (reserved != 0)
    return FailHandle(ERROR_INVALID_PARAMETER);
  std::u16string name = winhttp::ReadWide(serverName, 0);
  // Brackets are stripped, and any colon then marks an IPv6 literal, which may hold only hex
  // digits, colons and dots; any other name must pass IsValidHostName.
  if (name.size() >= 2 && name.front() == u'[' && name.back() == u']')
    name = name.substr(1, name.size() - 2);
  const bool v6 = name.find(u':') != std::u16string::npos;
  if (v6 ? HasControl(name) ||
               name.find_first_not_of(u"0123456789abcdefABCDEF:.") != std::u16string::npos
         : !winhttp::IsValidHostName(name))
    return FailHandle(ERROR_WINHTTP_INVALID_URL);
  auto connection = std::make_shared<Connection>();
  // The connection holds the session, which keeps it alive after the session handle is closed.
  connection->session = std::move(session);
  connection->host = winhttp::ToUtf8(name);
  connection->port = port;
  return Handles().Add(std::move(connection));
}

HINTERNET WinHttpOpenRequest(HINTERNET connectionHandle, const char16_t* verb,
                             const char16_t* objectName, const char16_t* version,
                             const char16_t* referrer, const char16_t* const* acceptTypes,
                             DWORD flags) {
  auto connection = Get<Connection>(connectionHandle);
  if (connection == nullptr)
    return 0;
  // A null verb means GET; any verb must be a token.
  const std::string verbText =
      verb == nullptr ? "GET" : winhttp::ToUtf8(winhttp::ReadWide(verb, 0));
  if (!winhttp::IsToken(verbText) || referrer != nullptr || acceptTypes != nullptr ||
      (flags & ~WINHTTP_FLAG_SECURE) != 0)
    return FailHandle(ERROR_INVALID_PARAMETER);
  // Only "HTTP/1.1", or no version at all, is accepted.
  if (version != nullptr && winhttp::ReadWide(version, 0) != u"HTTP/1.1")
    return FailHandle(ERROR_INVALID_PARAMETER);
  auto request = std::make_shared<Request>();
  const Session& session = *connection->session;
  request->verb = verbText;
  request->target = winhttp::RequestTarget(
      objectName == nullptr ? std::u16string(u"/") : winhttp::ReadWide(objectName, 0));
  request->secure = (flags & WINHTTP_FLAG_SECURE) != 0;
  // INTERNET_DEFAULT_PORT becomes 443 or 80 according to the secure flag; any other port is kept.
  request->port = connection->port != INTERNET_DEFAULT_PORT ? connection->port
                  : request->secure                         ? INTERNET_DEFAULT_HTTPS_PORT
                                                            : INTERNET_DEFAULT_HTTP_PORT;
  request->resolveTimeout = session.resolveTimeout;
  request->connectTimeout = session.connectTimeout;
  request->sendTimeout = session.sendTimeout;
  request->receiveTimeout = session.receiveTimeout;
  request->connection = std::move(connection);
  return Handles().Add(std::move(request));
}

bool WinHttpSetCredentials(HINTERNET requestHandle, DWORD authTargets, DWORD authScheme,
                           const char16_t* userName, const char16_t* password, void* authParams) {
  auto request = Get<Request>(requestHandle);
  if (request == nullptr)
    return false;
  // Only Basic, for either the server or the proxy, and only before the request has been sent.
  if (authScheme != WINHTTP_AUTH_SCHEME_BASIC || authParams != nullptr || userName == nullptr ||
      (authTargets != WINHTTP_AUTH_TARGET_SERVER && authTargets != WINHTTP_AUTH_TARGET_PROXY))
    return Fail(ERROR_INVALID_PARAMETER);
  if (request->state != Request::State::Open)
    return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
  const std::u16string user = winhttp::ReadWide(userName, 0);
  const std::u16string secret = winhttp::ReadWide(password, 0);
  // Basic joins the two with a colon, so the user name cannot hold one.
  if (user.find(u':') != std::u16string::npos || HasControl(user) || HasControl(secret))
    return Fail(ERROR_INVALID_PARAMETER);
  Credentials credentials{winhttp::ToUtf8(user), winhttp::ToUtf8(secret)};
  // A second call for the same target replaces the earlier credentials.
  if (authTargets == WINHTTP_AUTH_TARGET_SERVER) {
    request->server = std::move(credentials);
  } else {
    request->proxyLogin = std::move(credentials);
  }
  return true;
}

bool WinHttpSetOption(HINTERNET requestHandle, DWORD option, const void* buffer, DWORD length) {
  auto request = Get<Request>(requestHandle);
  if (request == nullptr)
    return false;
  // Every supported option takes exactly one DWORD.
  if (buffer == nullptr || length != sizeof(DWORD))
    return Fail(ERROR_INVALID_PARAMETER);
  DWORD value = 0;
  std::memcpy(&value, buffer, sizeof value);
  switch (option) {
    case WINHTTP_OPTION_SECURITY_FLAGS:
      // Certificate errors are never ignored.
      return value == 0 || Fail(ERROR_INVALID_PARAMETER);
    case WINHTTP_OPTION_DISABLE_FEATURE:
      if ((value & ~(WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_REDIRECTS)) != 0)
        return Fail(ERROR_INVALID_PARAMETER);
      if (request->state != Request::State::Open)
        return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
      // Bits are only ever added, so a later call with 0 cannot turn cookies or redirects back on.
      request->cookiesOff |= (value & WINHTTP_DISABLE_COOKIES) != 0;
      request->redirectsOff |= (value & WINHTTP_DISABLE_REDIRECTS) != 0;
      return true;
    default:
      return Fail(ERROR_WINHTTP_INVALID_OPTION);
  }
}

bool WinHttpAddRequestHeaders(HINTERNET requestHandle, const char16_t* headers, DWORD length,
                              DWORD modifiers) {
  auto request = Get<Request>(requestHandle);
  if (request == nullptr)
    return false;
  // Only plain adding is supported; the parsed lines are appended to the request's list.
  if (headers == nullptr || modifiers != WINHTTP_ADDREQ_FLAG_ADD)
    return Fail(ERROR_INVALID_PARAMETER);
  if (request->state != Request::State::Open)
    return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
  if (!winhttp::ParseHeaderBlock(winhttp::ReadWide(headers, length), &request->headers))
    return Fail(ERROR_WINHTTP_INVALID_HEADER);
  return true;
}

bool WinHttpSendRequest(HINTERNET requestHandle, const char16_t* headers, DWORD headersLength,
                        const void* optional, DWORD optionalLength, DWORD totalLength,
                        std::uintptr_t /*context*/) {
  auto request = Get<Request>(requestHandle);
  if (request == nullptr)
    return false;
  // The whole body must come with this call; totalLength must equal optionalLength.
  if (totalLength != optionalLength || (optional == nullptr && optionalLength > 0))
    return Fail(ERROR_INVALID_PARAMETER);
  if (request->state != Request::State::Open)
    return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
  // Lines given here join the request's list before the send and stay there even if the send
  // fails.
  if (headers != nullptr && headersLength != 0 &&
      !winhttp::ParseHeaderBlock(winhttp::ReadWide(headers, headersLength), &request->headers))
    return Fail(ERROR_WINHTTP_INVALID_HEADER);
  // POST and PUT always carry a body, an empty one announced as such; HEAD
  // never does.
  request->body.reset();
  // A GET with 3 bytes of data gets a body, a POST with none gets an empty one, and a HEAD never
  // gets one.
  if ((optionalLength > 0 || request->verb == "POST" || request->verb == "PUT") &&
      request->verb != "HEAD")
    request->body = optionalLength > 0
                        ? std::string(static_cast<const char*>(optional), optionalLength)
                        : std::string();
  // Returns once the request has gone out; on failure the state stays Open, so the caller may send
  // again.
  const DWORD error = SendExchange(*request, FirstExchange(*request));
  if (error != ERROR_SUCCESS)
    return Fail(error);
  request->state = Request::State::Sent;
  return true;
}

bool WinHttpReceiveResponse(HINTERNET requestHandle, void* reserved) {
  auto request = Get<Request>(requestHandle);
  if (request == nullptr)
    return false;
  if (reserved != nullptr)
    return Fail(ERROR_INVALID_PARAMETER);
  if (request->state != Request::State::Sent)
    return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
  auto fail = [&](DWORD error) {
    // A failure drops the exchange and returns the request to Open.
    request->exchange.reset();
    request->state = Request::State::Open;
    return Fail(error);
  };
  // Each pass waits for a final response, then follows it while it is a usable redirect. The count
  // check allows ten follow-up exchanges; an eleventh redirect fails. With redirects off, the 3xx
  // response itself is final.
  for (int redirects = 0;; ++redirects) {
    if (const DWORD error = request->exchange->WaitHeaders(); error != ERROR_SUCCESS)
      return fail(error);
    if (request->redirectsOff)
      break;
    auto next = NextExchange(*request, *request->exchange);
    if (!next)
      break;
    if (redirects == kMaxRedirects)
      return fail(ERROR_WINHTTP_REDIRECT_FAILED);
    if (const DWORD error = SendExchange(*request, std::move(*next)); error != ERROR_SUCCESS)
      return fail(error);
  }
  request->state = Request::State::Received;
  return true;
}

bool WinHttpQueryDataAvailable(HINTERNET requestHandle, DWORD* available) {
  auto request = Get<Request>(requestHandle);
  if (request == nullptr)
    return false;
  if (request->state != Request::State::Received)
    return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
  // Blocks until body bytes are buffered or the body has ended; an available count of 0 with
  // success means the end.
  if (const DWORD error = request->exchange->WaitBody(); error != ERROR_SUCCESS)
    return Fail(error);
  if (available != nullptr)
    *available = static_cast<DWORD>(
        std::min<std::size_t>(request->exchange->Buffered(), std::numeric_limits<DWORD>::max()));
  return true;
}

bool WinHttpReadData(HINTERNET requestHandle, void* buffer, DWORD toRead, DWORD* read) {
  auto request = Get<Request>(requestHandle);
  if (request == nullptr)
    return false;
  if (read == nullptr || (buffer == nullptr && toRead > 0))
    return Fail(ERROR_INVALID_PARAMETER);
  *read = 0;
  if (request->state != Request::State::Received)
    return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
  if (toRead == 0)
    return true;
  // Waits only when nothing is buffered, so a read returns what is already there even when that is
  // less than toRead; 0 bytes with success means the end.
  if (request->exchange->Buffered() == 0) {
    if (const DWORD error = request->exchange->WaitBody(); error != ERROR_SUCCESS)
      return Fail(error);
  }
  *read = static_cast<DWORD>(request->exchange->TakeBody(buffer, toRead));
  return true;
}

bool WinHttpQueryHeaders(HINTERNET requestHandle, DWORD infoLevel, const char16_t* name,
                         void* buffer, DWORD* bufferLength, DWORD* index) {
  auto request = Get<Request>(requestHandle);
  if (request == nullptr)
    return false;
  if (infoLevel != WINHTTP_QUERY_RAW_HEADERS_CRLF || name != nullptr || bufferLength == nullptr)
    return Fail(ERROR_INVALID_PARAMETER);
  if (request->state != Request::State::Received)
    return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
  // There is only one block of headers, so any index other than 0 is not found.
  if (index != nullptr && *index != 0)
    return Fail(ERROR_WINHTTP_HEADER_NOT_FOUND);
  const std::u16string text = winhttp::HeaderBytesToUtf16(request->exchange->rawHeaders());
  // In bytes, with the terminating unit: 10 UTF-16 units need 22 bytes, and on success 20 is
  // reported. A null buffer is how a caller asks for the size.
  const DWORD needed = static_cast<DWORD>((text.size() + 1) * 2);
  if (buffer == nullptr || *bufferLength < needed) {
    *bufferLength = needed;
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  winhttp::WriteWide(buffer, text);
  winhttp::WriteWide(static_cast<unsigned char*>(buffer) + text.size() * 2,
                     std::u16string_view(u"\0", 1));
  *bufferLength = needed - 2;
  return true;
}

bool WinHttpCloseHandle(HINTERNET handle) {
  // Destroyed here, outside the table's lock; a session lives on while its
  // connections and requests do.
  std::shared_ptr<Object> object = Handles().Remove(handle);
  // A second close of the same handle finds nothing and fails with ERROR_INVALID_HANDLE.
  return object != nullptr || Fail(ERROR_INVALID_HANDLE);
}

}  // namespace tangxi

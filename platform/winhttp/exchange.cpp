/*
 * Runs one libcurl easy handle on a shared multi handle from the caller's thread and turns libcurl
 * results into WinHTTP error codes. Start configures the handle and attaches it to the multi
 * handle. Each Wait call then drives the multi handle through Run until a readiness test holds,
 * the transfer finishes, or the current phase's deadline passes. The libcurl callbacks
 * (prerequisite, debug, header, write) are the only code that moves the phase, the progress time,
 * the sent flag, the status, the collected headers and the body buffer. Start must come first, and
 * the waits follow the order sent, headers, body.
 */
#include "platform/winhttp/exchange.h"

#include <algorithm>

#include "platform/winhttp/wire.h"

namespace tangxi::winhttp {
namespace {

// Any libcurl code not listed here becomes ERROR_WINHTTP_INTERNAL_ERROR.
DWORD ErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return ERROR_SUCCESS;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ERROR_WINHTTP_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_WINHTTP_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_WINHTTP_TIMEOUT;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return ERROR_WINHTTP_INVALID_URL;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_INITFAILED:
      return ERROR_WINHTTP_SECURE_FAILURE;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_BAD_CONTENT_ENCODING:
      return ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
      return ERROR_WINHTTP_CONNECTION_ERROR;
    case CURLE_LOGIN_DENIED:
      return ERROR_WINHTTP_LOGIN_FAILURE;
    case CURLE_OUT_OF_MEMORY:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_WINHTTP_INTERNAL_ERROR;
  }
}

// A response that does not begin with an HTTP status line is answered with
// HTTP/0.9, which libcurl refuses as an unsupported protocol; to the caller
// that is a bad response, not a bad URL.
DWORD ErrorOfResponse(CURLcode code, bool sent) {
  // Before the request has gone out, the same code means libcurl refused the URL's scheme, so it
  // stays a URL error.
  if (code == CURLE_UNSUPPORTED_PROTOCOL && sent)
    return ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
  return ErrorOf(code);
}

// Strips one trailing LF and then one CR, so "X\r\n", "X\n" and "X\r" all give "X".
std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\n')
    line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  return line;
}

// Reads exactly the three characters after the first space: "HTTP/1.1 204 No Content" gives 204.
// With no space, fewer than three characters after it, or a non-digit among them, the result is 0,
// which OnHeader treats as not final.
long StatusCodeOf(std::string_view statusLine) {
  const std::size_t space = statusLine.find(' ');
  if (space == std::string_view::npos || space + 4 > statusLine.size())
    return 0;
  long code = 0;
  for (std::size_t i = space + 1; i < space + 4; ++i) {
    if (statusLine[i] < '0' || statusLine[i] > '9')
      return 0;
    code = code * 10 + (statusLine[i] - '0');
  }
  return code;
}

}  // namespace

// The function-local static runs curl_global_init only on the first call; every later call returns
// that first result, so a failed start is never retried.
bool InitializeCurl() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

// Only stores its arguments; no libcurl handle exists until Start.
Exchange::Exchange(CURLM* multi, ExchangePlan plan) : multi_(multi), plan_(std::move(plan)) {}

// The easy handle must leave the multi handle before it is cleaned up; curl_slist_free_all does
// nothing for a null list.
Exchange::~Exchange() {
  if (attached_)
    curl_multi_remove_handle(multi_, easy_);
  if (easy_ != nullptr)
    curl_easy_cleanup(easy_);
  curl_slist_free_all(headerList_);
}

// On any failure the easy handle stays allocated and unattached, and the destructor releases it.
DWORD Exchange::Start() {
  easy_ = curl_easy_init();
  if (easy_ == nullptr)
    return ERROR_NOT_ENOUGH_MEMORY;
  // One list entry per plan header, in order; if an append fails, the list built so far is still
  // in headerList_ and the destructor frees it.
  for (const std::string& h : plan_.headers) {
    curl_slist* list = curl_slist_append(headerList_, h.c_str());
    if (list == nullptr)
      return ERROR_NOT_ENOUGH_MEMORY;
    headerList_ = list;
  }

  // ok latches the first failure: once it is false, the && skips every later setopt, and the
  // single check further down reports one internal error.
  bool ok = true;
  auto set = [&](CURLoption option, auto value) {
    ok = ok && curl_easy_setopt(easy_, option, value) == CURLE_OK;
  };
  set(CURLOPT_URL, plan_.url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
  // The target goes out as the caller wrote it, dot segments included.
  set(CURLOPT_PATH_AS_IS, 1L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_FOLLOWLOCATION, 0L);
  set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  // An explicit proxy (or none) and an empty exception list: the
  // environment's proxy variables never apply.
  set(CURLOPT_PROXY, plan_.proxy.c_str());
  set(CURLOPT_NOPROXY, "");
  set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  if (plan_.proxyLogin) {
    set(CURLOPT_PROXYUSERNAME, plan_.proxyLogin->user.c_str());
    set(CURLOPT_PROXYPASSWORD, plan_.proxyLogin->password.c_str());
    set(CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
  }
  if (plan_.server) {
    set(CURLOPT_USERNAME, plan_.server->user.c_str());
    set(CURLOPT_PASSWORD, plan_.server->password.c_str());
    set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
  }
  if (plan_.userAgent)
    set(CURLOPT_USERAGENT, plan_.userAgent->c_str());

  // HEAD never sends a body, even if the plan holds one. A body makes the request a POST, renamed
  // for any other verb; no body makes it a GET, renamed likewise. CURLOPT_POSTFIELDS keeps a
  // pointer rather than a copy, so the body must stay in plan_ for the whole transfer, which it
  // does because plan_ lives as long as the exchange.
  if (plan_.verb == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else if (plan_.body) {
    set(CURLOPT_POSTFIELDS, plan_.body->data());
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(plan_.body->size()));
    if (plan_.verb != "POST")
      set(CURLOPT_CUSTOMREQUEST, plan_.verb.c_str());
  } else {
    set(CURLOPT_HTTPGET, 1L);
    if (plan_.verb != "GET")
      set(CURLOPT_CUSTOMREQUEST, plan_.verb.c_str());
  }
  set(CURLOPT_HTTPHEADER, headerList_);
  // The share handle carries the session's cookies from one exchange to the next. An empty
  // COOKIEFILE turns the cookie engine on without reading any file, and CURLOPT_COOKIE adds the
  // caller's own cookies.
  if (plan_.cookieJar != nullptr) {
    set(CURLOPT_SHARE, plan_.cookieJar);
    set(CURLOPT_COOKIEFILE, "");
    if (!plan_.cookies.empty())
      set(CURLOPT_COOKIE, plan_.cookies.c_str());
  }
  // Only the connect limit goes to libcurl; Run enforces the send and receive limits through
  // Deadline.
  if (plan_.timeouts.connect)
    set(CURLOPT_CONNECTTIMEOUT_MS, long{*plan_.timeouts.connect});

  set(CURLOPT_PRIVATE, static_cast<void*>(this));
  set(CURLOPT_HEADERFUNCTION, &Exchange::OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(this));
  set(CURLOPT_WRITEFUNCTION, &Exchange::OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_PREREQFUNCTION, &Exchange::OnPrereq);
  set(CURLOPT_PREREQDATA, static_cast<void*>(this));
  // The debug callback is how libcurl tells that the request went out; it
  // prints nothing.
  set(CURLOPT_DEBUGFUNCTION, &Exchange::OnDebug);
  set(CURLOPT_DEBUGDATA, static_cast<void*>(this));
  set(CURLOPT_VERBOSE, 1L);
  if (!ok)
    return ERROR_WINHTTP_INTERNAL_ERROR;

  if (curl_multi_add_handle(multi_, easy_) != CURLM_OK)
    return ERROR_WINHTTP_INTERNAL_ERROR;
  // attached_ tells the destructor, Abort and Finish that the handle must be removed from the
  // multi handle.
  attached_ = true;
  // Both clocks start together, so the connect deadline and the first progress time share one
  // base.
  started_ = lastProgress_ = Clock::now();
  return ERROR_SUCCESS;
}

DWORD Exchange::WaitSent() {
  return Run(&Exchange::IsSent);
}

// Run also returns success when the transfer ended cleanly before any final response, for example
// after only 1xx responses; headersDone_ is then still false and this becomes a bad response.
DWORD Exchange::WaitHeaders() {
  const DWORD error = Run(&Exchange::HasHeaders);
  if (error == ERROR_SUCCESS && !headersDone_)
    return ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
  return error;
}

// Once the transfer has finished, Run returns error_, so success with Buffered() == 0 marks the
// end of the body.
DWORD Exchange::WaitBody() {
  return Run(&Exchange::HasBody);
}

// Copies from the read offset onward. When everything buffered has been taken, the buffer and the
// offset go back to empty, so body_ does not keep bytes the caller has already read. A count of 0
// copies nothing.
std::size_t Exchange::TakeBody(void* out, std::size_t count) {
  const std::size_t n = std::min(count, Buffered());
  std::copy_n(body_.data() + bodyRead_, n, static_cast<char*>(out));
  bodyRead_ += n;
  if (bodyRead_ == body_.size()) {
    body_.clear();
    bodyRead_ = 0;
  }
  return n;
}

// Walks rawHeaders_ line by line, skipping the status line and any line without a colon, which
// includes the final empty line. The whole text before the colon must match the name, so "Location
// :" does not match "Location". Only the first match is returned, with surrounding spaces and tabs
// trimmed.
std::optional<std::string> Exchange::Header(std::string_view name) const {
  std::string_view rest = rawHeaders_;
  bool statusLine = true;
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
    if (statusLine) {
      statusLine = false;
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !EqualsIgnoringCase(line.substr(0, colon), name))
      continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
      value.remove_suffix(1);
    return std::string(value);
  }
  return std::nullopt;
}

// The readiness test runs before any libcurl call, so a step that is already done returns at once.
// Otherwise each pass drives the transfer, delivers any finished transfers, tests again, and only
// then checks the time.
DWORD Exchange::Run(bool (Exchange::*ready)() const) {
  const Clock::time_point waitStart = Clock::now();
  for (;;) {
    if ((this->*ready)())
      return ERROR_SUCCESS;
    if (finished_)
      return error_;
    int running = 0;
    if (curl_multi_perform(multi_, &running) != CURLM_OK)
      return Abort(ERROR_WINHTTP_INTERNAL_ERROR);
    CollectFinished(multi_);
    if ((this->*ready)())
      return ERROR_SUCCESS;
    if (finished_)
      return error_;
    const Clock::time_point now = Clock::now();
    // Recomputed on every pass, because the callbacks move phase_ and lastProgress_ during
    // curl_multi_perform.
    const auto deadline = Deadline(waitStart);
    if (deadline && now >= *deadline)
      return Abort(ERROR_WINHTTP_TIMEOUT);
    // Without a deadline, the loop polls in one-second slices for as long as the transfer runs.
    long waitMs = 1000;
    if (deadline) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - now);
      // Sleeps until one millisecond past the deadline, capped at one second: 250 ms left gives
      // 251 and 5 s left gives 1000, so the next pass finds the deadline reached and aborts.
      waitMs = std::clamp<long>(static_cast<long>(left.count()) + 1, 1, 1000);
    }
    if (curl_multi_poll(multi_, nullptr, 0, static_cast<int>(waitMs), nullptr) != CURLM_OK)
      return Abort(ERROR_WINHTTP_INTERNAL_ERROR);
  }
}

std::optional<Exchange::Clock::time_point> Exchange::Deadline(Clock::time_point waitStart) const {
  // Connecting counts from the start; every other wait from the later of
  // the last byte that moved and the start of this call, so a caller that
  // pauses between calls is not charged for it.
  const Clock::time_point since = std::max(lastProgress_, waitStart);
  // With a 30000 ms receive limit, a last byte 10 s ago and this wait begun 2 s ago, since is 2 s
  // ago and the deadline is 28 s from now. The connect deadline is fixed at started_ plus the
  // limit, whatever the calls in between.
  switch (phase_) {
    case Phase::Connecting:
      if (!plan_.timeouts.connect)
        return std::nullopt;
      return started_ + std::chrono::milliseconds(*plan_.timeouts.connect);
    case Phase::Sending:
      if (!plan_.timeouts.send)
        return std::nullopt;
      return since + std::chrono::milliseconds(*plan_.timeouts.send);
    case Phase::Waiting:
    case Phase::Receiving:
      if (!plan_.timeouts.receive)
        return std::nullopt;
      return since + std::chrono::milliseconds(*plan_.timeouts.receive);
  }
  return std::nullopt;
}

// Any later wait returns this error at once. The easy handle stays allocated until the destructor,
// and because it left the multi handle no done message will arrive for it.
DWORD Exchange::Abort(DWORD error) {
  finished_ = true;
  error_ = error;
  if (attached_) {
    curl_multi_remove_handle(multi_, easy_);
    attached_ = false;
  }
  return error;
}

// Called from CollectFinished for a done message; sent_ decides how an unsupported-protocol result
// is reported.
void Exchange::Finish(CURLcode result) {
  finished_ = true;
  error_ = ErrorOfResponse(result, sent_);
  if (attached_) {
    curl_multi_remove_handle(multi_, easy_);
    attached_ = false;
  }
}

// Every callback that sees bytes move calls this, which pushes the send and receive deadlines
// back.
void Exchange::Progress() {
  lastProgress_ = Clock::now();
}

// The request counts as out once its head has been seen leaving and at least as many body bytes as
// the plan holds; a request with no body needs only the head. Only Sending moves to Waiting, so a
// phase already at Receiving is left alone.
void Exchange::CheckSent() {
  const std::size_t bodySize = plan_.body ? plan_.body->size() : 0;
  if (requestHeadOut_ && bodyBytesOut_ >= bodySize) {
    sent_ = true;
    if (phase_ == Phase::Sending)
      phase_ = Phase::Waiting;
  }
}

// Several exchanges can share one multi handle, so every done message goes to the exchange that
// owns its easy handle, found through CURLOPT_PRIVATE; a transfer that finishes during another
// exchange's wait is still recorded. The owner is read as char* because that is the type
// CURLINFO_PRIVATE returns.
void Exchange::CollectFinished(CURLM* multi) {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE)
      continue;
    char* owner = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    if (owner != nullptr)
      reinterpret_cast<Exchange*>(owner)->Finish(message->data.result);
  }
}

int Exchange::OnPrereq(void* self, char*, char*, int, int) {
  auto* exchange = static_cast<Exchange*>(self);
  // Connected (through any proxy tunnel and TLS); the request goes next.
  exchange->phase_ = Phase::Sending;
  // The send limit now counts from the moment the connection became ready instead of from the
  // start.
  exchange->Progress();
  return CURL_PREREQFUNC_OK;
}

// Only request head and body data count, and only after the prerequisite call. For a 10-byte body
// that leaves in chunks of 6 and 4, the request counts as sent after the second chunk. Returning 0
// lets the transfer continue.
int Exchange::OnDebug(CURL*, curl_infotype type, char*, std::size_t size, void* self) {
  auto* exchange = static_cast<Exchange*>(self);
  // Before the prerequisite call, what goes out is a proxy's CONNECT.
  if (exchange->phase_ == Phase::Connecting)
    return 0;
  if (type == CURLINFO_HEADER_OUT) {
    exchange->requestHeadOut_ = true;
  } else if (type == CURLINFO_DATA_OUT) {
    exchange->bodyBytesOut_ += size;
  } else {
    return 0;
  }
  exchange->Progress();
  exchange->CheckSent();
  return 0;
}

// libcurl hands over one header line per call. Any header byte means the server has answered, so
// sent_ is set even if the body had not all gone out. A status line starts a new response and
// drops the lines of an earlier one, such as a 100 Continue. At the blank line, a final response
// (status 200 or more) is stored once in rawHeaders_ with CR LF endings; a 1xx response, or one
// whose status could not be read, is discarded.
std::size_t Exchange::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* exchange = static_cast<Exchange*>(self);
  const std::size_t n = size * count;
  exchange->Progress();
  exchange->sent_ = true;
  exchange->phase_ = Phase::Receiving;
  if (exchange->headersDone_)
    return n;  // trailers of a chunked body
  const std::string_view line = WithoutLineEnd(std::string_view(data, n));
  if (line.substr(0, 5) == "HTTP/") {
    exchange->lines_.clear();
    exchange->status_ = StatusCodeOf(line);
    exchange->lines_.emplace_back(line);
  } else if (line.empty()) {
    if (exchange->status_ >= 200) {
      exchange->headersDone_ = true;
      for (const std::string& l : exchange->lines_)
        exchange->rawHeaders_ += l + "\r\n";
      exchange->rawHeaders_ += "\r\n";
    }
    exchange->lines_.clear();
  } else {
    exchange->lines_.emplace_back(line);
  }
  return n;
}

// Returning n tells libcurl the whole chunk was taken; any other value would make it fail the
// transfer.
std::size_t Exchange::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* exchange = static_cast<Exchange*>(self);
  const std::size_t n = size * count;
  exchange->Progress();
  exchange->body_.append(data, n);
  return n;
}

}  // namespace tangxi::winhttp

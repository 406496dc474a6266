// One HTTP exchange on libcurl's multi interface, run step by step from the
// calling thread: the request goes out, the response headers come in, the
// body is handed over as it arrives. Nothing runs between the calls; each
// wait ends when its step is done, the exchange fails, or a time-out passes.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/winhttp/winhttp.h"

namespace tangxi::winhttp {

// Milliseconds; nothing means no limit.
struct Timeouts {
  std::optional<int> connect;  // resolving and connecting together
  std::optional<int> send;
  std::optional<int> receive;
};

struct Credentials {
  std::string user;  // UTF-8
  std::string password;
};

struct ExchangePlan {
  std::string url;  // absolute, ready for curl
  std::string verb;
  std::optional<std::string> body;        // nothing: the request has no body
  std::vector<std::string> headers;       // curl's header list, in order
  std::string proxy;                      // "" or "http://host:port"
  std::optional<std::string> userAgent;   // sent as User-Agent when given
  std::optional<Credentials> server;      // Basic
  std::optional<Credentials> proxyLogin;  // Basic
  CURLSH* cookieJar = nullptr;            // null: no cookie handling
  // With a cookie jar, the caller's own cookies, sent in one Cookie header
  // after the jar's.
  std::string cookies;
  Timeouts timeouts;
};

class Exchange {
 public:
  // Joins `multi`, which must outlive the exchange; `plan` is kept.
  Exchange(CURLM* multi, ExchangePlan plan);
  ~Exchange();
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  // ERROR_SUCCESS or why it failed.
  DWORD Start();
  // Until the request has gone out (or the server already answered).
  DWORD WaitSent();
  // Until the headers of a final (not 1xx) response are in; a response that
  // never completes its headers fails.
  DWORD WaitHeaders();
  // Until body bytes are buffered or the body has ended; ERROR_SUCCESS with
  // nothing buffered means the end.
  DWORD WaitBody();

  std::size_t Buffered() const { return body_.size() - bodyRead_; }
  // Moves up to `count` buffered bytes to `out`.
  std::size_t TakeBody(void* out, std::size_t count);

  const ExchangePlan& plan() const { return plan_; }
  // The final response: its status code, and its status line and header
  // lines as received, each ending with CR LF, then an empty line.
  long status() const { return status_; }
  const std::string& rawHeaders() const { return rawHeaders_; }
  // The value of the first header of that name (ASCII case ignored).
  std::optional<std::string> Header(std::string_view name) const;

 private:
  enum class Phase { Connecting, Sending, Waiting, Receiving };
  using Clock = std::chrono::steady_clock;

  DWORD Run(bool (Exchange::*ready)() const);
  DWORD Abort(DWORD error);
  void Finish(CURLcode result);
  std::optional<Clock::time_point> Deadline(Clock::time_point waitStart) const;
  void Progress();
  void CheckSent();
  bool IsSent() const { return sent_; }
  bool HasHeaders() const { return headersDone_; }
  bool HasBody() const { return Buffered() > 0; }

  static int OnPrereq(void* self, char*, char*, int, int);
  static int OnDebug(CURL*, curl_infotype type, char* data, std::size_t size, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static void CollectFinished(CURLM* multi);

  CURLM* multi_;
  ExchangePlan plan_;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  bool attached_ = false;

  Phase phase_ = Phase::Connecting;
  Clock::time_point started_;
  Clock::time_point lastProgress_;
  bool requestHeadOut_ = false;
  std::size_t bodyBytesOut_ = 0;
  bool sent_ = false;
  bool finished_ = false;
  DWORD error_ = ERROR_SUCCESS;

  long status_ = 0;
  std::vector<std::string> lines_;  // of the response being read
  bool headersDone_ = false;
  std::string rawHeaders_;

  std::string body_;
  std::size_t bodyRead_ = 0;
};

// Starts libcurl once for the process; false when it cannot run.
bool InitializeCurl();

}  // namespace tangxi::winhttp

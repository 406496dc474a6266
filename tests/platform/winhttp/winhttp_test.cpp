// The WinHTTP-shaped client against servers the tests start on 127.0.0.1,
// well and badly behaved.
#include <QString>

#include <gtest/gtest.h>

#include "platform/winhttp/testing.h"
#include "platform/winhttp/winhttp.h"
#include "tests/support/http_test_server.h"

namespace tangxi {
namespace {

using test::HttpTestServer;
using test::ReceivedRequest;
using Exchange = HttpTestServer::Exchange;

// Tests a WinHTTP-style client API against loopback HTTP servers that the tests start and that
// record each request they receive. URL cracking is checked on its own. The request tests use a
// fixture that opens handles in the order the API needs: session, then connection, then request.
// Options, headers and credentials are set next, then the request is sent, the response received,
// and headers and body read. Each failure is checked through WinHttpGetLastError. TearDown closes
// whatever a test left open and requires the hook's count of open handles to be zero, so a leaked
// handle fails the test.
std::u16string W(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
}

// Converts results back to UTF-8 so they compare against the narrow literals in the cases.
std::string Utf8(const std::u16string& text) {
  return QString::fromStdU16String(text).toStdString();
}

// --- cracking URLs -------------------------------------------------------------

struct CrackCase {
  const char* url;
  DWORD error;  // ERROR_SUCCESS when it cracks
  // Failure cases list only url and error, so these defaults are never compared for them.
  int scheme = 0;
  const char* host = "";
  INTERNET_PORT port = 0;
  const char* path = "";
  const char* extra = "";
};

// Success rows show the rules: a missing port takes the scheme's default (80 or 443), query and
// fragment land together in extra, user info is skipped, an IPv6 host loses its brackets, and
// non-ASCII text stays unescaped.
const CrackCase kCrackCases[] = {
    {"http://example.com", ERROR_SUCCESS, INTERNET_SCHEME_HTTP, "example.com", 80, "", ""},
    {"https://example.com/a/b?x=1#top", ERROR_SUCCESS, INTERNET_SCHEME_HTTPS, "example.com", 443,
     "/a/b", "?x=1#top"},
    {"http://example.com:8080?q=1", ERROR_SUCCESS, INTERNET_SCHEME_HTTP, "example.com", 8080, "",
     "?q=1"},
    {"HTTP://user:pw@Board.Example:81/f_ht/lyd.aspx", ERROR_SUCCESS, INTERNET_SCHEME_HTTP,
     "Board.Example", 81, "/f_ht/lyd.aspx", ""},
    {"http://[::1]:8080/x", ERROR_SUCCESS, INTERNET_SCHEME_HTTP, "::1", 8080, "/x", ""},
    {"http://h/留言?内容=你好", ERROR_SUCCESS, INTERNET_SCHEME_HTTP, "h", 80, "/留言",
     "?内容=你好"},
    {"ftp://example.com/", ERROR_WINHTTP_UNRECOGNIZED_SCHEME},
    {"example.com/path", ERROR_WINHTTP_INVALID_URL},
    {"http:/example.com", ERROR_WINHTTP_INVALID_URL},
    {"http://", ERROR_WINHTTP_INVALID_URL},
    {"http://:80/", ERROR_WINHTTP_INVALID_URL},
    {"http://a b/", ERROR_WINHTTP_INVALID_URL},
    {"http://example.com:99999/", ERROR_WINHTTP_INVALID_URL},
    {"http://example.com:8o/", ERROR_WINHTTP_INVALID_URL},
    {"", ERROR_WINHTTP_INVALID_URL},
};

TEST(WinHttpCrackUrl, SplitsUrlsIntoPointersAndLengths) {
  for (const CrackCase& c : kCrackCases) {
    SCOPED_TRACE(c.url);
    const std::u16string url = W(c.url);
    // Zero-initialised, so the user-name and password lengths stay 0, meaning those parts are not
    // requested.
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // A nonzero length with a null pointer asks for a pointer into the URL rather than a copy.
    parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength =
        parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    // The URL length is passed explicitly here; a zero length (see the next test) means the URL is
    // null-terminated.
    const bool ok = WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts);
    if (c.error != ERROR_SUCCESS) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(WinHttpGetLastError(), c.error);
      continue;
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ(parts.nScheme, c.scheme);
    EXPECT_EQ(parts.nPort, c.port);
    // The parts point into the URL itself.
    EXPECT_EQ(Utf8(std::u16string(parts.lpszHostName, parts.dwHostNameLength)), c.host);
    EXPECT_EQ(Utf8(std::u16string(parts.lpszUrlPath, parts.dwUrlPathLength)), c.path);
    EXPECT_EQ(Utf8(std::u16string(parts.lpszExtraInfo, parts.dwExtraInfoLength)), c.extra);
    // Bounds checks prove the host points inside the caller's buffer rather than into a copy.
    EXPECT_GE(parts.lpszHostName, url.data());
    EXPECT_LE(parts.lpszHostName + parts.dwHostNameLength, url.data() + url.size());
    // User name and password were not asked for.
    EXPECT_EQ(parts.lpszUserName, nullptr);
    EXPECT_EQ(parts.dwUserNameLength, 0u);
  }
}

TEST(WinHttpCrackUrl, CopiesIntoBuffersAndTellsTheSizeNeeded) {
  const std::u16string url = u"http://example.com/path";
  char16_t host[4];
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host;
  // Four units cannot hold "example.com" (11) plus its terminator.
  parts.dwHostNameLength = 4;
  EXPECT_FALSE(WinHttpCrackUrl(url.c_str(), 0, 0, &parts));
  EXPECT_EQ(WinHttpGetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // On failure the length reports the size needed including the terminator: 11 + 1 = 12.
  EXPECT_EQ(parts.dwHostNameLength, 12u);

  char16_t bigger[12];
  parts.lpszHostName = bigger;
  ASSERT_TRUE(WinHttpCrackUrl(url.c_str(), 0, 0, &parts));
  // On success the length excludes the terminator.
  EXPECT_EQ(parts.dwHostNameLength, 11u);
  EXPECT_EQ(std::u16string(bigger), u"example.com");

  // Only the given length is read.
  parts.dwHostNameLength = 0;
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  ASSERT_TRUE(WinHttpCrackUrl(url.c_str(), 21, 0, &parts));
  EXPECT_EQ(std::u16string(parts.lpszUrlPath, parts.dwUrlPathLength), u"/pa");

  URL_COMPONENTS wrongSize{};
  // Any dwStructSize other than sizeof(URL_COMPONENTS) is rejected before parsing.
  wrongSize.dwStructSize = 60;
  EXPECT_FALSE(WinHttpCrackUrl(url.c_str(), 0, 0, &wrongSize));
  EXPECT_EQ(WinHttpGetLastError(), ERROR_INVALID_PARAMETER);
}

// --- requests ----------------------------------------------------------------

class WinHttpTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Closing first means only handles the test lost track of remain in the count.
    Close();
    EXPECT_EQ(hooks::OpenWinHttpHandles(), 0u);
  }

  // A session without proxy, its connection to 127.0.0.1 and a request.
  void Open(int port, std::u16string_view object, const char16_t* verb = nullptr, DWORD flags = 0) {
    // No agent name is given, and the test below sees no User-Agent header sent.
    session_ = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
    ASSERT_NE(session_, 0u);
    // Kept separate so proxy tests can open their own session and still reuse this.
    OpenOn(u"127.0.0.1", static_cast<INTERNET_PORT>(port), object, verb, flags);
  }

  void OpenOn(const char16_t* host, INTERNET_PORT port, std::u16string_view object,
              const char16_t* verb = nullptr, DWORD flags = 0) {
    // Overwrites connection_ and request_ without closing them, so callers must Close() between
    // uses.
    connection_ = WinHttpConnect(session_, host, port, 0);
    ASSERT_NE(connection_, 0u);
    const std::u16string name(object);
    // A null verb defaults to GET, as AGetSends... checks.
    request_ =
        WinHttpOpenRequest(connection_, verb, name.c_str(), nullptr, nullptr, nullptr, flags);
    ASSERT_NE(request_, 0u);
  }

  // One value serves all four phase timeouts, so a stalled server ends the call after about that
  // long.
  void SetTimeouts(int ms) { ASSERT_TRUE(WinHttpSetTimeouts(request_, ms, ms, ms, ms)); }

  void AddHeaders(std::u16string_view block) {
    const std::u16string text(block);
    // The length is passed, so the block needs no terminator.
    ASSERT_TRUE(WinHttpAddRequestHeaders(request_, text.c_str(), static_cast<DWORD>(text.size()),
                                         WINHTTP_ADDREQ_FLAG_ADD));
  }

  bool Send(std::string_view body = {}) {
    // An empty body sends a null pointer; the optional and total lengths are equal, so the whole
    // body goes out in this one call.
    return WinHttpSendRequest(request_, nullptr, 0, body.empty() ? nullptr : body.data(),
                              static_cast<DWORD>(body.size()), static_cast<DWORD>(body.size()), 0);
  }

  bool SendAndReceive(std::string_view body = {}) {
    // Receiving is attempted only when sending succeeded.
    return Send(body) && WinHttpReceiveResponse(request_, nullptr);
  }

  // Reads as the program does; `error` receives the error that ended the
  // reading, ERROR_SUCCESS at the end of the body.
  std::string ReadBody(DWORD* error = nullptr) {
    std::string body;
    // Mirrors the program's loop: ask how much is available, and stop on zero (end of body) or on
    // failure. A failure returns what was read so far.
    for (;;) {
      DWORD available = 0;
      if (!WinHttpQueryDataAvailable(request_, &available)) {
        if (error != nullptr)
          *error = WinHttpGetLastError();
        return body;
      }
      if (available == 0)
        break;
      // Sized and appended by count, so zero bytes inside the body survive.
      std::string chunk(available, '\0');
      DWORD read = 0;
      EXPECT_TRUE(WinHttpReadData(request_, chunk.data(), available, &read));
      body.append(chunk, 0, read);
    }
    if (error != nullptr)
      *error = ERROR_SUCCESS;
    return body;
  }

  std::u16string RawHeaders() {
    DWORD length = 0;
    // Two-call pattern: a null buffer fails with ERROR_INSUFFICIENT_BUFFER and sets length to the
    // bytes needed, including the terminator.
    EXPECT_FALSE(WinHttpQueryHeaders(request_, WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, nullptr,
                                     &length, nullptr));
    EXPECT_EQ(WinHttpGetLastError(), ERROR_INSUFFICIENT_BUFFER);
    std::u16string text(length / 2, u'\0');
    DWORD index = 0;
    EXPECT_TRUE(WinHttpQueryHeaders(request_, WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, text.data(),
                                    &length, &index));
    // The second call reports bytes written without the terminator. For 40 characters, the first
    // length is 82, the buffer holds 41 units, and the second length is 80.
    EXPECT_EQ(length, text.size() * 2 - 2);
    // Drops the terminator's slot.
    text.resize(length / 2);
    return text;
  }

  void Close() {
    // Closes children before parents. Zeroing each handle makes a second Close(), such as from
    // TearDown, do nothing.
    for (HINTERNET* h : {&request_, &connection_, &session_}) {
      if (*h != 0) {
        EXPECT_TRUE(WinHttpCloseHandle(*h));
      }
      *h = 0;
    }
  }

  // 0 means not open; Close() and TearDown rely on this.
  HINTERNET session_ = 0;
  HINTERNET connection_ = 0;
  HINTERNET request_ = 0;
};

TEST_F(WinHttpTest, AGetSendsOnlyTheHeadersGivenAndReadsTheResponse) {
  HttpTestServer server(
      HttpTestServer::Reply(HttpTestServer::Response(200, "OK", {"X-Reply: yes"}, "hello")));
  Open(server.port(), u"/path?q=1");
  // The block holds a blank line, padded value and empty value: the blank line is skipped, the
  // value is trimmed and "X-Empty: " goes out.
  AddHeaders(u"X-One: 1\r\n\r\nX-Two:   two  \r\nX-Empty:");
  ASSERT_TRUE(SendAndReceive());
  EXPECT_EQ(ReadBody(), "hello");
  // The raw headers are the status line and header lines, each ended by CRLF, with a blank line at
  // the end.
  EXPECT_EQ(RawHeaders(), u"HTTP/1.1 200 OK\r\nX-Reply: yes\r\nContent-Length: 5\r\n\r\n");

  ASSERT_EQ(server.requests().size(), 1u);
  const ReceivedRequest r = server.requests()[0];
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.target, "/path?q=1");
  EXPECT_EQ(r.version, "HTTP/1.1");
  // Only Host is added to what the caller gave.
  EXPECT_EQ(r.HeaderLines(), (std::vector<std::string>{"Host: " + server.authority(), "X-One: 1",
                                                       "X-Two: two", "X-Empty: "}));
}

TEST_F(WinHttpTest, TheObjectNameGoesOutAsEscapedUtf8WithoutItsFragment) {
  HttpTestServer server;
  Open(server.port(), u"/a b/留言?x=中 文&y=\"<%41>\"#top");
  ASSERT_TRUE(SendAndReceive());
  // Spaces, quotes, angle brackets and UTF-8 bytes are percent-escaped; an existing "%41" is not
  // escaped again, and "#top" is dropped.
  EXPECT_EQ(server.requests().at(0).target,
            "/a%20b/%E7%95%99%E8%A8%80?x=%E4%B8%AD%20%E6%96%87&y=%22%3C%41%3E%22");
}

TEST_F(WinHttpTest, BodiesGoOutAsGivenWithTheirLength) {
  struct Case {
    const char16_t* verb;
    std::string body;
    const char* contentLength;  // null: none sent
  };
  const Case cases[] = {
      {u"POST", "a=1&b=2", "7"}, {u"POST", "", "0"},    {u"PUT", "", "0"},
      {u"DELETE", "x", "1"},     {u"GET", "", nullptr}, {u"OPTIONS", "", nullptr},
      {u"HEAD", "", nullptr},
  };
  // One server serves all verbs, so requests().back() is the request just made.
  HttpTestServer server;
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.verb));
    Open(server.port(), u"/form", c.verb);
    ASSERT_TRUE(SendAndReceive(c.body));
    const ReceivedRequest r = server.requests().back();
    EXPECT_EQ(W(r.method), c.verb);
    EXPECT_EQ(r.body, c.body);
    // POST, PUT and DELETE always carry Content-Length, even 0; GET, OPTIONS and HEAD with an
    // empty body carry none.
    EXPECT_EQ(r.HasHeader("Content-Length"), c.contentLength != nullptr);
    if (c.contentLength != nullptr) {
      EXPECT_EQ(r.Header("Content-Length"), c.contentLength);
    }
    // Nothing WinHTTP would not send.
    EXPECT_FALSE(r.HasHeader("Content-Type"));
    EXPECT_FALSE(r.HasHeader("Expect"));
    EXPECT_FALSE(r.HasHeader("Accept"));
    // Closed each pass because Open() overwrites the handles.
    Close();
  }
}

TEST_F(WinHttpTest, ABrokenHeaderLineFailsTheWholeBlock) {
  HttpTestServer server;
  Open(server.port(), u"/");
  for (const char16_t* bad :
       {u"X-Good: 1\r\nBad Name: 2", u"X-Split: a\nInjected: b", u"no colon", u": no name"}) {
    const std::u16string block = bad;
    EXPECT_FALSE(WinHttpAddRequestHeaders(request_, block.c_str(), static_cast<DWORD>(block.size()),
                                          WINHTTP_ADDREQ_FLAG_ADD));
    EXPECT_EQ(WinHttpGetLastError(), ERROR_WINHTTP_INVALID_HEADER);
  }
  // The request stays usable after the rejected blocks, and none of their headers were sent.
  ASSERT_TRUE(SendAndReceive());
  EXPECT_EQ(server.requests().at(0).HeaderLines(),
            std::vector<std::string>{"Host: " + server.authority()});
}

TEST_F(WinHttpTest, ChunkedBodiesAndZeroBytesArriveWhole) {
  // The zero byte would shorten the body if any step stopped at a terminator.
  const std::string body("ab\0cd", 5);
  HttpTestServer server(HttpTestServer::Reply(HttpTestServer::Response(
      200, "OK", {"Transfer-Encoding: chunked"}, HttpTestServer::Chunked(body, {1, 2}))));
  Open(server.port(), u"/");
  ASSERT_TRUE(SendAndReceive());
  // Starts nonzero to prove ReadBody wrote the error.
  DWORD error = 1;
  EXPECT_EQ(ReadBody(&error), body);
  EXPECT_EQ(error, ERROR_SUCCESS);
}

TEST_F(WinHttpTest, ABodyCutShortKeepsWhatCameAndThenFails) {
  struct Case {
    const char* name;
    HttpTestServer::Handler handler;
    DWORD error;
  };
  // Each server sends only "abcd" of what it promised. It then closes, stalls, or sends an invalid
  // chunk-size line before stalling.
  const Case cases[] = {
      {"closed early",
       [](const ReceivedRequest&, Exchange& e) {
         e.Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd");
         e.Close();
       },
       ERROR_WINHTTP_CONNECTION_ERROR},
      {"stalled",
       [](const ReceivedRequest&, Exchange& e) {
         e.Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd");
         e.Stall();
       },
       ERROR_WINHTTP_TIMEOUT},
      {"bad chunk",
       [](const ReceivedRequest&, Exchange& e) {
         e.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\nzz\r\n");
         e.Stall();
       },
       ERROR_WINHTTP_CONNECTION_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTestServer server(c.handler);
    Open(server.port(), u"/");
    // Without a timeout the stalled cases would hang the test.
    SetTimeouts(300);
    ASSERT_TRUE(SendAndReceive());
    DWORD error = ERROR_SUCCESS;
    EXPECT_EQ(ReadBody(&error), "abcd");
    // The bad-chunk case reports a connection error, not a timeout, so the bad size line is
    // detected before the stall runs out.
    EXPECT_EQ(error, c.error);
    // The headers are still there.
    EXPECT_EQ(RawHeaders().substr(0, 17), u"HTTP/1.1 200 OK\r\n");
    Close();
  }
}

TEST_F(WinHttpTest, EachStepFailsWithItsOwnError) {
  // Each server fails at a different stage. These include a refused connection, silence, an early
  // hang-up, a non-HTTP status line, and headers cut mid-name.
  test::RefusingPort refusing;
  HttpTestServer silent([](const ReceivedRequest&, Exchange& e) { e.Stall(); });
  HttpTestServer hangsUp([](const ReceivedRequest&, Exchange& e) { e.Close(); });
  HttpTestServer garbage(HttpTestServer::Reply("garbage\r\n\r\n"));
  HttpTestServer headersCut([](const ReceivedRequest&, Exchange& e) {
    e.Send("HTTP/1.1 200 OK\r\nContent-Le");
    e.Close();
  });

  Open(refusing.port(), u"/");
  // Connection and TLS failures surface from Send; the later stages surface only from
  // WinHttpReceiveResponse.
  EXPECT_FALSE(Send());
  EXPECT_EQ(WinHttpGetLastError(), ERROR_WINHTTP_CANNOT_CONNECT);
  Close();

  // TLS spoken to a plain HTTP server.
  Open(hangsUp.port(), u"/", nullptr, WINHTTP_FLAG_SECURE);
  EXPECT_FALSE(Send());
  EXPECT_EQ(WinHttpGetLastError(), ERROR_WINHTTP_SECURE_FAILURE);
  Close();

  struct Case {
    const char* name;
    int port;
    DWORD error;
  };
  for (const Case& c :
       {Case{"silent", silent.port(), ERROR_WINHTTP_TIMEOUT},
        Case{"hangs up", hangsUp.port(), ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        Case{"garbage", garbage.port(), ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        Case{"headers cut", headersCut.port(), ERROR_WINHTTP_INVALID_SERVER_RESPONSE}}) {
    SCOPED_TRACE(c.name);
    Open(c.port, u"/");
    SetTimeouts(300);
    // Sending succeeds in every case because the server accepts the connection and the request.
    ASSERT_TRUE(Send());
    EXPECT_FALSE(WinHttpReceiveResponse(request_, nullptr));
    EXPECT_EQ(WinHttpGetLastError(), c.error);
    Close();
  }
}

TEST_F(WinHttpTest, RedirectsAreFollowedWithTheSessionsCookies) {
  HttpTestServer server([](const ReceivedRequest& r, Exchange& e) {
    // Only /start redirects and sets a cookie; every other target answers 200.
    if (r.target == "/start") {
      e.Send(HttpTestServer::Response(302, "Found", {"Location: /next?x=1", "Set-Cookie: s=1"},
                                      "moved"));
    } else {
      e.Send(HttpTestServer::Response(200, "OK", {}, "done"));
    }
  });
  Open(server.port(), u"/start");
  ASSERT_TRUE(SendAndReceive());
  EXPECT_EQ(ReadBody(), "done");
  // After a followed redirect the headers are those of the final response.
  EXPECT_EQ(RawHeaders(), u"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n");
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[1].target, "/next?x=1");
  // The cookie set on the redirect response is stored and sent on the follow-up.
  EXPECT_EQ(server.requests()[1].Header("Cookie"), "s=1");
  Close();

  // Cookies off: the cookie stays behind.
  Open(server.port(), u"/start");
  const DWORD noCookies = WINHTTP_DISABLE_COOKIES;
  // 4 is sizeof(DWORD).
  ASSERT_TRUE(WinHttpSetOption(request_, WINHTTP_OPTION_DISABLE_FEATURE, &noCookies, 4));
  ASSERT_TRUE(SendAndReceive());
  EXPECT_EQ(ReadBody(), "done");
  EXPECT_FALSE(server.requests().back().HasHeader("Cookie"));
  Close();

  // Redirects off: the redirect is the response.
  Open(server.port(), u"/start");
  const DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
  ASSERT_TRUE(WinHttpSetOption(request_, WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects, 4));
  ASSERT_TRUE(SendAndReceive());
  EXPECT_EQ(ReadBody(), "moved");
  EXPECT_EQ(RawHeaders().substr(0, 22), u"HTTP/1.1 302 Found\r\nLo");
  // Two requests per followed run plus one here: 2 + 2 + 1 = 5.
  EXPECT_EQ(server.requests().size(), 5u);
}

TEST_F(WinHttpTest, ARedirectKeepsOrDropsTheBodyByItsStatus) {
  HttpTestServer server([](const ReceivedRequest& r, Exchange& e) {
    if (r.target == "/302" || r.target == "/303" || r.target == "/307")
      e.Send(HttpTestServer::Response(std::stoi(r.target.substr(1)), "Moved", {"Location: /end"}));
    else
      e.Send(HttpTestServer::Response(200, "OK"));
  });
  for (const char* status : {"302", "303", "307"}) {
    SCOPED_TRACE(status);
    Open(server.port(), W(std::string("/") + status), u"POST");
    ASSERT_TRUE(SendAndReceive("a=1"));
    const ReceivedRequest end = server.requests().back();
    EXPECT_EQ(end.target, "/end");
    // 302 and 303 turn POST into GET and drop the body; only 307 repeats both.
    const bool kept = std::string(status) == "307";
    EXPECT_EQ(end.method, kept ? "POST" : "GET");
    EXPECT_EQ(end.body, kept ? "a=1" : "");
    Close();
  }
}

TEST_F(WinHttpTest, CredentialsAndCookiesDoNotFollowARedirectToAnotherServer) {
  HttpTestServer other;
  HttpTestServer first([&](const ReceivedRequest& r, Exchange& e) {
    if (r.target == "/here")
      e.Send(HttpTestServer::Response(200, "OK"));
    else if (r.target == "/local")
      e.Send(HttpTestServer::Response(302, "Found", {"Location: /here"}));
    else
      e.Send(HttpTestServer::Response(302, "Found", {"Location: " + other.base() + "/there"}));
  });
  for (const char16_t* start : {u"/local", u"/away"}) {
    // /local redirects within the first server, /away redirects to the other one, so
    // first.requests() holds /local, /here and /away in that order.
    Open(first.port(), start);
    ASSERT_TRUE(WinHttpSetCredentials(request_, WINHTTP_AUTH_TARGET_SERVER,
                                      WINHTTP_AUTH_SCHEME_BASIC, u"user", u"secret", nullptr));
    AddHeaders(u"Cookie: c=1\r\nX-Kept: yes");
    ASSERT_TRUE(SendAndReceive());
    Close();
  }
  const ReceivedRequest here = first.requests().at(1);
  EXPECT_EQ(here.target, "/here");
  // On the same server the Basic header built from the credentials and the caller's Cookie both
  // follow the redirect.
  EXPECT_EQ(here.Header("Authorization"), "Basic dXNlcjpzZWNyZXQ=");
  EXPECT_EQ(here.Header("Cookie"), "c=1");
  const ReceivedRequest there = other.requests().at(0);
  EXPECT_EQ(there.target, "/there");
  // Crossing to another server drops Authorization and Cookie but keeps other added headers.
  EXPECT_FALSE(there.HasHeader("Authorization"));
  EXPECT_FALSE(there.HasHeader("Cookie"));
  EXPECT_EQ(there.Header("X-Kept"), "yes");
}

TEST_F(WinHttpTest, ARedirectLoopEndsAfterTenRedirects) {
  HttpTestServer server(
      HttpTestServer::Reply(HttpTestServer::Response(302, "Found", {"Location: /again"})));
  Open(server.port(), u"/");
  ASSERT_TRUE(Send());
  EXPECT_FALSE(WinHttpReceiveResponse(request_, nullptr));
  EXPECT_EQ(WinHttpGetLastError(), ERROR_WINHTTP_REDIRECT_FAILED);
  // The first request plus ten followed redirects; the next redirect fails the receive.
  EXPECT_EQ(server.requests().size(), 11u);
}

TEST_F(WinHttpTest, ANamedProxyCarriesTheRequestsOfItsScheme) {
  HttpTestServer proxy([](const ReceivedRequest& r, Exchange& e) {
    // The proxy refuses CONNECT and answers everything else itself, closing after each reply.
    e.Send(r.method == "CONNECT" ? HttpTestServer::Response(403, "Forbidden")
                                 : HttpTestServer::Response(200, "OK", {}, "via proxy"));
    e.Close();
  });
  // An "http=" entry covers only plain HTTP requests.
  const std::u16string plainOnly = W("http=" + proxy.authority());
  session_ = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NAMED_PROXY, plainOnly.c_str(), nullptr, 0);
  ASSERT_NE(session_, 0u);
  OpenOn(u"board.example", 8080, u"/f_ht/lyd.aspx?a=1");
  ASSERT_TRUE(WinHttpSetCredentials(request_, WINHTTP_AUTH_TARGET_PROXY, WINHTTP_AUTH_SCHEME_BASIC,
                                    u"p", u"q", nullptr));
  ASSERT_TRUE(SendAndReceive());
  EXPECT_EQ(ReadBody(), "via proxy");
  ReceivedRequest r = proxy.requests().at(0);
  // Through a proxy the target is in absolute form and keeps the explicit port.
  EXPECT_EQ(r.target, "http://board.example:8080/f_ht/lyd.aspx?a=1");
  EXPECT_EQ(r.Header("Host"), "board.example:8080");
  // Credentials for the proxy target go out as Proxy-Authorization.
  EXPECT_EQ(r.Header("Proxy-Authorization"), "Basic cDpx");
  Close();

  // A bare address serves https too, through a tunnel.
  const std::u16string every = W(proxy.authority());
  session_ = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NAMED_PROXY, every.c_str(), nullptr, 0);
  // Port 0 takes the scheme default, so the tunnel asks for 443.
  OpenOn(u"board.example", 0, u"/", nullptr, WINHTTP_FLAG_SECURE);
  // The 403 to CONNECT fails the send, yet the CONNECT was recorded.
  EXPECT_FALSE(Send());
  r = proxy.requests().at(1);
  EXPECT_EQ(r.method, "CONNECT");
  EXPECT_EQ(r.target, "board.example:443");
}

TEST_F(WinHttpTest, BadArgumentsFailWithoutAHandle) {
  // Empty, incomplete, path-bearing, zero-port and unsupported-scheme proxy strings all fail
  // without a handle.
  for (const char16_t* proxy : {u"", u"http=", u"bad/host:80", u"h:0", u"ftp=h:21"}) {
    EXPECT_EQ(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxy, nullptr, 0), 0u);
    EXPECT_EQ(WinHttpGetLastError(), ERROR_INVALID_PARAMETER);
  }
  // A bypass list is refused when no proxy is used.
  EXPECT_EQ(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, u"<local>", 0), 0u);

  session_ = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
  // A negative timeout other than the ones accepted is rejected.
  EXPECT_FALSE(WinHttpSetTimeouts(session_, 1, 1, -2, 1));
  EXPECT_EQ(WinHttpGetLastError(), ERROR_INVALID_PARAMETER);
  // Hosts that are empty or contain a space, slash or '@' are refused.
  for (const char16_t* host : {u"", u"a b", u"a/b", u"x@y"}) {
    EXPECT_EQ(WinHttpConnect(session_, host, 80, 0), 0u);
    EXPECT_EQ(WinHttpGetLastError(), ERROR_WINHTTP_INVALID_URL);
  }
  // Port 0 is accepted here and means the default.
  connection_ = WinHttpConnect(session_, u"example.com", 0, 0);
  // A verb with a space and a version other than the ones accepted are refused.
  EXPECT_EQ(WinHttpOpenRequest(connection_, u"GE T", nullptr, nullptr, nullptr, nullptr, 0), 0u);
  EXPECT_EQ(WinHttpOpenRequest(connection_, nullptr, nullptr, u"HTTP/2", nullptr, nullptr, 0), 0u);
  request_ = WinHttpOpenRequest(connection_, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  ASSERT_NE(request_, 0u);

  // Basic cannot carry a colon in the user name.
  EXPECT_FALSE(WinHttpSetCredentials(request_, WINHTTP_AUTH_TARGET_SERVER,
                                     WINHTTP_AUTH_SCHEME_BASIC, u"a:b", u"c", nullptr));
  // Credentials containing CR or LF are refused.
  EXPECT_FALSE(WinHttpSetCredentials(request_, WINHTTP_AUTH_TARGET_PROXY, WINHTTP_AUTH_SCHEME_BASIC,
                                     u"a", u"c\r\nX: y", nullptr));
  // Certificate errors are never ignored.
  const DWORD ignoreAll = 0x3300;
  // Any nonzero security flag value is refused; only zero is accepted.
  EXPECT_FALSE(WinHttpSetOption(request_, WINHTTP_OPTION_SECURITY_FLAGS, &ignoreAll, 4));
  const DWORD none = 0;
  EXPECT_TRUE(WinHttpSetOption(request_, WINHTTP_OPTION_SECURITY_FLAGS, &none, 4));
  // An unknown option number gets its own error.
  EXPECT_FALSE(WinHttpSetOption(request_, 12345, &none, 4));
  EXPECT_EQ(WinHttpGetLastError(), ERROR_WINHTTP_INVALID_OPTION);

  // Reading before a response.
  DWORD available = 0;
  // The request was never sent, so reading is out of order.
  EXPECT_FALSE(WinHttpQueryDataAvailable(request_, &available));
  EXPECT_EQ(WinHttpGetLastError(), ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
}

TEST_F(WinHttpTest, EveryHandleClosesOnceAndOnlyAsItsKind) {
  HttpTestServer server(HttpTestServer::Reply(HttpTestServer::Response(200, "OK", {}, "still")));
  Open(server.port(), u"/");
  // Session, connection and request each count once.
  EXPECT_EQ(hooks::OpenWinHttpHandles(), 3u);
  // A request handle used where a session is expected fails by its type.
  EXPECT_EQ(WinHttpConnect(request_, u"example.com", 80, 0), 0u);
  EXPECT_EQ(WinHttpGetLastError(), ERROR_WINHTTP_INCORRECT_HANDLE_TYPE);

  // The request outlives the handles it was opened from.
  EXPECT_TRUE(WinHttpCloseHandle(session_));
  EXPECT_TRUE(WinHttpCloseHandle(connection_));
  // A handle closes once; a second close fails.
  EXPECT_FALSE(WinHttpCloseHandle(session_));
  EXPECT_EQ(WinHttpGetLastError(), ERROR_INVALID_HANDLE);
  // Zeroed so Close() and TearDown do not close them again.
  session_ = connection_ = 0;
  ASSERT_TRUE(SendAndReceive());
  EXPECT_EQ(ReadBody(), "still");
  // Closing handle 0 fails.
  EXPECT_FALSE(WinHttpCloseHandle(0));
}

TEST_F(WinHttpTest, ResponseHeadersAreReadAsUtf8OrElseAsGbk) {
  HttpTestServer server([](const ReceivedRequest& r, Exchange& e) {
    // "饼干" in UTF-8, then in GBK.
    e.Send(HttpTestServer::Response(
        200, "OK",
        {r.target == "/utf8" ? "X-Name: \xE9\xA5\xBC\xE5\xB9\xB2" : "X-Name: \xB1\xFD\xB8\xC9"}));
  });
  for (const char16_t* target : {u"/utf8", u"/gbk"}) {
    Open(server.port(), target);
    ASSERT_TRUE(SendAndReceive());
    // Both encodings decode to the same text: headers are taken as UTF-8 when valid and as GBK
    // otherwise.
    EXPECT_EQ(RawHeaders(), u"HTTP/1.1 200 OK\r\nX-Name: 饼干\r\nContent-Length: 0\r\n\r\n");
    Close();
  }
}

}  // namespace
}  // namespace tangxi

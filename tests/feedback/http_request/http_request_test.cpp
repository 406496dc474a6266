// The HTTP request routine against servers the tests start on 127.0.0.1.
// Compiled with GBK literals, like the code under test: plain strings are
// GBK texts; bytes in other charsets are written as escapes.
#include <QCoreApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

#include "feedback/http_request.h"
#include "platform/com/testing.h"
#include "platform/winhttp/testing.h"
#include "tests/support/http_test_server.h"

namespace tangxi {
namespace {

using test::HttpTestServer;
using test::ReceivedRequest;
using Exchange = HttpTestServer::Exchange;

// The page bytes are written as escapes because every plain literal in this file is GBK; the cases
// below compare the decoded result against GBK literals.
const char kNihaoUtf8[] = "\xE4\xBD\xA0\xE5\xA5\xBD";
const char kNihaoBig5[] = "\xA7\x41\xA6\x6E";

// Fixture for each HttpRequest test. It makes sure an application object exists so queued events
// have somewhere to run. After each test it checks that no WinHTTP handle is still open and that
// the COM initialisation depth is back where it started.
class HttpRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ProcessEvents needs an application to run the events of.
    if (QCoreApplication::instance() == nullptr) {
      // These are static because Qt needs argc and argv to stay valid as long as the application
      // lives. The application is created once and never deleted, so later tests reuse it.
      static int argc = 1;
      static char name[] = "http_request_test";
      static char* argv[] = {name, nullptr};
      new QCoreApplication(argc, argv);
    }
    // Taken before the test body runs so TearDown can compare against it. A higher depth at the
    // end means some call initialised COM without uninitialising it.
    comDepth_ = hooks::ComInitializeDepth();
  }

  void TearDown() override {
    // Every call closes its handles and ends its use of COM.
    EXPECT_EQ(hooks::OpenWinHttpHandles(), 0u);
    EXPECT_EQ(hooks::ComInitializeDepth(), comDepth_);
  }

  // Posts a window event; it runs at the next ProcessEvents.
  static void Post(std::function<void()> event) {
    // A queued connection does not run the functor now. It puts it in the application thread's
    // event queue, so it runs only when something processes events, as HttpRequest does on its way
    // out.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(event), Qt::QueuedConnection);
  }

  int comDepth_ = 0;
};

// Status starts as "old" to show that the call overwrites it. The GBK body is two characters of
// two bytes each, which is why the byte output and the Content-Length line both say 4.
TEST_F(HttpRequestTest, AGetCarriesTheDefaultHeadersAndReturnsTheBody) {
  HttpTestServer server(
      HttpTestServer::Reply(HttpTestServer::Response(200, "OK", {"X-Board: 1"}, "欢迎")));
  Text status = "old";
  Text headers;
  ByteSet bytes;
  EXPECT_EQ(HttpRequest(server.base() + "/f_ht/ajcx/lyd.aspx?cz=lytj",
                        {.responseHeaders = &headers, .status = &status, .responseBytes = &bytes}),
            "欢迎");
  EXPECT_EQ(status, "200 OK");
  // The raw response head: status line, the server's headers, a Content-Length line that the test
  // server adds itself, and the blank line that ends the head.
  EXPECT_EQ(headers, "HTTP/1.1 200 OK\r\nX-Board: 1\r\nContent-Length: 4\r\n\r\n");
  EXPECT_EQ(bytes, ByteSet("欢迎", 4));

  const ReceivedRequest r = server.requests().at(0);
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.target, "/f_ht/ajcx/lyd.aspx?cz=lytj");
  // The default headers in the order they are sent, right after Host. Changing a default or its
  // order fails this check.
  EXPECT_EQ(
      r.HeaderLines(),
      (std::vector<std::string>{
          "Host: " + server.authority(),
          "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)",
          "Accept: text/html, application/xhtml+xml, */*", "Accept-Encoding: gbk, GB2312",
          "Accept-Language: zh-cn", "Cache-Control: no-cache"}));
}

// A bare query with no path still becomes "/", so its query is dropped. A real path keeps its
// query.
TEST_F(HttpRequestTest, TheObjectNameIsThePathWithItsQueryOrElseASlash) {
  HttpTestServer server;
  for (const char* tail : {"", "?q=1", "/", "/p?q=1&r=2"})
    HttpRequest(server.base() + tail);
  std::vector<std::string> targets;
  for (const ReceivedRequest& r : server.requests())
    targets.push_back(r.target);
  EXPECT_EQ(targets, (std::vector<std::string>{"/", "/", "/", "/p?q=1&r=2"}));
}

// Method 1 sends POST with a form content type, 3 sends PUT and 5 sends DELETE. Unmapped numbers
// such as 9 and -1 fall back to GET, and only POST gets a Content-Type.
TEST_F(HttpRequestTest, TheMethodNumberChoosesTheVerbAndTheBody) {
  struct Case {
    int method;
    Text body;
    ByteSet bodyBytes;
    const char* verb;
    std::string sentBody;
    const char* contentType;
  };
  // In the second case a non-empty bodyBytes wins over the text body, so "ignored" never reaches
  // the server.
  const Case cases[] = {
      {1, "a=1&b=中", {}, "POST", "a=1&b=中", "application/x-www-form-urlencoded"},
      {1, "ignored", ByteSet("xyz", 3), "POST", "xyz", "application/x-www-form-urlencoded"},
      {3, "put", {}, "PUT", "put", ""},
      {5, "", {}, "DELETE", "", ""},
      {9, "", {}, "GET", "", ""},
      {-1, "", {}, "GET", "", ""},
  };
  HttpTestServer server;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    HttpRequest(server.base() + "/m",
                {.method = c.method, .body = c.body, .bodyBytes = c.bodyBytes});
    // All cases share one server, so back() is the request just made. SCOPED_TRACE names the
    // failing method number.
    const ReceivedRequest r = server.requests().back();
    EXPECT_EQ(r.method, c.verb);
    EXPECT_EQ(r.body, c.sentBody);
    EXPECT_EQ(r.Header("Content-Type"), c.contentType);
  }
}

// With completeHeaders the defaults the caller did not give follow the caller's lines. Without it,
// only the caller's lines go out after Host. A line with no colon is dropped, and a keep-alive
// line is removed only when it comes first, as these cases expect.
TEST_F(HttpRequestTest, ExtraHeadersAreNormalisedAndLoseAKeepAliveLine) {
  struct Case {
    Text extra;
    bool complete;
    std::vector<std::string> sent;  // after Host
  };
  const std::string ua =
      "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)";
  const Case cases[] = {
      {"user-agent: x\r\nx-my-header:1",
       true,
       {"User-Agent: x", "X-My-Header: 1", "Accept: text/html, application/xhtml+xml, */*",
        "Accept-Encoding: gbk, GB2312", "Accept-Language: zh-cn", "Cache-Control: no-cache"}},
      {"Connection: keep-alive\r\nX-A: 1", false, {"X-A: 1"}},
      {"X-A: 1\r\nConnection: keep-alive", false, {"X-A: 1", "Connection: keep-alive"}},
      {"Accept: */*\r\nbad line", false, {"Accept: */*"}},
  };
  HttpTestServer server;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    HttpRequest(server.base(), {.extraHeaders = c.extra, .completeHeaders = c.complete});
    std::vector<std::string> sent = server.requests().back().HeaderLines();
    // Drops the Host line, whose port differs from run to run, so each case compares only what
    // follows it.
    sent.erase(sent.begin());
    EXPECT_EQ(sent, c.sent);
  }
}

// Each case stops at a different step. The status gets that step's code and text and the result is
// empty. Refusing accepts no connection, silent stalls until the one-second timeout, and garbage
// answers with no valid status line.
TEST_F(HttpRequestTest, EachFailureHasItsTextAndAnEmptyResult) {
  test::RefusingPort refusing;
  HttpTestServer silent([](const ReceivedRequest&, Exchange& e) { e.Stall(); });
  HttpTestServer garbage(HttpTestServer::Reply("garbage\r\n\r\n"));
  HttpTestServer fine;
  struct Case {
    std::string url;
    HttpRequestOptions options;
    const char* status;
  };
  const Case cases[] = {
      {"", {}, "701 解析URL地址失败!"},
      {"ftp://example.com/", {}, "701 解析URL地址失败!"},
      {"http://bad host/", {}, "701 解析URL地址失败!"},
      {fine.base(), {.proxyAddress = "bad/proxy"}, "702 创建WinHttp会话失败!"},
      {fine.base(), {.serverUser = "a:b", .serverPassword = "c"}, "707 设置代理凭证失败!"},
      {fine.base(), {.proxyUser = "p", .proxyPassword = "x\r\ny"}, "707 设置代理凭证失败!"},
      {fine.base(), {.extraHeaders = "Bad Header: 1"}, "710 设置协议头失败!"},
      {refusing.base(), {}, "711 发送请求失败!"},
      {silent.base(), {.method = 1, .body = "a=1", .timeoutSeconds = 1}, "712 服务器未响应!"},
      {garbage.base(), {}, "712 服务器未响应!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " " + c.status);
    Text status = "earlier";
    // Copied because the table is const and status must point at this iteration's local.
    HttpRequestOptions options = c.options;
    options.status = &status;
    EXPECT_EQ(HttpRequest(c.url, options), "");
    EXPECT_EQ(status, c.status);
    // Checked after every case, not only in TearDown, so a leak is tied to the case that caused
    // it.
    EXPECT_EQ(hooks::OpenWinHttpHandles(), 0u);
  }
  // None of the failures aimed at fine gets as far as sending, so it records no request.
  EXPECT_TRUE(fine.requests().empty());
}

// A credential failure returns before events are processed, so the posted event waits for the next
// request that completes. A refused connection still gets that far and runs the event.
TEST_F(HttpRequestTest, WindowEventsRunOnTheWayOutButNotAfterAnEarlyReturn) {
  HttpTestServer server(HttpTestServer::Reply(HttpTestServer::Response(200, "OK", {}, "x")));
  int ran = 0;
  Post([&] { ++ran; });
  Text status;
  HttpRequest(server.base(), {.serverUser = "a:b", .serverPassword = "c", .status = &status});
  EXPECT_EQ(status, "707 设置代理凭证失败!");
  EXPECT_EQ(ran, 0);
  HttpRequest(server.base());
  EXPECT_EQ(ran, 1);

  // A refused connection still lets events run for the steps before it.
  test::RefusingPort refusing;
  Post([&] { ++ran; });
  HttpRequest(refusing.base());
  EXPECT_EQ(ran, 2);
}

// Outer's handler posts a second request and only then answers. The inner request runs inside the
// outer one's event processing, and the two must not mix outputs: outer's redirect stays "none"
// and each gets only its own cookies.
TEST_F(HttpRequestTest, ARequestStartedInsideAnotherKeepsToItself) {
  HttpTestServer inner(HttpTestServer::Reply(HttpTestServer::Response(
      200, "OK", {"Set-Cookie: inner=1", "Location: /inner"}, "inner body")));
  Text innerResult;
  Text innerCookies;
  HttpTestServer outer([&](const ReceivedRequest&, Exchange& e) {
    // The user presses again while the first request waits for its answer.
    Post([&] { innerResult = HttpRequest(inner.base(), {.returnedCookies = &innerCookies}); });
    e.Send(HttpTestServer::Response(200, "OK", {"Set-Cookie: outer=1"}, "outer body"));
  });
  Text cookies;
  Text redirect = "none";
  EXPECT_EQ(HttpRequest(outer.base(), {.returnedCookies = &cookies, .redirectTarget = &redirect}),
            "outer body");
  EXPECT_EQ(cookies, "outer=1");
  EXPECT_EQ(redirect, "none");
  EXPECT_EQ(innerResult, "inner body");
  EXPECT_EQ(innerCookies, "inner=1");
}

// Returned cookies keep only each Set-Cookie's name=value, joined by "; ". Attributes such as path
// are dropped.
TEST_F(HttpRequestTest, ReturnedCookiesAreCollectedAndMerged) {
  HttpTestServer server([](const ReceivedRequest& r, Exchange& e) {
    if (r.target == "/deleted")
      e.Send(HttpTestServer::Response(200, "OK", {"Set-Cookie: x=deleted; path=/"}));
    else
      e.Send(HttpTestServer::Response(200, "OK", {"Set-Cookie: a=1; path=/", "Set-Cookie: b=2"}));
  });
  Text returned;
  HttpRequest(server.base(), {.returnedCookies = &returned});
  EXPECT_EQ(returned, "a=1; b=2");

  Text cookies = "b=0; c=3";
  returned = "";
  // With merging, which is the default, the caller's list goes out as the Cookie header. It is
  // then replaced by the new cookies first and the surviving old ones after: b=0 gives way to b=2
  // and c=3 is kept.
  HttpRequest(server.base(), {.cookies = &cookies, .returnedCookies = &returned});
  EXPECT_EQ(server.requests().back().Header("Cookie"), "b=0; c=3");
  EXPECT_EQ(cookies, "a=1; b=2; c=3");
  EXPECT_EQ(returned, "a=1; b=2; c=3");

  // Without merging, the caller's list is left alone and the new cookies
  // follow whatever the caller had.
  cookies = "b=0";
  // returned is not cleared; the new cookies are appended after the caller's "z=9; ".
  returned = "z=9; ";
  HttpRequest(server.base(),
              {.cookies = &cookies, .returnedCookies = &returned, .mergeCookies = false});
  EXPECT_EQ(cookies, "b=0");
  EXPECT_EQ(returned, "z=9; a=1; b=2");

  cookies = "x=1";
  returned = "";
  // A value of "deleted" removes that name from the merged list and from returned, so both end up
  // empty.
  HttpRequest(server.base() + "/deleted", {.cookies = &cookies, .returnedCookies = &returned});
  EXPECT_EQ(cookies, "");
  EXPECT_EQ(returned, "");
}

TEST_F(HttpRequestTest, RedirectsAreFollowedUnlessForbiddenAndTheTargetIsKept) {
  HttpTestServer server([](const ReceivedRequest& r, Exchange& e) {
    if (r.target == "/start")
      e.Send(
          HttpTestServer::Response(302, "Found", {"location: /next", "Set-Cookie: s=1"}, "moved"));
    else
      e.Send(HttpTestServer::Response(200, "OK", {}, "arrived"));
  });
  Text target;
  Text status;
  EXPECT_EQ(HttpRequest(server.base() + "/start",
                        {.forbidRedirects = true, .redirectTarget = &target, .status = &status}),
            "moved");
  // With redirects forbidden, the 302 body is the result and the Location value is stored even
  // though its header name arrived in lower case.
  EXPECT_EQ(target, "/next");
  EXPECT_EQ(status, "302 Found");

  // Followed: WinHTTP's cookies are off when the caller gives none.
  target = "";
  EXPECT_EQ(HttpRequest(server.base() + "/start", {.redirectTarget = &target}), "arrived");
  // A followed redirect leaves redirectTarget as the caller set it, empty here.
  EXPECT_EQ(target, "");
  EXPECT_FALSE(server.requests().back().HasHeader("Cookie"));

  // With cookies given, WinHTTP keeps the redirect's cookie for the next hop.
  Text cookies = "c=1";
  HttpRequest(server.base() + "/start", {.cookies = &cookies});
  // On the followed hop the redirect's s=1 comes before the caller's c=1.
  EXPECT_EQ(server.requests().back().Header("Cookie"), "s=1; c=1");
}

TEST_F(HttpRequestTest, APageIsDecodedFromTheCharsetItDeclares) {
  const std::string utf8Page = std::string("<html><head><meta charset=utf-8></head>") + kNihaoUtf8;
  // 1024 spaces push the later declaration out of the part that is searched for a charset, so
  // those bytes come back undecoded.
  const std::string padding(1024, ' ');
  struct Case {
    const char* name;
    std::string page;
    Text result;
  };
  const Case cases[] = {
      {"utf-8", utf8Page, "<html><head><meta charset=utf-8></head>你好"},
      {"quoted utf-8",
       std::string("<META http-equiv=\"Content-Type\" content=\"text/html; charset=\"UTF-8\">") +
           kNihaoUtf8,
       "<META http-equiv=\"Content-Type\" content=\"text/html; charset=\"UTF-8\">你好"},
      {"big5", std::string("<meta charset=big5>") + kNihaoBig5, "<meta charset=big5>你好"},
      {"gbk", "<meta charset=gbk>你好", "<meta charset=gbk>你好"},
      {"gb2312", "<meta charset=gb2312>你好", "<meta charset=gb2312>你好"},
      {"GBK, decoded anew", "<meta charset=GBK>你好", "<meta charset=GBK>你好"},
      {"declared too late", padding + "<meta charset=utf-8>" + kNihaoUtf8,
       padding + "<meta charset=utf-8>" + kNihaoUtf8},
      {"unknown charset", std::string("<meta charset=x-nothing>") + kNihaoUtf8,
       std::string("<meta charset=x-nothing>") + kNihaoUtf8},
      {"no declaration", kNihaoUtf8, kNihaoUtf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTestServer server(HttpTestServer::Reply(HttpTestServer::Response(200, "OK", {}, c.page)));
    ByteSet bytes;
    EXPECT_EQ(HttpRequest(server.base(), {.responseBytes = &bytes}), c.result);
    // In every case the byte output holds the page exactly as sent, whatever the decoding did to
    // the text result.
    EXPECT_EQ(bytes.chars(), c.page);
  }
}

TEST_F(HttpRequestTest, AZeroByteEndsTheResultButNotTheBytes) {
  const std::string body("ab\0cd", 5);
  HttpTestServer server(HttpTestServer::Reply(HttpTestServer::Response(
      200, "OK", {"Transfer-Encoding: chunked"}, HttpTestServer::Chunked(body, {3}))));
  ByteSet bytes;
  // The text result ends at the zero byte, giving "ab", while the byte output keeps all five
  // bytes.
  EXPECT_EQ(HttpRequest(server.base(), {.responseBytes = &bytes}), "ab");
  EXPECT_EQ(bytes.chars(), body);
}

TEST_F(HttpRequestTest, ABodyBrokenOffKeepsWhatCameWithTheResponsesStatus) {
  HttpTestServer server([](const ReceivedRequest&, Exchange& e) {
    // Content-Length promises 10 bytes but the connection closes after 4. The four that arrived
    // are returned with the response's own status, not a failure code.
    e.Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd");
    e.Close();
  });
  Text status;
  ByteSet bytes;
  EXPECT_EQ(HttpRequest(server.base(), {.status = &status, .responseBytes = &bytes}), "abcd");
  EXPECT_EQ(status, "200 OK");
  EXPECT_EQ(bytes.chars(), "abcd");
}

TEST_F(HttpRequestTest, CredentialsAndProxiesReachTheWire) {
  HttpTestServer server;
  HttpRequest(server.base(), {.serverUser = "user", .serverPassword = "secret"});
  // Basic credentials built from the user and password. A user without a password sends none.
  EXPECT_EQ(server.requests().back().Header("Authorization"), "Basic dXNlcjpzZWNyZXQ=");
  // Only one of the two: no credentials.
  HttpRequest(server.base(), {.serverUser = "user"});
  EXPECT_FALSE(server.requests().back().HasHeader("Authorization"));

  // The proxy closes after each reply. It refuses CONNECT and answers plain requests itself.
  HttpTestServer proxy([](const ReceivedRequest& r, Exchange& e) {
    e.Send(r.method == "CONNECT" ? HttpTestServer::Response(403, "Forbidden")
                                 : HttpTestServer::Response(200, "OK", {}, "proxied"));
    e.Close();
  });
  EXPECT_EQ(
      HttpRequest("http://board.example/f?a=1",
                  {.proxyAddress = proxy.authority(), .proxyUser = "p", .proxyPassword = "q"}),
      "proxied");
  // Through a proxy, plain http sends the absolute URL, query included, as the target.
  EXPECT_EQ(proxy.requests().at(0).target, "http://board.example/f?a=1");
  EXPECT_EQ(proxy.requests().at(0).Header("Proxy-Authorization"), "Basic cDpx");

  Text status;
  HttpRequest("https://board.example/", {.proxyAddress = proxy.authority(), .status = &status});
  // For https the proxy is first asked to tunnel to host:443. The 403 makes the send fail with
  // code 711.
  EXPECT_EQ(proxy.requests().at(1).method, "CONNECT");
  EXPECT_EQ(proxy.requests().at(1).target, "board.example:443");
  EXPECT_EQ(status, "711 发送请求失败!");
}

}  // namespace
}  // namespace tangxi

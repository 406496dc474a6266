#include "feedback/http_request.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "feedback/code_page_936.h"
#include "feedback/http_text.h"
#include "feedback/regex_object.h"
#include "platform/com/com.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/text_ops.h"
#include "platform/winhttp/winhttp.h"

namespace tangxi {
namespace {

const char* const kVerbs[] = {"GET",     "POST",   "HEAD",  "PUT",
                              "OPTIONS", "DELETE", "TRACE", "CONNECT"};
constexpr int kPost = 1;

// Added at the end of the header block, in this order, when a search of the
// block (ASCII case ignored) does not find `search`.
struct DefaultHeader {
  const char* search;
  const char* line;
  bool postOnly;
};
const DefaultHeader kDefaultHeaders[] = {
    {"User-Agent: ",
     "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n",
     false},
    {"Accept: ", "Accept: text/html, application/xhtml+xml, */*\r\n", false},
    {"Accept-Encoding: ", "Accept-Encoding: gbk, GB2312\r\n", false},
    {"Accept-Language: ", "Accept-Language: zh-cn\r\n", false},
    {"Content-Type:", "Content-Type: application/x-www-form-urlencoded\r\n", true},
    {"Cache-Control: ", "Cache-Control: no-cache\r\n", false},
};

const char kNoWinHttp[] = "700 当前系统不支持WinHttp服务!";
const char kBadUrl[] = "701 解析URL地址失败!";
const char kNoSession[] = "702 创建WinHttp会话失败!";
const char kNoConnection[] = "703 创建WinHttp连接失败!";
const char kNoRequest[] = "704 创建WinHttp请求失败!";
const char kNoTimeouts[] = "705 设置超时时间失败!";
// The server's credentials report the proxy's text too.
const char kNoCredentials[] = "707 设置代理凭证失败!";
const char kNoSecurityFlags[] = "忽略错误/证书错误  失败！";
const char kNoCookieOption[] = "708 禁止自动设置Cookies失败!";
const char kNoRedirectOption[] = "709 重定向设置失败!";
const char kNoHeaders[] = "710 设置协议头失败!";
const char kNotSent[] = "711 发送请求失败!";
const char kNoResponse[] = "712 服务器未响应!";
const char kReadFailed[] = "713 读取数据失败!";

// What an HTML page declares about its charset.
const char kCharsetPattern[] = "<meta.+?charset=[^\\w]?([-\\w]+)";
constexpr int kCharsetWindow = 1024;

// A wide byte set as WinHTTP takes a string; null for the empty one.
const char16_t* Wide(const ByteSet& wide) {
  return reinterpret_cast<const char16_t*>(BytesDataAddress(wide));
}

// Its length in UTF-16 units, without the terminator.
DWORD Units(const ByteSet& wide) {
  const int units = BytesLength(wide) / 2 - 1;
  return units > 0 ? static_cast<DWORD>(units) : 0;
}

// The response bytes read as the charset the page names, through the
// "Adodb.Stream" component. A charset it does not know leaves the page as it
// came; once it has taken the charset, its text is the result, "" if reading
// fails.
Text Redecode(const ByteSet& bytes, const Text& charset, const Text& undecoded) {
  ComObject stream;
  if (!InstantiateComObject(stream, "Adodb.Stream"))
    return undecoded;
  Variant data;
  AssignVariant(data, bytes);
  WriteComProperty(stream, "Type", 1);
  WriteComProperty(stream, "Mode", 3);
  CallComMethod(stream, "Open");
  CallComMethod(stream, "Write", {data});
  WriteComProperty(stream, "Position", 0);
  WriteComProperty(stream, "Type", 2);
  Text text = undecoded;
  if (WriteComProperty(stream, "Charset", charset))
    text = CallComTextMethod(stream, "ReadText");
  CallComMethod(stream, "Close");
  ClearComObject(stream);
  ClearVariant(data);
  return text;
}

// One call: its handles, its COM use and its out-parameters. Everything
// lives for the call only, so a request started inside another (while this
// one lets window events run) shares nothing with it.
class HttpCall {
 public:
  HttpCall(const Text& url, const HttpRequestOptions& options)
      : url_(url),
        o_(options),
        cookies_(options.cookies != nullptr ? *options.cookies : ownCookies_),
        returnedCookies_(options.returnedCookies != nullptr ? *options.returnedCookies
                                                            : ownReturnedCookies_),
        responseHeaders_(options.responseHeaders != nullptr ? *options.responseHeaders
                                                            : ownResponseHeaders_),
        redirectTarget_(options.redirectTarget != nullptr ? *options.redirectTarget
                                                          : ownRedirectTarget_),
        status_(options.status != nullptr ? *options.status : ownStatus_),
        responseBytes_(options.responseBytes != nullptr ? *options.responseBytes
                                                        : ownResponseBytes_) {}

  Text Run() {
    if (Send() == Exit::WayOut) {
      for (int i = 0; i < stepsDone_; ++i)
        ProcessEvents();
    }
    CloseHandles();
    return result_;
  }

 private:
  // How a call ends: through the way out, which lets one window event pass
  // for each step done, or at once.
  enum class Exit { WayOut, AtOnce };

  Exit Failed(const char* text) {
    status_ = text;
    return Exit::WayOut;
  }
  Exit FailedAtOnce(const char* text) {
    status_ = text;
    return Exit::AtOnce;
  }

  Exit Send() {
    if (!WinHttpCheckPlatform())
      return Failed(kNoWinHttp);
    ++stepsDone_;

    const ByteSet wideUrl = AnsiToWide(url_);
    parts_.dwStructSize = sizeof parts_;
    parts_.dwSchemeLength = parts_.dwHostNameLength = parts_.dwUrlPathLength =
        parts_.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(Wide(wideUrl), Units(wideUrl), 0, &parts_))
      return Failed(kBadUrl);
    ++stepsDone_;
    const Text host = WideToAnsi(
        PointerToBytes(parts_.lpszHostName, static_cast<int>(parts_.dwHostNameLength) * 2));
    // Without a path the query is not sent either.
    const ByteSet objectName =
        parts_.dwUrlPathLength == 0
            ? AnsiToWide("/")
            : AnsiToWide(
                  WideToAnsi(PointerToBytes(parts_.lpszUrlPath,
                                            static_cast<int>(parts_.dwUrlPathLength) * 2)) +
                  WideToAnsi(PointerToBytes(parts_.lpszExtraInfo,
                                            static_cast<int>(parts_.dwExtraInfoLength) * 2)));
    const INTERNET_PORT port = parts_.nPort;
    const bool secure = parts_.nScheme == INTERNET_SCHEME_HTTPS;

    // A proxy for http is named for http only; for https it serves all.
    DWORD access = WINHTTP_ACCESS_TYPE_NO_PROXY;
    Text proxyName;
    if (!o_.proxyAddress.empty()) {
      access = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
      proxyName = secure ? o_.proxyAddress : "http=" + o_.proxyAddress;
    }
    const ByteSet wideProxy = AnsiToWide(proxyName);
    session_ = WinHttpOpen(nullptr, access, Wide(wideProxy), nullptr, 0);
    if (session_ == 0)
      return Failed(kNoSession);
    ++stepsDone_;

    const long long seconds = o_.timeoutSeconds >= 1 ? o_.timeoutSeconds : 30;
    const int t = static_cast<int>(std::min<long long>(seconds * 1000, INT_MAX));
    if (!WinHttpSetTimeouts(session_, t, t, t, t))
      return Failed(kNoTimeouts);
    ++stepsDone_;

    const ByteSet wideHost = AnsiToWide(host);
    connection_ = WinHttpConnect(session_, Wide(wideHost), port, 0);
    if (connection_ == 0)
      return Failed(kNoConnection);
    ++stepsDone_;

    const int method = o_.method >= 0 && o_.method < 8 ? o_.method : 0;
    const ByteSet verb = AnsiToWide(kVerbs[method]);
    request_ = WinHttpOpenRequest(connection_, Wide(verb), Wide(objectName), nullptr, nullptr,
                                  nullptr, secure ? WINHTTP_FLAG_SECURE : 0);
    if (request_ == 0)
      return Failed(kNoRequest);
    ++stepsDone_;

    if (!o_.serverUser.empty() && !o_.serverPassword.empty() &&
        !SetCredentials(WINHTTP_AUTH_TARGET_SERVER, o_.serverUser, o_.serverPassword))
      return FailedAtOnce(kNoCredentials);
    if (!o_.proxyUser.empty() && !o_.proxyPassword.empty() &&
        !SetCredentials(WINHTTP_AUTH_TARGET_PROXY, o_.proxyUser, o_.proxyPassword))
      return FailedAtOnce(kNoCredentials);
    // No certificate error is ignored, for https or http: the client checks
    // the certificate and the host it names.
    if (!SetOption(WINHTTP_OPTION_SECURITY_FLAGS, 0))
      return FailedAtOnce(kNoSecurityFlags);
    // With cookies given, WinHTTP's own cookie handling stays as it starts.
    if (cookies_.empty() && !SetOption(WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES))
      return FailedAtOnce(kNoCookieOption);
    if (o_.forbidRedirects && !SetOption(WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_REDIRECTS))
      return FailedAtOnce(kNoRedirectOption);

    // A block that ends up empty adds nothing, and the step counts as done.
    const Text block = HeaderBlock();
    if (!block.empty()) {
      const ByteSet wideBlock = AnsiToWide(block);
      if (!WinHttpAddRequestHeaders(request_, Wide(wideBlock), Units(wideBlock),
                                    WINHTTP_ADDREQ_FLAG_ADD))
        return Failed(kNoHeaders);
    }
    ++stepsDone_;

    const ByteSet body = !o_.bodyBytes.empty() ? o_.bodyBytes : ToBytes(o_.body);
    const auto bodyLength = static_cast<DWORD>(BytesLength(body));
    if (!WinHttpSendRequest(request_, nullptr, 0, BytesDataAddress(body), bodyLength, bodyLength,
                            0))
      return Failed(kNotSent);
    ++stepsDone_;

    if (!WinHttpReceiveResponse(request_, nullptr))
      return Failed(kNoResponse);
    ++stepsDone_;
    ReadResponse();
    return Exit::WayOut;
  }

  bool SetCredentials(DWORD target, const Text& user, const Text& password) {
    const ByteSet wideUser = AnsiToWide(user);
    const ByteSet widePassword = AnsiToWide(password);
    return WinHttpSetCredentials(request_, target, WINHTTP_AUTH_SCHEME_BASIC, Wide(wideUser),
                                 Wide(widePassword), nullptr);
  }

  bool SetOption(DWORD option, DWORD value) {
    return WinHttpSetOption(request_, option, &value, sizeof value);
  }

  Text HeaderBlock() const {
    Text block = o_.extraHeaders.empty() ? Text() : o_.extraHeaders + "\r\n";
    if (o_.completeHeaders) {
      for (const DefaultHeader& header : kDefaultHeaders) {
        if ((!header.postOnly || o_.method == kPost) &&
            FindSubtext(block, header.search, 1, true) == -1)
          block += header.line;
      }
    }
    if (o_.normalizeHeaderNames)
      block = NormalizeHeaderNames(block);
    if (FindSubtext(block, "Connection") != -1 &&
        GetHeaderValue(block, "Connection") == "keep-alive")
      block = ReplaceSubtext(block, "Connection: keep-alive\r\n", "");
    if (FindSubtext(block, "Cookie:", 1, true) == -1 && !cookies_.empty()) {
      block += FindSubtext(cookies_, "Cookie:", 1, true) != -1 ? "\r\n" + cookies_ + "\r\n"
                                                               : "\r\nCookie: " + cookies_ + "\r\n";
    }
    return block;
  }

  // The response: body, headers, status, cookies, redirect target, and the
  // body re-decoded from the charset the page declares.
  void ReadResponse() {
    std::vector<std::uint8_t> bytes;
    for (;;) {
      DWORD available = 0;
      if (!WinHttpQueryDataAvailable(request_, &available) || available < 1)
        break;
      std::vector<std::uint8_t> chunk(available, 0);
      DWORD read = 0;
      if (!WinHttpReadData(request_, chunk.data(), available, &read)) {
        status_ = kReadFailed;
        break;
      }
      bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read);
    }

    DWORD size = 0;
    DWORD index = 0;
    WinHttpQueryHeaders(request_, WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, nullptr, &size, &index);
    std::vector<std::uint8_t> buffer(size, 0);
    index = 0;
    if (!WinHttpQueryHeaders(request_, WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr,
                             buffer.empty() ? nullptr : buffer.data(), &size, &index))
      return;
    const Text headers = WideToAnsi(ByteSet(std::move(buffer)));
    responseHeaders_ = headers;
    // "HTTP/1.1 200 OK" gives "200 OK".
    const int lineEnd = FindSubtext(headers, "\r\n", 10);
    status_ = lineEnd == -1 ? Text() : TextMiddle(headers, 10, lineEnd - 10);

    for (const Text& line : SplitText(headers, "\r\n")) {
      if (TextBefore(line, ": ") == "Set-Cookie") {
        const Text cookie = FindSubtext(line, ";") != -1
                                ? TextBetween(line, "Set-Cookie:", ";")
                                : ReplaceSubtext(line, "Set-Cookie:", "", 1, 0, true);
        returnedCookies_ += TrimBothEnds(cookie) + "; ";
      }
      if (CompareTwoTexts(TextLeft(line, 10), "Location: ", true) == 0)
        redirectTarget_ = TextMiddle(line, 11, TextLength(line) - 10);
      ProcessEvents();
    }
    if (TextRight(returnedCookies_, 2) == "; ")
      returnedCookies_ = TextLeft(returnedCookies_, TextLength(returnedCookies_) - 2);
    // The merge leaves the merged list in both variables.
    if (o_.mergeCookies && !cookies_.empty())
      returnedCookies_ = MergeCookies(cookies_, returnedCookies_);

    const ByteSet body(std::move(bytes));
    responseBytes_ = body;
    result_ = ToText(body);

    CoInitialize(nullptr);
    if (regex_.Search(kCharsetPattern, TextLeft(result_, kCharsetWindow))) {
      // The comparison is exact: a page declaring "GBK" is decoded anew.
      const Text charset = regex_.SubmatchText(1, 1);
      if (!charset.empty() && charset != "gbk" && charset != "gb2312")
        result_ = Redecode(body, charset, result_);
      ProcessEvents();
    }
    CoUninitialize();
  }

  void CloseHandles() {
    for (HINTERNET handle : {request_, connection_, session_}) {
      if (handle != 0)
        WinHttpCloseHandle(handle);
    }
  }

  const Text& url_;
  const HttpRequestOptions& o_;
  Text ownCookies_;
  Text ownReturnedCookies_;
  Text ownResponseHeaders_;
  Text ownRedirectTarget_;
  Text ownStatus_;
  ByteSet ownResponseBytes_;
  Text& cookies_;
  Text& returnedCookies_;
  Text& responseHeaders_;
  Text& redirectTarget_;
  Text& status_;
  ByteSet& responseBytes_;

  // Its constructor and destructor bracket the call's use of COM.
  RegexObject regex_;
  URL_COMPONENTS parts_{};
  HINTERNET session_ = 0;
  HINTERNET connection_ = 0;
  HINTERNET request_ = 0;
  int stepsDone_ = 0;
  Text result_;
};

}  // namespace

Text HttpRequest(const Text& url, const HttpRequestOptions& options) {
  return HttpCall(url, options).Run();
}

}  // namespace tangxi

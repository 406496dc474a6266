// The HTTP request's text work: the charset search over the first 1024 bytes
// of a page, and the normalisation of a request header block.
#include <benchmark/benchmark.h>

#include "feedback/http_text.h"
#include "feedback/regex_object.h"
#include "platform/runtime/text_ops.h"

namespace tangxi {
namespace {

// The lazy .+? stops at the first charset= after <meta. One optional non-word character is
// skipped, then group 1 captures word characters and hyphens. For example, charset="utf-8"
// captures utf-8.
const Text kCharsetPattern = "<meta.+?charset=[^\\w]?([-\\w]+)";

// A typical page head: doctype, a few META elements before the one that
// declares the charset, styles and scripts; well over 1024 bytes.
Text PageHead(bool withCharset) {
  Text head =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>\r\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\r\n"
      "<meta name=\"keywords\" content=\"留言板,反馈,阵容,云顶之弈,攻略\" />\r\n"
      "<meta name=\"description\" content=\"在线留言板：提交问题与联系方式，我们会尽快回复。\" "
      "/>\r\n"
      "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\" />\r\n"
      "<title>留言板 - 在线反馈</title>\r\n"
      "<link rel=\"stylesheet\" type=\"text/css\" href=\"/css/common.css?v=20190605\" />\r\n"
      "<link rel=\"stylesheet\" type=\"text/css\" href=\"/css/board.css?v=20190605\" />\r\n"
      "<script type=\"text/javascript\" src=\"/js/jquery-1.8.3.min.js\"></script>\r\n"
      "<script type=\"text/javascript\" src=\"/js/board.js?v=20190605\"></script>\r\n";
  // When the page declares a charset, it does so in a META element placed after the other META
  // elements.
  if (withCharset)
    head += "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=utf-8\" />\r\n";
  head +=
      "<style type=\"text/css\">\r\nbody{margin:0;padding:0;font:12px/1.5 \"宋体\",Arial;}\r\n"
      ".board{width:960px;margin:0 auto;}\r\n.board .item{border-bottom:1px dashed #ccc;}\r\n"
      "</style>\r\n</head>\r\n<body>\r\n<div class=\"board\">\r\n";
  // The page is padded to 2048 before it is cut, so TextLeft always has 1024 to keep, with or
  // without the declaration.
  while (TextLength(head) < 2048)
    head += "<div class=\"item\"><span class=\"name\">访客</span><p>内容</p></div>\r\n";
  return TextLeft(head, 1024);
}

void BM_SearchCharset(benchmark::State& state) {
  // Argument 1 gives a head that declares a charset, and 0 gives one that does not.
  const Text head = PageHead(state.range(0) != 0);
  for (auto _ : state) {
    RegexObject re;  // one per request, as the request makes it
    bool ran = re.Search(kCharsetPattern, head);
    Text charset = re.SubmatchText(1, 1);
    benchmark::DoNotOptimize(ran);
    benchmark::DoNotOptimize(charset);
  }
  // Throughput counts the whole head once per iteration.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * TextLength(head));
}
// This registers two runs, declared:1 and declared:0.
BENCHMARK(BM_SearchCharset)->Arg(1)->Arg(0)->ArgName("declared");

void BM_NormalizeHeaderNames(benchmark::State& state) {
  // The block holds twenty lowercase header names, one of them custom and with a non-ASCII value.
  const Text block =
      "user-agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n"
      "accept: text/html, application/xhtml+xml, */*\r\n"
      "accept-encoding: gbk, GB2312\r\n"
      "accept-language: zh-cn\r\n"
      "cache-control: no-cache\r\n"
      "content-type: application/x-www-form-urlencoded\r\n"
      "referer: http://example.com/f_ht/ajcx/lyd.aspx\r\n"
      "x-requested-with: XMLHttpRequest\r\n"
      "origin: http://example.com\r\n"
      "connection: keep-alive\r\n"
      "host: example.com\r\n"
      "pragma: no-cache\r\n"
      "dnt: 1\r\n"
      "upgrade-insecure-requests: 1\r\n"
      "x-forwarded-for: 127.0.0.1\r\n"
      "if-modified-since: Sat, 1 Jun 2019 00:00:00 GMT\r\n"
      "if-none-match: \"5cf1c1a0-1f4\"\r\n"
      "cookie: ASP.NET_SessionId=abcdefghijklmnopqrstuvwx; lang=zh-cn\r\n"
      "content-length: 0\r\n"
      "x-my-custom-header-name: 留言\r\n";
  for (auto _ : state) {
    // A whole block is normalised on each iteration, and DoNotOptimize keeps the result alive.
    Text normalized = NormalizeHeaderNames(block);
    benchmark::DoNotOptimize(normalized);
  }
  // Throughput counts the whole block once per iteration.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * TextLength(block));
}
BENCHMARK(BM_NormalizeHeaderNames);

}  // namespace
}  // namespace tangxi

// This supplies main for both text benchmarks.
BENCHMARK_MAIN();

/*
 * Runs a loopback HTTP/1.1 server for tests. The constructor binds a kernel-chosen port, listens
 * and starts an acceptor thread, and each accepted connection gets its own thread running Serve.
 * Serve reads a request head up to the blank line and then a body of Content-Length bytes, records
 * the request under mutex_, and passes it to the handler with an Exchange for the reply. Every
 * blocking wait also watches the read end of stopPipe_, so the destructor's single byte ends the
 * acceptor and every connection loop before the threads are joined. RefusingPort binds a port but
 * never listens on it.
 */
#include "tests/support/http_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace tangxi::test {
namespace {

// Folds only ASCII A to Z, so header names compare case-insensitively byte by byte and other bytes
// must match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i]))
      return false;
  }
  return true;
}

// Strips only spaces and tabs, the padding allowed around a header value.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

// Waits until the socket has something for `events`; false when the server
// stops first.
bool WaitFor(int socket, int stopFd, short events) {
  // Waits with no timeout; EINTR is retried. When the stop pipe is readable it returns false even
  // if the socket is also ready, so a stop always wins. Errors and hang-ups on the socket return
  // true and are then seen by recv.
  for (;;) {
    pollfd fds[2] = {{socket, events, 0}, {stopFd, POLLIN, 0}};
    const int r = poll(fds, 2, -1);
    if (r < 0 && errno == EINTR)
      continue;
    if (r < 0 || (fds[1].revents & POLLIN) != 0)
      return false;
    return true;
  }
}

// Appends what arrives; false at the end of the stream or when stopping.
bool ReadMore(int socket, int stopFd, std::string* into) {
  // A recv result of 0 means the peer closed its side, which ends the read like a stop does.
  if (!WaitFor(socket, stopFd, POLLIN))
    return false;
  char buffer[4096];
  const ssize_t n = recv(socket, buffer, sizeof buffer, 0);
  if (n <= 0)
    return false;
  into->append(buffer, static_cast<std::size_t>(n));
  return true;
}

// Port 0 lets the kernel pick a free port at bind time.
sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Returns the bound socket and writes the port the kernel chose into *port, read back with
// getsockname.
int BoundSocket(int* port) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0)
    throw std::runtime_error("socket");
  sockaddr_in address = Loopback(0);
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("bind");
  socklen_t length = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return s;
}

// Splits the request line at its first and last space, so "GET /a b HTTP/1.1" gives the target "/a
// b"; a line with fewer than two spaces fails. Header lines without a colon are skipped, and
// "Host:  x " becomes ("Host", "x"). After the last line end is npos, and substr takes the rest of
// the head, which ends the loop.
bool ParseHead(std::string_view head, ReceivedRequest* request) {
  std::size_t end = head.find("\r\n");
  const std::string_view line = head.substr(0, end);
  const std::size_t a = line.find(' ');
  const std::size_t b = line.rfind(' ');
  if (a == std::string_view::npos || a == b)
    return false;
  request->method = std::string(line.substr(0, a));
  request->target = std::string(line.substr(a + 1, b - a - 1));
  request->version = std::string(line.substr(b + 1));
  while (end != std::string_view::npos) {
    const std::size_t begin = end + 2;
    end = head.find("\r\n", begin);
    const std::string_view header = head.substr(begin, end - begin);
    const std::size_t colon = header.find(':');
    if (colon == std::string_view::npos)
      continue;
    request->headers.emplace_back(std::string(header.substr(0, colon)),
                                  std::string(Trim(header.substr(colon + 1))));
  }
  return true;
}

// A TLS handshake record, where a request line should begin.
bool StartsTls(std::string_view bytes) {
  return !bytes.empty() && bytes.front() == '\x16';
}

}  // namespace

// The first matching header wins; a missing header gives an empty string, which Serve reads as a
// body of size 0.
std::string ReceivedRequest::Header(std::string_view name) const {
  for (const auto& [n, v] : headers) {
    if (SameIgnoringCase(n, name))
      return v;
  }
  return "";
}

bool ReceivedRequest::HasHeader(std::string_view name) const {
  for (const auto& h : headers) {
    if (SameIgnoringCase(h.first, name))
      return true;
  }
  return false;
}

std::vector<std::string> ReceivedRequest::HeaderLines() const {
  std::vector<std::string> out;
  for (const auto& [n, v] : headers)
    out.push_back(n + ": " + v);
  return out;
}

// Sends in a loop until every byte has gone. It stops without a report when the server stops or
// send fails, and MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
void HttpTestServer::Exchange::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (!WaitFor(socket_, stopFd_, POLLOUT))
      return;
    const ssize_t n = send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0)
      return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Reads and discards everything until the peer closes or the server stops, then marks the exchange
// closing so that Serve ends the connection.
void HttpTestServer::Exchange::Stall() {
  std::string ignored;
  while (ReadMore(socket_, stopFd_, &ignored))
    ignored.clear();
  close_ = true;
}

// The default server answers every request with 200 OK and an empty body; Response adds
// "Content-Length: 0".
HttpTestServer::HttpTestServer() : HttpTestServer(Reply(Response(200, "OK"))) {}

HttpTestServer::HttpTestServer(Handler handler) : handler_(std::move(handler)) {
  if (pipe2(stopPipe_, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe");
  listen_ = BoundSocket(&port_);
  if (listen(listen_, 16) != 0)
    throw std::runtime_error("listen");
  // The acceptor starts last, once listen_ and the stop pipe are ready for it to poll.
  acceptor_ = std::thread([this] { Accept(); });
}

// Signals the stop and joins the acceptor first, so that no new connection threads appear. The
// threads are swapped out under the lock and joined outside it, because each Serve takes mutex_ as
// it ends and would block on a lock held here.
HttpTestServer::~HttpTestServer() {
  const char stop = 1;
  (void)!write(stopPipe_[1], &stop, 1);
  acceptor_.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    threads.swap(connections_);
  }
  for (std::thread& t : threads)
    t.join();
  // The descriptors are closed only after every thread that polls them has been joined.
  close(listen_);
  close(stopPipe_[0]);
  close(stopPipe_[1]);
}

std::string HttpTestServer::base() const {
  return "http://" + authority();
}

std::string HttpTestServer::authority() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::vector<ReceivedRequest> HttpTestServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int HttpTestServer::closedConnections() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

// Connections are numbered from 1 in accept order; each number reaches
// ReceivedRequest::connection.
void HttpTestServer::Accept() {
  int count = 0;
  while (WaitFor(listen_, stopPipe_[0], POLLIN)) {
    const int s = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (s < 0)
      continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, s, number = ++count] { Serve(s, number); });
  }
}

void HttpTestServer::Serve(int socket, int number) {
  std::string pending;
  for (;;) {
    std::size_t end;
    bool open = true;
    // Reads until a blank line ends the head, or until the first byte marks a TLS handshake, which
    // never brings a blank line.
    while (open && (end = pending.find("\r\n\r\n")) == std::string::npos && !StartsTls(pending))
      open = ReadMore(socket, stopPipe_[0], &pending);
    if (!open)
      break;
    if (StartsTls(pending)) {
      // A client speaking TLS to a plain server gets the plain answer.
      Exchange(socket, stopPipe_[0]).Send(Response(400, "Bad Request"));
      break;
    }
    ReceivedRequest request;
    request.connection = number;
    if (!ParseHead(std::string_view(pending).substr(0, end), &request))
      break;
    // Drops the head and its 4-byte blank line; the bytes left may be the body or a pipelined next
    // request.
    pending.erase(0, end + 4);
    const std::string length = request.Header("Content-Length");
    const std::size_t bodySize = length.empty() ? 0 : std::stoul(length);
    while (open && pending.size() < bodySize)
      open = ReadMore(socket, stopPipe_[0], &pending);
    if (!open)
      break;
    request.body = pending.substr(0, bodySize);
    // Bytes past the body stay in pending for the next request on the same connection.
    pending.erase(0, bodySize);
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    Exchange exchange(socket, stopPipe_[0]);
    handler_(request, exchange);
    // A handler that called Stall ends the connection here; otherwise the loop waits for the next
    // request.
    if (exchange.closing())
      break;
  }
  // closed_ counts every connection that ended, whatever the reason.
  close(socket);
  std::lock_guard lock(mutex_);
  ++closed_;
}

// Adds Content-Length unless a given header already sets Content-Length or Transfer-Encoding. For
// example, Response(200, "OK") gives "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n".
std::string HttpTestServer::Response(int status, std::string_view reason,
                                     std::vector<std::string> headers, std::string_view body) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
  bool sized = false;
  for (const std::string& h : headers) {
    out += h + "\r\n";
    const std::string_view name = std::string_view(h).substr(0, h.find(':'));
    sized |=
        SameIgnoringCase(name, "Content-Length") || SameIgnoringCase(name, "Transfer-Encoding");
  }
  if (!sized)
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  out += "\r\n";
  out += body;
  return out;
}

// Cuts the body at the given sizes, clamped to what is left, and sends any remainder as one last
// chunk. For example, "abcdef" with sizes {2, 10} gives "2\r\nab\r\n4\r\ncdef\r\n0\r\n\r\n". There
// are no trailers.
std::string HttpTestServer::Chunked(std::string_view body, std::vector<std::size_t> sizes) {
  std::string out;
  auto chunk = [&](std::string_view piece) {
    char size[24];  // 16 hex digits, CR LF and the terminator
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    out += size;
    out += piece;
    out += "\r\n";
  };
  for (std::size_t n : sizes) {
    if (body.empty())
      break;
    n = std::min(n, body.size());
    chunk(body.substr(0, n));
    body.remove_prefix(n);
  }
  if (!body.empty())
    chunk(body);
  return out + "0\r\n\r\n";
}

// The bytes are moved into the handler once, and the same bytes are sent in reply to every
// request.
HttpTestServer::Handler HttpTestServer::Reply(std::string bytes) {
  return [bytes = std::move(bytes)](const ReceivedRequest&, Exchange& exchange) {
    exchange.Send(bytes);
  };
}

// The socket is bound but never listens, so connections to this loopback port are refused while
// the object lives.
RefusingPort::RefusingPort() {
  socket_ = BoundSocket(&port_);
}

RefusingPort::~RefusingPort() {
  close(socket_);
}

std::string RefusingPort::base() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

}  // namespace tangxi::test

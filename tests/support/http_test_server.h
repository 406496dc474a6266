// A small HTTP/1.1 server for network tests, on 127.0.0.1 and a port of its
// own. Each connection runs on a thread of its own and reads requests one
// after another; a handler answers each with whatever bytes the test
// scripts, and may misbehave: close early, stall, send a broken response.
// Every request is recorded as it arrived. A client that starts TLS gets a
// plain 400 answer, as from any plain HTTP server.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tangxi::test {

struct ReceivedRequest {
  std::string method;
  std::string target;   // as on the request line
  std::string version;  // "HTTP/1.1"
  // The header lines in order, as sent (name, value without the blanks
  // around it).
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int connection = 0;  // which connection it came on, from 1

  // The first header of that name (ASCII case ignored), or "".
  std::string Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
  // The header lines as "Name: value", in order.
  std::vector<std::string> HeaderLines() const;
};

class HttpTestServer {
 public:
  // One request being answered, on its connection.
  class Exchange {
   public:
    explicit Exchange(int socket, int stopFd) : socket_(socket), stopFd_(stopFd) {}
    // Sends bytes as they are.
    void Send(std::string_view bytes);
    // Closes the connection once the handler returns.
    void Close() { close_ = true; }
    // Waits until the client hangs up (or the server stops), reading and
    // dropping whatever it sends; the connection then closes.
    void Stall();
    bool closing() const { return close_; }

   private:
    int socket_;
    int stopFd_;
    bool close_ = false;
  };
  using Handler = std::function<void(const ReceivedRequest&, Exchange&)>;

  // Answers every request with 200 OK and an empty body.
  HttpTestServer();
  explicit HttpTestServer(Handler handler);
  // Stops accepting, unblocks every connection and joins the threads.
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string base() const;
  // "127.0.0.1:<port>"
  std::string authority() const;

  std::vector<ReceivedRequest> requests() const;
  // How many connections were closed, by either side.
  int closedConnections() const;

  // A complete response: status line, the headers given, Content-Length
  // (unless a header names Transfer-Encoding or Content-Length), the body.
  static std::string Response(int status, std::string_view reason,
                              std::vector<std::string> headers = {}, std::string_view body = {});
  // A body as chunked transfer coding, in chunks of the sizes given (the rest
  // in one last chunk), then the zero chunk.
  static std::string Chunked(std::string_view body, std::vector<std::size_t> sizes = {});
  // A handler that sends the same bytes to every request.
  static Handler Reply(std::string bytes);

 private:
  void Accept();
  void Serve(int socket, int number);

  Handler handler_;
  int listen_ = -1;
  int port_ = 0;
  int stopPipe_[2] = {-1, -1};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> requests_;
  std::vector<std::thread> connections_;
  std::vector<int> sockets_;
  int closed_ = 0;
};

// A port on 127.0.0.1 that refuses connections: bound, never listening, for
// as long as the object lives.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int port() const { return port_; }
  std::string base() const;

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace tangxi::test

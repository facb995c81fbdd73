#pragma once
// Test helper: a tiny HTTP/1.1 server on 127.0.0.1 with an ephemeral port, one thread per
// connection. Each request is read whole (head and Content-Length body) and answered by the
// test's handler; a reply may be held back while a condition lasts (a slow or dead
// endpoint), ending early when the client hangs up or the server stops.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::testing {

struct HttpRequest {
  std::string method;
  std::string path;
  std::string head;  // request line and headers
  std::string body;

  /// A header's value, or "" when absent.
  [[nodiscard]] std::string Header(const std::string& name) const {
    const size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    const size_t start = at + name.size() + 4;
    return head.substr(start, head.find("\r\n", start) - start);
  }
};

struct HttpReply {
  int status = 200;
  std::string body;
  /// Further header lines, each ending in "\r\n".
  std::string extraHeaders;
  /// While set and true, the reply is held back; a hold that never ends is an endpoint
  /// that never answers.
  std::function<bool()> holdWhile;
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  explicit LoopbackHttpServer(Handler handler) : m_handler(std::move(handler)) {
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    m_ok = bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(m_listen, 16) == 0;
    socklen_t len = sizeof addr;
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_ok = m_ok && pipe(m_stop) == 0;
    m_acceptor = std::thread([this] { Accept(); });
  }

  ~LoopbackHttpServer() {
    const char byte = 1;
    if (write(m_stop[1], &byte, 1) != 1) m_ok = false;
    m_acceptor.join();
    for (auto& t : m_connections) t.join();
    close(m_listen);
    close(m_stop[0]);
    close(m_stop[1]);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  [[nodiscard]] bool ok() const { return m_ok; }
  [[nodiscard]] std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }
  /// Runs `read` while no handler runs: the way to look at what handlers recorded.
  template <typename F>
  auto Locked(F read) {
    std::lock_guard lock(m_handlerMutex);
    return read();
  }

 private:
  // Waits up to `timeoutMs` for `fd` to be readable; false when the server stops first.
  bool WaitReadable(int fd, int timeoutMs = 10000) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
    return poll(fds, 2, timeoutMs) > 0 && (fds[1].revents & POLLIN) == 0;
  }
  [[nodiscard]] bool Stopping() const {
    pollfd stop{m_stop[0], POLLIN, 0};
    return poll(&stop, 1, 0) > 0;
  }

  void Accept() {
    while (WaitReadable(m_listen)) {
      const int fd = accept(m_listen, nullptr, nullptr);
      if (fd < 0) continue;
      m_connections.emplace_back([this, fd] {
        Answer(fd);
        close(fd);
      });
    }
  }

  bool ReadMore(int fd, std::string& data) const {
    char buffer[4096];
    if (!WaitReadable(fd)) return false;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    data.append(buffer, static_cast<size_t>(got));
    return true;
  }

  void Answer(int fd) {
    std::string data;
    size_t headEnd = std::string::npos;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
      if (!ReadMore(fd, data)) return;
    }
    HttpRequest request;
    request.head = data.substr(0, headEnd);
    const std::string length = request.Header("Content-Length");
    const size_t bodyLength = length.empty() ? 0 : std::stoul(length);
    while (data.size() < headEnd + 4 + bodyLength) {
      if (!ReadMore(fd, data)) return;
    }
    request.body = data.substr(headEnd + 4);
    request.method = request.head.substr(0, request.head.find(' '));
    const size_t pathStart = request.method.size() + 1;
    request.path = request.head.substr(pathStart, request.head.find(' ', pathStart) - pathStart);

    HttpReply reply;
    {
      std::lock_guard lock(m_handlerMutex);
      reply = m_handler(request);
    }
    while (reply.holdWhile && reply.holdWhile()) {
      // Readable here means the client hung up (end of stream); it ends the hold.
      pollfd fds[1] = {{fd, POLLIN, 0}};
      if (Stopping() || poll(fds, 1, 5) > 0) return;
    }
    const std::string response = "HTTP/1.1 " + std::to_string(reply.status) +
                                 " X\r\nContent-Length: " + std::to_string(reply.body.size()) +
                                 "\r\nConnection: close\r\n" + reply.extraHeaders + "\r\n" + reply.body;
    size_t sent = 0;
    while (sent < response.size()) {
      const ssize_t n = send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  Handler m_handler;
  std::mutex m_handlerMutex;  // handlers run one at a time, and Locked reads between them
  int m_listen = -1;
  int m_port = 0;
  int m_stop[2] = {-1, -1};
  bool m_ok = false;
  std::thread m_acceptor;
  std::vector<std::thread> m_connections;  // touched by the acceptor thread only until it is joined
};

}  // namespace engine::testing

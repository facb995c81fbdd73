/*
 * Answers HTTP requests from real sockets, so that client code can be tested without a network.
 * One acceptor thread hands each connection to a thread of its own, which reads the request head,
 * looks up the path and sends one reply. Every blocking wait for input also watches a stop pipe,
 * through which the destructor ends all threads. Registered documents and the request count are
 * shared with the test's thread under one mutex.
 */
#pragma once
// Test helper: a tiny HTTP/1.1 server on 127.0.0.1 with an ephemeral port, one thread per
// connection, serving the documents a test registers by path. A "slow" path never answers:
// it holds the connection until the client hangs up or the server stops. Unknown paths get
// 404.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game::testing {

class LoopbackServer {
 public:
  LoopbackServer() {
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one, for Url
    // to use.
    addr.sin_port = 0;
    m_ok = bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(m_listen, 16) == 0;
    socklen_t len = sizeof addr;
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // The pipe has to exist before the acceptor starts, since its first wait already polls the
    // read end.
    m_ok = m_ok && pipe(m_stop) == 0;
    m_acceptor = std::thread([this] { Accept(); });
  }

  ~LoopbackServer() {
    const char byte = 1;
    // The byte is never read, so the pipe stays readable and this single write wakes every waiting
    // thread, present or later.
    if (write(m_stop[1], &byte, 1) != 1) m_ok = false;
    // The acceptor goes first because it alone adds to m_connections; the list is fixed once it
    // has ended. Descriptors are closed last, when no thread polls them.
    m_acceptor.join();
    for (auto& t : m_connections) t.join();
    close(m_listen);
    close(m_stop[0]);
    close(m_stop[1]);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  [[nodiscard]] bool ok() const { return m_ok; }
  [[nodiscard]] std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }
  void Serve(const std::string& path, std::string body) {
    std::lock_guard lock(m_mutex);
    m_documents[path] = std::move(body);
  }
  void ServeSlow(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_slow.push_back(path);
  }
  [[nodiscard]] int requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
  }

 private:
  // True only when `fd` has an event and no stop was asked for. A stop, a poll error or 10 seconds
  // (10000 ms) without an event give false, and callers then give up.
  bool WaitReadable(int fd) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
    return poll(fds, 2, 10000) > 0 && (fds[1].revents & POLLIN) == 0;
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

  void Answer(int fd) {
    std::string data;
    char buffer[4096];
    // A request may arrive in pieces, so reading goes on until the blank line that ends the
    // headers. A body is not interpreted.
    while (data.find("\r\n\r\n") == std::string::npos) {
      if (!WaitReadable(fd)) return;
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) return;
      data.append(buffer, static_cast<size_t>(got));
    }
    // The path lies between the first two spaces: in "GET /values HTTP/1.1" it starts at 4 and the
    // next space is at 11, giving 7 characters.
    const size_t pathStart = data.find(' ') + 1;
    const std::string path = data.substr(pathStart, data.find(' ', pathStart) - pathStart);
    int status = 404;
    std::string reply = "no such document";
    bool slow = false;
    {
      std::lock_guard lock(m_mutex);
      // Counted before the reply is chosen, so slow and unknown paths count too.
      ++m_requests;
      for (const auto& s : m_slow) slow = slow || s == path;
      if (const auto it = m_documents.find(path); it != m_documents.end()) {
        status = 200;
        reply = it->second;
      }
    }
    if (slow) {
      // A client hanging up makes the socket readable and so ends this wait, as a stop does.
      WaitReadable(fd);
      return;
    }
    const std::string response = "HTTP/1.1 " + std::to_string(status) +
                                 " X\r\nContent-Length: " + std::to_string(reply.size()) +
                                 "\r\nConnection: close\r\n\r\n" + reply;
    size_t sent = 0;
    while (sent < response.size()) {
      // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that hung
      // up into an error return instead of a SIGPIPE that would end the test process.
      const ssize_t n = send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  int m_listen = -1;
  int m_port = 0;
  int m_stop[2] = {-1, -1};
  bool m_ok = false;
  std::thread m_acceptor;
  std::vector<std::thread> m_connections;
  mutable std::mutex m_mutex;
  std::map<std::string, std::string> m_documents;
  std::vector<std::string> m_slow;
  int m_requests = 0;
};

}  // namespace game::testing

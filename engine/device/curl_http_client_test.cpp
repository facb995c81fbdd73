#include "engine/device/curl_http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/world.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A tiny HTTP/1.1 server on 127.0.0.1 with an ephemeral port, one thread per connection.
//   /hello    200 "hello world"
//   /missing  404 "no such page"
//   /slow     never answers; holds the connection until the client gives up
//   /echo     200 with the method, Content-Type, X-Test header and body, one per line
//   /big      200 with 100 000 bytes
//   /to-file  302 to a file: address
class LoopbackServer {
 public:
  struct Received {
    std::string method;
    std::string path;
  };

  LoopbackServer() {
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    EXPECT_EQ(bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(listen(m_listen, 16), 0);
    socklen_t len = sizeof addr;
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    EXPECT_EQ(pipe(m_stop), 0);
    m_acceptor = std::thread([this] { Accept(); });
  }

  ~LoopbackServer() {
    const char byte = 1;
    EXPECT_EQ(write(m_stop[1], &byte, 1), 1);
    m_acceptor.join();
    for (auto& t : m_connections) t.join();
    close(m_listen);
    close(m_stop[0]);
    close(m_stop[1]);
  }

  [[nodiscard]] std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }
  [[nodiscard]] std::vector<Received> received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
  }

 private:
  // Waits for `fd` to be readable; false when the server stops first.
  bool WaitReadable(int fd) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
    return poll(fds, 2, 10000) > 0 && (fds[1].revents & POLLIN) == 0;
  }

  void Accept() {
    while (WaitReadable(m_listen)) {
      const int fd = accept(m_listen, nullptr, nullptr);
      if (fd < 0) continue;
      m_connections.emplace_back([this, fd] {
        Serve(fd);
        close(fd);
      });
    }
  }

  void Serve(int fd) {
    std::string data;
    size_t headEnd = std::string::npos;
    char buffer[4096];
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
      if (!WaitReadable(fd)) return;
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) return;
      data.append(buffer, static_cast<size_t>(got));
    }
    const std::string head = data.substr(0, headEnd);
    auto header = [&](const std::string& name) {
      const size_t at = head.find("\r\n" + name + ": ");
      if (at == std::string::npos) return std::string();
      const size_t start = at + name.size() + 4;
      return head.substr(start, head.find("\r\n", start) - start);
    };
    const size_t length = header("Content-Length").empty() ? 0 : std::stoul(header("Content-Length"));
    std::string body = data.substr(headEnd + 4);
    while (body.size() < length) {
      if (!WaitReadable(fd)) return;
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) return;
      body.append(buffer, static_cast<size_t>(got));
    }
    const std::string method = head.substr(0, head.find(' '));
    const size_t pathStart = method.size() + 1;
    const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
    {
      std::lock_guard lock(m_mutex);
      m_received.push_back({method, path});
    }

    int status = 200;
    std::string extra;
    std::string reply;
    if (path == "/hello") {
      reply = "hello world";
    } else if (path == "/echo") {
      reply = method + "\n" + header("Content-Type") + "\n" + header("X-Test") + "\n" + body;
    } else if (path == "/big") {
      reply.assign(100000, 'b');
    } else if (path == "/to-file") {
      status = 302;
      extra = "Location: file:///etc/hostname\r\n";
    } else if (path == "/slow") {
      // Returns when the client hangs up (readable at end of stream) or the server stops.
      WaitReadable(fd);
      return;
    } else {
      status = 404;
      reply = "no such page";
    }
    const std::string response = "HTTP/1.1 " + std::to_string(status) +
                                 " X\r\nContent-Length: " + std::to_string(reply.size()) + "\r\nConnection: close\r\n" +
                                 extra + "\r\n" + reply;
    size_t sent = 0;
    while (sent < response.size()) {
      const ssize_t n = send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  int m_listen = -1;
  int m_port = 0;
  int m_stop[2] = {-1, -1};
  std::thread m_acceptor;
  std::vector<std::thread> m_connections;  // touched by the acceptor thread only until it is joined
  mutable std::mutex m_mutex;
  std::vector<Received> m_received;
};

// Requests take real time on the worker; the main thread runs frames (which deliver the
// callbacks) until `done` or a generous limit.
template <typename Done>
bool PumpUntil(World& world, Done done, std::chrono::milliseconds limit = 5000ms) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    world.TickFrames(1);
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class CurlHttpClientTest : public ::testing::Test {
 protected:
  // Makes a GET and waits for its answer.
  HttpResponse Fetch(const std::string& url, double timeout = 5.0) {
    std::optional<HttpResponse> answer;
    client->Get(url, {}, timeout, [&](const HttpResponse& r) { answer = r; });
    EXPECT_TRUE(PumpUntil(world, [&] { return answer.has_value(); })) << url;
    return answer.value_or(HttpResponse{});
  }

  LoopbackServer server;
  World world;
  std::unique_ptr<CurlHttpClient> client = std::make_unique<CurlHttpClient>(world);
};

TEST_F(CurlHttpClientTest, AnswersArriveOnTheMainThreadWithStatusAndBody) {
  struct Case {
    const char* path;
    int status;
    const char* body;
    bool ok;
  };
  const Case cases[] = {{"/hello", 200, "hello world", true}, {"/missing", 404, "no such page", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::optional<HttpResponse> answer;
    std::thread::id deliveredOn;
    client->Get(server.Url(c.path), {}, 5.0, [&](const HttpResponse& r) {
      answer = r;
      deliveredOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(PumpUntil(world, [&] { return answer.has_value(); }));
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_EQ(answer->status, c.status);
    EXPECT_EQ(answer->body, c.body);
    EXPECT_TRUE(answer->error.empty()) << answer->error;
    EXPECT_EQ(answer->ok(), c.ok);
  }
}

TEST_F(CurlHttpClientTest, PostSendsBodyContentTypeAndHeaders) {
  std::optional<HttpResponse> answer;
  client->Post(server.Url("/echo"), "{\"a\":1}", "application/json", {{"X-Test", "yes"}}, 5.0,
               [&](const HttpResponse& r) { answer = r; });
  ASSERT_TRUE(PumpUntil(world, [&] { return answer.has_value(); }));
  EXPECT_TRUE(answer->ok()) << answer->error;
  EXPECT_EQ(answer->body, "POST\napplication/json\nyes\n{\"a\":1}");
}

TEST_F(CurlHttpClientTest, ASlowServerRunsIntoTheTimeout) {
  const auto start = std::chrono::steady_clock::now();
  const HttpResponse r = Fetch(server.Url("/slow"), 0.2);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
}

TEST_F(CurlHttpClientTest, ARefusedConnectionIsAnError) {
  // A port that was free a moment ago and has no listener now.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  close(probe);

  const HttpResponse r = Fetch("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/", 5.0);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(r.ok());
}

TEST_F(CurlHttpClientTest, OnlyHttpAddressesAreFetchedAndTheAnswerWaitsForAFrame) {
  const char* urls[] = {"ftp://127.0.0.1/x", "file:///etc/hostname", "127.0.0.1/hello", "http://", "http:///hello",
                        "https:/x",          "http://127.0.0.1/a b"};
  for (const char* url : urls) {
    SCOPED_TRACE(url);
    bool called = false;
    HttpResponse answer;
    client->Get(url, {}, 1.0, [&](const HttpResponse& r) {
      called = true;
      answer = r;
    });
    EXPECT_FALSE(called);  // never a callback from inside the call
    world.TickFrames(1);
    ASSERT_TRUE(called);
    EXPECT_NE(answer.error.find("refused"), std::string::npos) << answer.error;
  }
  EXPECT_TRUE(server.received().empty());
}

TEST_F(CurlHttpClientTest, RedirectsToOtherSchemesAreNotFollowed) {
  const HttpResponse r = Fetch(server.Url("/to-file"));
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.error.empty());
  EXPECT_TRUE(r.body.empty());
}

TEST_F(CurlHttpClientTest, OversizedBodiesFail) {
  CurlHttpClient::Settings settings;
  settings.maxBodyBytes = 1000;
  client = std::make_unique<CurlHttpClient>(world, settings);
  const HttpResponse r = Fetch(server.Url("/big"));
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("larger than 1000 bytes"), std::string::npos) << r.error;
  EXPECT_TRUE(r.body.empty());
}

TEST_F(CurlHttpClientTest, ASlowRequestDoesNotHoldUpOthers) {
  bool slowDone = false;
  client->Get(server.Url("/slow"), {}, 10.0, [&](const HttpResponse&) { slowDone = true; });
  const HttpResponse fast = Fetch(server.Url("/hello"));
  EXPECT_TRUE(fast.ok()) << fast.error;
  EXPECT_FALSE(slowDone);
}

TEST_F(CurlHttpClientTest, DestroyingTheClientAbortsRequestsAndDropsTheirCallbacks) {
  int callbacks = 0;
  client->Get(server.Url("/slow"), {}, 20.0, [&](const HttpResponse&) { ++callbacks; });
  ASSERT_TRUE(PumpUntil(world, [&] { return server.received().size() == 1; }));
  // An answer already posted to the world but not yet run is dropped as well.
  client->Get("ftp://127.0.0.1/", {}, 1.0, [&](const HttpResponse&) { ++callbacks; });

  const auto start = std::chrono::steady_clock::now();
  client.reset();
  // Far below the request's 20 s timeout: the worker does not wait for the transfer.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  world.TickFrames(3);
  EXPECT_EQ(callbacks, 0);
}

}  // namespace
}  // namespace engine

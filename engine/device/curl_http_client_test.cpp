/*
 * Runs the client against a real HTTP server on the loopback interface and checks what its
 * callbacks receive. Callbacks run only during world frames, so the tests pump frames until an
 * answer arrives or tick a fixed number of them. Answer picks the reply by path and records each
 * request, which lets tests check what reached the server.
 */
#include "engine/device/curl_http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/testing/loopback_http_server.h"
#include "engine/testing/pump_until.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// The test endpoints, on a loopback server:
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

  [[nodiscard]] std::string Url(const std::string& path) const { return m_server.Url(path); }
  // Returns a copy made under the server's lock, so the test can inspect it while the server goes
  // on recording.
  [[nodiscard]] std::vector<Received> received() {
    return m_server.Locked([this] { return m_received; });
  }

 private:
  testing::HttpReply Answer(const testing::HttpRequest& request) {
    m_received.push_back({request.method, request.path});
    testing::HttpReply reply;
    if (request.path == "/hello") {
      reply.body = "hello world";
    } else if (request.path == "/echo") {
      reply.body = request.method + "\n" + request.Header("Content-Type") + "\n" + request.Header("X-Test") + "\n" +
                   request.body;
    } else if (request.path == "/big") {
      // Well under the client's default limit of 16 MiB, but a hundred times the limit set in
      // OversizedBodiesFail.
      reply.body.assign(100000, 'b');
    } else if (request.path == "/to-file") {
      reply.status = 302;
      reply.extraHeaders = "Location: file:///etc/hostname\r\n";
    } else if (request.path == "/slow") {
      reply.holdWhile = [] { return true; };
    } else {
      reply.status = 404;
      reply.body = "no such page";
    }
    return reply;
  }

  // Declared before the server, whose handler writes to it, so that it is destroyed after the
  // server.
  std::vector<Received> m_received;
  testing::LoopbackHttpServer m_server{[this](const testing::HttpRequest& r) { return Answer(r); }};
};

using testing::PumpUntil;

class CurlHttpClientTest : public ::testing::Test {
 protected:
  // Makes a GET and waits for its answer.
  HttpResponse Fetch(const std::string& url, double timeout = 5.0) {
    std::optional<HttpResponse> answer;
    client->Get(url, {}, timeout, [&](const HttpResponse& r) { answer = r; });
    // A fatal ASSERT cannot be used in a function that returns a value; after a failed wait the
    // caller gets a default response.
    EXPECT_TRUE(PumpUntil(world, [&] { return answer.has_value(); })) << url;
    return answer.value_or(HttpResponse{});
  }

  // Members are destroyed in reverse order: the client goes first, as it must not outlive the
  // world it posts to.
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
  // A 404 is a complete answer: its status and body arrive and the error stays empty, but ok() is
  // false.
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
    // The callback must run on the thread that pumps the world, not on the client's worker.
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
  // One line each for the method, Content-Type and X-Test, then the body, as the echo endpoint
  // joins them.
  EXPECT_EQ(answer->body, "POST\napplication/json\nyes\n{\"a\":1}");
}

TEST_F(CurlHttpClientTest, ASlowServerRunsIntoTheTimeout) {
  const auto start = std::chrono::steady_clock::now();
  // 0.2 s reaches curl as 200 ms, the least time that must have passed at the end of the test.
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
  // The port in addr is still 0, so the system picks a free one, and getsockname then reads it
  // back.
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  close(probe);

  const HttpResponse r = Fetch("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/", 5.0);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(r.ok());
}

TEST_F(CurlHttpClientTest, OnlyHttpAddressesAreFetchedAndTheAnswerWaitsForAFrame) {
  // These cover other schemes, a missing scheme, a missing host, a single slash after the scheme
  // and a space in the path.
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
    // One frame is enough, because a refusal is posted from within Get and does not pass through
    // the worker.
    world.TickFrames(1);
    ASSERT_TRUE(called);
    EXPECT_NE(answer.error.find("refused"), std::string::npos) << answer.error;
  }
  EXPECT_TRUE(server.received().empty());
}

TEST_F(CurlHttpClientTest, RedirectsToOtherSchemesAreNotFollowed) {
  // curl rejects the file: target, so the transfer ends as an error instead of an answer with
  // status 302.
  const HttpResponse r = Fetch(server.Url("/to-file"));
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.error.empty());
  EXPECT_TRUE(r.body.empty());
}

TEST_F(CurlHttpClientTest, OversizedBodiesFail) {
  CurlHttpClient::Settings settings;
  settings.maxBodyBytes = 1000;
  // Settings are taken at construction, so the fixture's client is replaced to get the lower
  // limit.
  client = std::make_unique<CurlHttpClient>(world, settings);
  const HttpResponse r = Fetch(server.Url("/big"));
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("larger than 1000 bytes"), std::string::npos) << r.error;
  // Chunks received before the limit was hit are dropped, not handed over as a partial body.
  EXPECT_TRUE(r.body.empty());
}

TEST_F(CurlHttpClientTest, ASlowRequestDoesNotHoldUpOthers) {
  bool slowDone = false;
  // slowDone goes out of scope before the fixture destroys the client; the aborted request's
  // callback is dropped, so nothing writes to it later.
  client->Get(server.Url("/slow"), {}, 10.0, [&](const HttpResponse&) { slowDone = true; });
  const HttpResponse fast = Fetch(server.Url("/hello"));
  EXPECT_TRUE(fast.ok()) << fast.error;
  // Still false shows that the fast answer came while the slow request was open, so the two ran
  // side by side.
  EXPECT_FALSE(slowDone);
}

TEST_F(CurlHttpClientTest, DestroyingTheClientAbortsRequestsAndDropsTheirCallbacks) {
  int callbacks = 0;
  client->Get(server.Url("/slow"), {}, 20.0, [&](const HttpResponse&) { ++callbacks; });
  // Waits until the server has seen the request, so that the reset below interrupts a transfer
  // truly in flight.
  ASSERT_TRUE(PumpUntil(world, [&] { return server.received().size() == 1; }));
  // An answer already posted to the world but not yet run is dropped as well.
  client->Get("ftp://127.0.0.1/", {}, 1.0, [&](const HttpResponse&) { ++callbacks; });

  const auto start = std::chrono::steady_clock::now();
  client.reset();
  // Far below the request's 20 s timeout: the worker does not wait for the transfer.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  // The refusal is still queued in the world, and these frames run it; the cleared flag must keep
  // its callback from being called.
  world.TickFrames(3);
  EXPECT_EQ(callbacks, 0);
}

}  // namespace
}  // namespace engine

#include "game/services/analytics/analytics_uploader.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/device/curl_http_client.h"
#include "game/services/analytics/analytics_test_world.h"

namespace game {
namespace {

using namespace std::chrono_literals;

// An HTTP server on 127.0.0.1 (ephemeral port) that answers each POST with the next
// scripted status (200 once the script runs out), or holds it unanswered while `hold` is
// set. It records the ids of the events in each request body.
class CollectorServer {
 public:
  CollectorServer() {
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(listen(m_listen, 16), 0);
    socklen_t len = sizeof addr;
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    EXPECT_EQ(pipe(m_stop), 0);
    m_thread = std::thread([this] { Run(); });
  }
  ~CollectorServer() {
    const char byte = 1;
    EXPECT_EQ(write(m_stop[1], &byte, 1), 1);
    m_thread.join();
    close(m_listen);
    close(m_stop[0]);
    close(m_stop[1]);
  }
  [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/events"; }
  void Script(std::deque<int> statuses) {
    std::lock_guard lock(m_mutex);
    m_script = std::move(statuses);
  }
  void Hold(bool hold) { m_hold = hold; }
  [[nodiscard]] std::vector<std::vector<int64_t>> requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
  }

 private:
  bool Readable(int fd, int timeoutMs) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
    return poll(fds, 2, timeoutMs) > 0 && (fds[1].revents & POLLIN) == 0 && (fds[0].revents & POLLIN) != 0;
  }
  // One connection at a time is enough: the uploader never has two requests in flight.
  void Run() {
    while (true) {
      pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
      if (poll(fds, 2, 10000) <= 0 || (fds[1].revents & POLLIN)) return;
      const int fd = accept(m_listen, nullptr, nullptr);
      if (fd < 0) continue;
      Serve(fd);
      close(fd);
    }
  }
  void Serve(int fd) {
    std::string data;
    char buffer[4096];
    size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
      if (!Readable(fd, 5000)) return;
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) return;
      data.append(buffer, static_cast<size_t>(got));
    }
    const size_t at = data.find("Content-Length: ");
    const size_t length = at == std::string::npos ? 0 : std::stoul(data.substr(at + 16));
    while (data.size() < headEnd + 4 + length) {
      if (!Readable(fd, 5000)) return;
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) return;
      data.append(buffer, static_cast<size_t>(got));
    }
    std::vector<int64_t> ids;
    const auto body = nlohmann::json::parse(data.substr(headEnd + 4), nullptr, false);
    if (body.is_object() && body.contains("events"))
      for (const auto& e : body["events"]) ids.push_back(e["id"].get<int64_t>());
    int status = 200;
    {
      std::lock_guard lock(m_mutex);
      m_requests.push_back(ids);
      if (!m_script.empty()) {
        status = m_script.front();
        m_script.pop_front();
      }
    }
    while (m_hold) {
      if (Readable(fd, 5)) return;  // the client gave up, or the server stops
    }
    const std::string response =
        "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    send(fd, response.data(), response.size(), MSG_NOSIGNAL);
  }

  int m_listen = -1;
  int m_port = 0;
  int m_stop[2] = {-1, -1};
  std::thread m_thread;
  std::atomic<bool> m_hold{false};
  mutable std::mutex m_mutex;
  std::deque<int> m_script;
  std::vector<std::vector<int64_t>> m_requests;
};

// Real requests take real time: runs frames until `done` or a generous limit.
template <typename Done>
bool PumpUntil(engine::World& world, Done done, std::chrono::milliseconds limit = 5000ms) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    world.TickFrames(1);
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

struct UploaderTest : ::testing::Test {
  AnalyticsUploader& AddUploader(size_t batchSize) {
    AnalyticsUploader::Settings settings;
    settings.endpoint = server.Url();
    settings.batchSize = batchSize;
    settings.firstRetrySeconds = 0.25;
    settings.requestTimeoutSeconds = 5;
    return *world.AddSystem(std::make_unique<AnalyticsUploader>(*queue, http, settings));
  }
  void Append(int count) {
    for (int i = 0; i < count; ++i) queue->Append("appmetrica", "e" + std::to_string(i), {{"i", i}}, i);
  }

  CollectorServer server;
  testing::TempDirectory directory;
  std::unique_ptr<AnalyticsQueue> queue = AnalyticsQueue::Open(directory.path).queue;
  engine::World world;
  std::shared_ptr<engine::CurlHttpClient> http = std::make_shared<engine::CurlHttpClient>(world);
};

TEST_F(UploaderTest, AFailedBatchIsRetriedAfterABackOffAndMarkedOnceAcknowledged) {
  server.Script({500, 200});
  Append(3);
  AnalyticsUploader& uploader = AddUploader(10);
  ASSERT_TRUE(PumpUntil(world, [&] { return server.requests().size() == 1 && !uploader.uploading(); }));
  EXPECT_EQ(queue->PendingCount(), 3);
  EXPECT_EQ(uploader.failures(), 1);
  // The retry waits out the back-off (a quarter of a second of frames) before going again.
  world.TickFrames(5);
  EXPECT_EQ(server.requests().size(), 1u);
  ASSERT_TRUE(PumpUntil(world, [&] { return queue->PendingCount() == 0; }));
  world.Tick(1.0);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], requests[1]);
  EXPECT_EQ(requests[1].size(), 3u);
  EXPECT_EQ(uploader.failures(), 0);
}

TEST_F(UploaderTest, RowsGoInBatchesOfTheConfiguredSizeEachOnce) {
  Append(5);
  AddUploader(2);
  ASSERT_TRUE(PumpUntil(world, [&] { return queue->PendingCount() == 0; }));
  // Later events go in a batch of their own.
  Append(1);
  ASSERT_TRUE(PumpUntil(world, [&] { return queue->PendingCount() == 0; }));
  std::vector<int64_t> all;
  for (const auto& r : server.requests()) {
    EXPECT_LE(r.size(), 2u);
    all.insert(all.end(), r.begin(), r.end());
  }
  std::vector<int64_t> expected;
  for (const auto& row : queue->Rows()) expected.push_back(row.id);
  EXPECT_EQ(all, expected);
}

TEST_F(UploaderTest, AnUnansweredRequestNeverHoldsUpTheFrames) {
  server.Hold(true);
  Append(1);
  AnalyticsUploader& uploader = AddUploader(10);
  ASSERT_TRUE(PumpUntil(world, [&] { return server.requests().size() == 1; }));
  const uint64_t before = world.time().frameCount;
  world.TickFrames(30);
  Append(2);  // events keep being committed meanwhile
  EXPECT_EQ(world.time().frameCount, before + 30);
  EXPECT_TRUE(uploader.uploading());
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(queue->PendingCount(), 3);
  server.Hold(false);
  ASSERT_TRUE(PumpUntil(world, [&] { return queue->PendingCount() == 0; }));
}

}  // namespace
}  // namespace game

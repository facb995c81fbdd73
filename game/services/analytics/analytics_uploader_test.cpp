/*
 * Runs the uploader with a real curl client against a loopback server, so batching, retry and
 * marking are seen from both ends. Each test appends rows, adds the uploader to the world and
 * pumps frames until the server or the queue shows the awaited state. The server's record of row
 * ids tells which rows were sent, how often and in which order.
 */
#include "game/services/analytics/analytics_uploader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

#include "engine/device/curl_http_client.h"
#include "engine/testing/loopback_http_server.h"
#include "engine/testing/pump_until.h"
#include "game/services/analytics/analytics_test_world.h"

namespace game {
namespace {

using namespace std::chrono_literals;

// A loopback HTTP server that answers each POST with the next scripted status (200 once
// the script runs out), or holds it unanswered while `hold` is set. It records the ids of
// the events in each request body.
class CollectorServer {
 public:
  [[nodiscard]] std::string Url() const { return m_server.Url("/events"); }
  // Replaces the script under the server's lock, the one requests() also copies its record under.
  void Script(std::deque<int> statuses) {
    m_server.Locked([&] { m_script = std::move(statuses); });
  }
  // Needs no lock because the flag is atomic; the reply's holdWhile predicate reads its current
  // value each time it is called.
  void Hold(bool hold) { m_hold = hold; }
  [[nodiscard]] std::vector<std::vector<int64_t>> requests() {
    return m_server.Locked([this] { return m_requests; });
  }

 private:
  // Parses without exceptions, so a malformed body is recorded as a request with no ids and still
  // shows up in the request count.
  engine::testing::HttpReply Answer(const engine::testing::HttpRequest& request) {
    std::vector<int64_t> ids;
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (body.is_object() && body.contains("events")) {
      for (const auto& e : body["events"]) ids.push_back(e["id"].get<int64_t>());
    }
    m_requests.push_back(ids);
    engine::testing::HttpReply reply;
    if (!m_script.empty()) {
      reply.status = m_script.front();
      m_script.pop_front();
    }
    reply.holdWhile = [this] { return m_hold.load(); };
    return reply;
  }

  std::atomic<bool> m_hold{false};
  std::deque<int> m_script;
  std::vector<std::vector<int64_t>> m_requests;
  // Declared last because its handler uses the members above: they exist before the server starts
  // and outlive it.
  engine::testing::LoopbackHttpServer m_server{[this](const engine::testing::HttpRequest& r) { return Answer(r); }};
};

using engine::testing::PumpUntil;

struct UploaderTest : ::testing::Test {
  AnalyticsUploader& AddUploader(size_t batchSize) {
    AnalyticsUploader::Settings settings;
    settings.endpoint = server.Url();
    settings.batchSize = batchSize;
    // A short first wait keeps the retry test quick, yet is long enough to observe that nothing is
    // sent during it.
    settings.firstRetrySeconds = 0.25;
    settings.requestTimeoutSeconds = 5;
    return *world.AddSystem(std::make_unique<AnalyticsUploader>(*queue, http, settings));
  }
  void Append(int count) {
    for (int i = 0; i < count; ++i) queue->Append("appmetrica", "e" + std::to_string(i), {{"i", i}}, i);
  }

  CollectorServer server;
  engine::testing::TempDir directory{"defuse_analytics"};
  // Member order matters: the world owns the uploader, which refers to the queue, so the queue is
  // declared first and destroyed after the world. The directory in turn outlives the open
  // database.
  std::unique_ptr<AnalyticsQueue> queue = AnalyticsQueue::Open(directory.string()).queue;
  engine::World world;
  std::shared_ptr<engine::CurlHttpClient> http = std::make_shared<engine::CurlHttpClient>(world);
};

TEST_F(UploaderTest, AFailedBatchIsRetriedAfterABackOffAndMarkedOnceAcknowledged) {
  server.Script({500, 200});
  Append(3);
  AnalyticsUploader& uploader = AddUploader(10);
  // Waiting for uploading() to clear as well makes sure the 500 has reached OnAnswered, not merely
  // left the server.
  ASSERT_TRUE(PumpUntil(world, [&] { return server.requests().size() == 1 && !uploader.uploading(); }));
  EXPECT_EQ(queue->PendingCount(), 3);
  EXPECT_EQ(uploader.failures(), 1);
  // The retry waits out the back-off (a quarter of a second of frames) before going again.
  world.TickFrames(5);
  EXPECT_EQ(server.requests().size(), 1u);
  ASSERT_TRUE(PumpUntil(world, [&] { return queue->PendingCount() == 0; }));
  // One long step gives the uploader the chance to send again; the count below then proves that
  // acknowledged rows are not repeated.
  world.Tick(1.0);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  // Equal ids show that the retry carried the same rows, since the failed attempt marked none of
  // them.
  EXPECT_EQ(requests[0], requests[1]);
  EXPECT_EQ(requests[1].size(), 3u);
  EXPECT_EQ(uploader.failures(), 0);
}

// Five rows with a batch size of 2 go as 2, 2 and 1, and the later row goes alone. Comparing the
// joined ids with all rows of the queue catches a lost, repeated or reordered row.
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
  // The held row is still unmarked, so it counts along with the two new ones.
  EXPECT_EQ(queue->PendingCount(), 3);
  server.Hold(false);
  // Takes two requests: the held one with the first row, then one with the two rows added
  // meanwhile.
  ASSERT_TRUE(PumpUntil(world, [&] { return queue->PendingCount() == 0; }));
}

}  // namespace
}  // namespace game

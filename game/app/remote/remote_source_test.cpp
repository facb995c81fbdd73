// The whole start-up path against real sources: a loopback HTTP server, a local file, and
// no source at all. HTTP fetches take real time, so these tests run frames (which deliver
// the answers) with a short real-time pause between them until the waiter has produced.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/testing/log_capture.h"
#include "game/app/remote/firebase_waiter.h"
#include "game/app/remote/local_remote_config_service.h"
#include "game/app/remote/remote_test_world.h"
#include "game/app/remote/test_loopback_server.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using testing::SampleConfig;

// Every value here is usable: the count 8 is positive, the list has two entries and the multiplier
// 1.2 is at least 1. The list and the object are JSON escaped inside strings.
constexpr const char* kGood = R"({"t_flag": "True", "t_count": "8", "t_rate": "2.5", "t_name": "remote",
  "t_rewards": "[7, 8]", "t_bonus": "{\"duration\": 15, \"multiplier\": 1.2}", "t_mode": "Hard"})";
// Native JSON values are taken as their text; "t_count" and "t_rewards" parse but are unusable.
constexpr const char* kMalformed = R"({"t_flag": true, "t_count": 0, "t_rate": "fast", "t_name": "remote",
  "t_rewards": [], "t_bonus": {"duration": 15, "multiplier": 1.2}, "t_mode": "Hard"})";

// `w` is declared first and so destroyed last: the subscription and the service, which was given
// the world, are gone before the world is.
class RemoteSourceTest : public ::testing::Test {
 protected:
  // The order matters: StartManager runs a frame, so the service must be bound and the
  // configuration listed before it. The waiter's timeout is set before Create builds the wait.
  void Start(const RemoteConfigSettings& settings, float timeout) {
    service = std::make_unique<LocalRemoteConfigService>(*w.world, settings);
    w.BindService(*service);
    w.configs.AddConfig("config/sample", config);
    manager = w.StartManager();
    engine::Object* o = w.world->CreateObject("waiter");
    waiter = o->AddComponent<FirebaseWaiter>();
    waiter->m_timeout = timeout;
    waiting = waiter->Create().Subscribe([this](const engine::Unit&) { produced = true; });
  }
  /// Runs frames until the waiter has produced; the number of frames run, or -1.
  int RunUntilProduced(std::chrono::milliseconds limit = 5000ms) {
    // The limit is real time, not a frame count, because an HTTP answer arrives in real time
    // however fast frames run.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int frames = 0;
    while (!produced) {
      // Callers assert a result above 0, so both this -1 and a waiter that produced before any
      // frame ran (0) fail the test.
      if (std::chrono::steady_clock::now() > deadline) return -1;
      w.world->TickFrames(1);
      ++frames;
      std::this_thread::sleep_for(1ms);
    }
    return frames;
  }

  testing::RemoteTestWorld w;
  std::unique_ptr<LocalRemoteConfigService> service;
  SampleConfig config;
  FirebaseManager* manager = nullptr;
  FirebaseWaiter* waiter = nullptr;
  engine::Subscription waiting;
  bool produced = false;
};

// One endpoint behaviour with the outcome expected of it.
struct HttpCase {
  const char* name;
  const char* path;
  /// Body served at the path; null: the path is absent (404) or slow.
  const char* body;
  bool slow;
  // Also selects the waiter's timeout: 0.3 s when true, 4 s otherwise.
  bool timesOut;
  // The exact sequence of analytics events, so an extra or repeated one fails.
  std::vector<std::string> events;
  // Shows which source won: 8 is the served value, 5 the stored fallback, 3 would be the built-in
  // one.
  int countAfter;
};

class RemoteHttpSourceTest : public RemoteSourceTest, public ::testing::WithParamInterface<HttpCase> {};

TEST_P(RemoteHttpSourceTest, StartUpGoesOnWhateverTheEndpointServes) {
  const HttpCase& c = GetParam();
  testing::LoopbackServer server;
  ASSERT_TRUE(server.ok());
  // A null body leaves the path unregistered, which the server answers with 404.
  if (c.body) server.Serve(c.path, c.body);
  if (c.slow) server.ServeSlow(c.path);
  // The stored fallback from an earlier run.
  w.prefs->SetString(FirebaseManager::kDefaultsKey, R"({"t_count": "5"})");
  // Opened before Start so that lines logged in the manager's first frame are counted too.
  engine::testing::LogCapture log(engine::log::Level::Info);

  RemoteConfigSettings settings;
  settings.url = server.Url(c.path);
  settings.fetchTimeoutSeconds = 5.0F;  // longer than the waiter's: the waiter must not wait for it
  // 4 s leaves a served answer time to arrive and still ends within the 5 s limit of
  // RunUntilProduced; 0.3 s ends well before the fetch bound.
  Start(settings, c.timesOut ? 0.3F : 4.0F);

  const int frames = RunUntilProduced();
  ASSERT_GT(frames, 0) << "the waiter never produced";
  EXPECT_EQ(waiter->m_isTimeOut, c.timesOut);
  EXPECT_EQ(w.analytics.events, c.events);
  EXPECT_EQ(config.count, c.countAfter);
  for (const auto& e : c.events) EXPECT_EQ(log.Count("[event_appmetrica] " + e + " ()"), 1) << e;
  if (c.timesOut) {
    // A start that timed out must still report its issue, and only once.
    EXPECT_EQ(log.Count("[remote_config_issue]: "), 1);
    EXPECT_GT(frames, 5) << "frames kept running while the fetch was outstanding";
  }
  // One start makes one request: a failed fetch is not repeated while the test runs.
  EXPECT_EQ(server.requests(), 1);
  // The service (and its HTTP client) goes before the server, ending a slow request.
  service.reset();
}

// Malformed is answered in time, but its count of 0 is refused, so the fallback 5 stays and the
// event is "received", not "applied". Empty and Absent are answered too, yet still end by timeout:
// an answer without a usable document does not end the wait.
INSTANTIATE_TEST_SUITE_P(
    Endpoints, RemoteHttpSourceTest,
    ::testing::Values(HttpCase{"Good", "/good", kGood, false, false, {"remote_config_applied"}, 8},
                      HttpCase{"Malformed", "/malformed", kMalformed, false, false, {"remote_config_received"}, 5},
                      HttpCase{"Empty", "/empty", "", false, true, {"remote_config_timeout"}, 5},
                      HttpCase{"Absent", "/absent", nullptr, false, true, {"remote_config_timeout"}, 5},
                      HttpCase{"Slow", "/slow", nullptr, true, true, {"remote_config_timeout"}, 5}),
    [](const ::testing::TestParamInfo<HttpCase>& info) { return std::string(info.param.name); });

TEST_F(RemoteSourceTest, MalformedValuesFromTheEndpointAreEachListedInTheReport) {
  testing::LoopbackServer server;
  ASSERT_TRUE(server.ok());
  server.Serve("/config", kMalformed);
  RemoteConfigSettings settings;
  settings.url = server.Url("/config");
  Start(settings, 4.0F);
  ASSERT_GT(RunUntilProduced(), 0);
  std::vector<std::string> names;
  for (const auto& p : manager->LastIssue().affectedParameters) names.push_back(p.parameterName);
  // The comparison is ordered, and the names follow the order in which SampleConfig declares its
  // fields. "fast" fails to parse, while 0 and the empty list fail their validators.
  EXPECT_EQ(names, (std::vector<std::string>{"t_count", "t_rate", "t_rewards"}));
  EXPECT_TRUE(config.flag) << "a native JSON true is the text \"true\"";
  EXPECT_EQ(config.bonus.duration, 15) << "a native JSON object is the text of its document";
  // Only the first line is read, and it must be a complete JSON document on its own.
  std::ifstream reports(w.crashReporter->path());
  std::string line;
  ASSERT_TRUE(std::getline(reports, line));
  const auto report = nlohmann::json::parse(line);
  EXPECT_EQ(report["context"], "remote_config");
  EXPECT_NE(report["message"].get<std::string>().find("[remote_config_issue]: "), std::string::npos);
  // `server` is a local and would be destroyed before the fixture's members, so the service is
  // dropped here first.
  service.reset();
}

TEST_F(RemoteSourceTest, ALocalFileIsASource) {
  const auto file = w.dir / "remote.json";
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // the service starts.
  std::ofstream(file) << kGood;
  RemoteConfigSettings settings;
  settings.file = file.string();
  Start(settings, 4.0F);
  ASSERT_GT(RunUntilProduced(), 0);
  EXPECT_FALSE(waiter->m_isTimeOut);
  EXPECT_EQ(config.mode, SampleConfig::Mode::Hard);
  EXPECT_EQ(w.analytics.events, std::vector<std::string>{"remote_config_applied"});
}

TEST_F(RemoteSourceTest, WithNoSourceTheServiceServesNoValuesAndTheWaiterEndsAtOnce) {
  engine::testing::LogCapture log(engine::log::Level::Warning);
  // Default settings name neither a URL nor a file.
  Start(RemoteConfigSettings{}, 3.0F);
  const int frames = RunUntilProduced();
  ASSERT_GT(frames, 0);
  EXPECT_LE(frames, 3) << "nothing to wait for";
  EXPECT_EQ(manager->DependencyStatus(), IRemoteConfigService::kAvailable);
  EXPECT_TRUE(manager->IsReady());
  EXPECT_FALSE(waiter->m_isTimeOut);
  // Having no values with none refused counts as applied.
  EXPECT_EQ(w.analytics.events, std::vector<std::string>{"remote_config_applied"});
  EXPECT_TRUE(manager->LastIssue().affectedParameters.empty()) << "an untuned key is no refused value";
  EXPECT_EQ(log.Count(""), 0) << "no warning, no error";
  // No fallback was stored in this test, so the built-in count remains.
  EXPECT_EQ(config.count, 3);
}

}  // namespace
}  // namespace game

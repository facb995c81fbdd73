/*
 * Drives the analytics fan-out and reads back what each back-end received. Apart from the kill
 * test, every test starts an AnalyticsWorld, sends events through OmbrixAdsAnalytics and inspects
 * the queue's rows, which carry the back-end's name, the event name and its parameters. The wall
 * clock, the stored preferences and remote-configuration readiness are set by hand, so timestamps,
 * session numbers and dropped events are predictable. The kill test instead wires the services in
 * a child process over a real directory, because it has to reopen the data after that process has
 * died.
 */
#include "game/services/analytics/ombrix_ads_analytics.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "engine/testing/log_capture.h"
#include "game/services/analytics/analytics_test_world.h"
#include "game/services/analytics/facebook_analytics_manager.h"

namespace game {
namespace {

using testing::AnalyticsWorld;
using testing::NamesOf;

const std::vector<std::string> kBackends = {"facebook", "appmetrica", "firebase", "appsflyer"};

// The back-ends that received `name`.
std::set<std::string> ReceiversOf(const AnalyticsQueue& queue, const std::string& name) {
  // A set forgets order and repeats: it answers who received an event, not how many times.
  std::set<std::string> out;
  for (const auto& row : queue.Rows())
    if (row.name == name) out.insert(row.backend);
  return out;
}

TEST(OmbrixAdsAnalyticsTest, MasksRouteEventsToTheirBackEnds) {
  struct Case {
    AnalyticsType mask;
    std::set<std::string> receivers;
  };
  // UA stands for two back-ends at once, and None must reach nobody, hence the empty set.
  const Case cases[] = {
      {AnalyticsType::Facebook, {"facebook"}},
      {AnalyticsType::AppMetrica, {"appmetrica"}},
      {AnalyticsType::Firebase, {"firebase"}},
      {AnalyticsType::Appsflyer, {"appsflyer"}},
      {AnalyticsType::UA, {"firebase", "appsflyer"}},
      {AnalyticsType::Facebook | AnalyticsType::AppMetrica, {"facebook", "appmetrica"}},
      {AnalyticsType::All, {"facebook", "appmetrica", "firebase", "appsflyer"}},
      {AnalyticsType::None, {}},
  };
  AnalyticsWorld w;
  OmbrixAdsAnalytics& analytics = w.Start();
  // Without this the Firebase back-end would drop its events, and the Firebase, UA and All cases
  // would fail.
  analytics.SetRemoteConfigReady();
  ASSERT_EQ(analytics.managers().size(), 4u);
  int n = 0;
  for (const Case& c : cases) {
    // The queue is shared by all the cases, so each needs its own name, routed_0 to routed_7;
    // otherwise receivers of an earlier mask would be counted again.
    const std::string name = "routed_" + std::to_string(n++);
    SCOPED_TRACE(name);
    analytics.CustomEvent(name, {{"k", 1}}, c.mask);
    EXPECT_EQ(ReceiversOf(*w.queue, name), c.receivers);
  }
}

TEST(OmbrixAdsAnalyticsTest, CommonParametersAreAddedAndReplaceTheCallersOwn) {
  AnalyticsWorld w;
  OmbrixAdsAnalytics& analytics = w.Start(1'700'000'123'456);
  analytics.SetLevelNumber(7);
  analytics.SetSubLevelNumber(2);
  analytics.SetCoins(12.6);
  w.world.TickFrames(90);  // a second and a half of play
  analytics.CustomEvent("level_failed", {{"stage_number", "99"}, {"fail_type", "timeout"}});
  const auto rows = w.queue->Rows("appmetrica");
  ASSERT_EQ(rows.size(), 1u);
  const auto& p = rows[0].parameters;
  EXPECT_EQ(p["fail_type"], "timeout");
  // The caller's "99" is replaced by the sub-level plus one: 2 was set, 3 is sent. The level
  // number goes out unshifted, 7 as 7.
  EXPECT_EQ(p["stage_number"], "3");
  EXPECT_EQ(p["level_number"], "7");
  // The balance is sent as a whole number and is not cut off: 12.6 becomes 13, not 12.
  EXPECT_EQ(p["coins"], "13");
  EXPECT_EQ(p["session_id"], "1");
  EXPECT_EQ(p["event_timestamp"], "1700000123456");
  // After 90 frames the play time is a second and a half, yet it must be sent as a JSON integer;
  // only the type is checked here.
  ASSERT_TRUE(p["secs_in_game"].is_number_integer());
  // The caller's parameter keeps its place; the replaced value is written where it stood.
  EXPECT_EQ(p.begin().key(), "stage_number");
}

TEST(OmbrixAdsAnalyticsTest, StaticParametersAreAddedAndADuplicateNameKeepsTheEventsValue) {
  AnalyticsWorld w;
  OmbrixAdsAnalytics& analytics = w.Start();
  analytics.SetLevelNumber(4);
  // One name collides with a common parameter and one is new, so a single event shows both
  // outcomes: level_number stays 4, ab_group is added.
  analytics.GetStaticParamsFunc = [] {
    return std::optional<AnalyticsParameters>(AnalyticsParameters{{"level_number", "bogus"}, {"ab_group", "b"}});
  };
  analytics.CustomEvent("gift_show", {{"index", 1}});
  // A prepared event without common parameters skips the provider too.
  analytics.CustomEvent(AnalyticsEvent("bare", {{"index", 2}}), AnalyticsType::AppMetrica, false);
  const auto rows = w.queue->Rows("appmetrica");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].parameters["level_number"], "4");
  EXPECT_EQ(rows[0].parameters["ab_group"], "b");
  // The whole parameter object is compared, so a single added timestamp or session number would
  // fail this.
  EXPECT_EQ(rows[1].parameters, (AnalyticsParameters{{"index", 2}}));
}

TEST(OmbrixAdsAnalyticsTest, FirebaseDropsEventsUntilRemoteConfigurationIsReady) {
  AnalyticsWorld w;
  OmbrixAdsAnalytics& analytics = w.Start();
  // UA covers both Firebase and AppsFlyer, so one call shows the difference: AppsFlyer takes
  // "early" at once, while Firebase loses it for good and does not receive it after readiness.
  analytics.CustomEvent("early", {{"n", 1}}, AnalyticsType::UA);
  analytics.SetRemoteConfigReady();
  analytics.CustomEvent("late", {{"n", 2}}, AnalyticsType::UA);
  EXPECT_EQ(NamesOf(*w.queue, "firebase"), std::vector<std::string>{"late"});
  EXPECT_EQ(NamesOf(*w.queue, "appsflyer"), (std::vector<std::string>{"early", "late"}));
  // Both text-only back-ends receive every value as text.
  EXPECT_EQ(w.queue->Rows("firebase")[0].parameters["n"], "2");
  // The first AppsFlyer row is "early" with 1, whereas the first Firebase row is already "late"
  // with 2.
  EXPECT_EQ(w.queue->Rows("appsflyer")[0].parameters["n"], "1");
}

TEST(OmbrixAdsAnalyticsTest, ADroppedEventIsNeitherLoggedNorAnsweredAsSent) {
  AnalyticsWorld w;
  OmbrixAdsAnalytics& analytics = w.Start();
  engine::testing::LogCapture log(engine::log::Level::Debug);
  // The mask names only the back-end that is not ready, so no adapter takes the event and the
  // answer is false.
  EXPECT_FALSE(analytics.CustomEvent("early", {}, AnalyticsType::Firebase));
  EXPECT_EQ(log.Count("[event_firebase]"), 0);
  // Remote configuration's own events go to the main back-end as they are.
  EXPECT_TRUE(analytics.SendAppMetricaEvent("remote_config_applied"));
  // The empty parentheses show that no common parameters were added; they would be listed there.
  EXPECT_EQ(log.Count("[event_appmetrica] remote_config_applied ()"), 1);
  EXPECT_EQ(NamesOf(*w.queue, "appmetrica"), std::vector<std::string>{"remote_config_applied"});
}

TEST(OmbrixAdsAnalyticsTest, TheLastFanOutCreatedIsTheInstanceAndTheContainersService) {
  AnalyticsWorld w;
  OmbrixAdsAnalytics& first = w.Start();
  EXPECT_EQ(OmbrixAdsAnalytics::Instance(), &first);
  EXPECT_EQ(w.container.TryResolve<OmbrixAdsAnalytics>(), &first);
  // The first fan-out is still alive at this point; creating the second takes over both the
  // instance and the container binding.
  auto* second = w.world.CreateObject("second")->AddComponent<OmbrixAdsAnalytics>();
  EXPECT_EQ(OmbrixAdsAnalytics::Instance(), second);
  EXPECT_EQ(w.container.TryResolve<OmbrixAdsAnalytics>(), second);
  w.world.Destroy(&second->object());
  w.world.TickFrames(1);
  // Neither lookup falls back to the first fan-out, although it still exists.
  EXPECT_EQ(OmbrixAdsAnalytics::Instance(), nullptr);
  EXPECT_EQ(w.container.TryResolve<OmbrixAdsAnalytics>(), nullptr) << "the container follows the instance";
}

TEST(OmbrixAdsAnalyticsTest, EachRunTakesTheNextSessionNumber) {
  AnalyticsWorld w;
  // The key holds the number for the coming run: this run takes 5 and leaves 6 for the next.
  w.prefs->SetInt(OmbrixAdsAnalytics::kSessionIdKey, 5);
  EXPECT_EQ(w.Start().SessionId(), 5);
  EXPECT_EQ(w.prefs->GetInt(OmbrixAdsAnalytics::kSessionIdKey), 6);
}

TEST(OmbrixAdsAnalyticsTest, SessionEndNeedsAReadablePauseTimeAndALongEnoughPause) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    int64_t nowMs;
    bool sent;
  };
  const int64_t pausedAt = 1'700'000'000'000;
  // The default threshold is one second and counts as long enough: 500 ms sends nothing, exactly
  // 1000 ms sends the event.
  const Case cases[] = {
      {"no pause stored", std::nullopt, pausedAt + 5000, false},
      {"unreadable pause", std::string("soon"), pausedAt + 5000, false},
      {"half a second", std::to_string(pausedAt), pausedAt + 500, false},
      {"exactly the threshold", std::to_string(pausedAt), pausedAt + 1000, true},
      {"a long pause", std::to_string(pausedAt), pausedAt + 60000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps a stored pause time or a queued row from leaking into the
    // next one.
    AnalyticsWorld w;
    OmbrixAdsAnalytics& analytics = w.Start();
    if (c.stored) w.prefs->SetString(OmbrixAdsAnalytics::kSessionPauseTimeKey, *c.stored);
    w.clockMs = c.nowMs;
    EXPECT_EQ(analytics.SendSessionEndEvent(), c.sent);
    const auto rows = w.queue->Rows("appmetrica");
    ASSERT_EQ(rows.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(rows[0].name, "session_end");
      // The event carries the moment of the pause, not of the call: a pause of 60 seconds still
      // reports 1700000000000.
      EXPECT_EQ(rows[0].parameters["end_timestamp"], *c.stored);
      EXPECT_TRUE(rows[0].parameters.contains("session_id"));
    }
  }
}

TEST(OmbrixAdsAnalyticsTest, PauseAndResumeStoreTheTimeAndResumeReportsActivation) {
  AnalyticsWorld w;
  w.Start(1'000);
  w.clockMs = 2'000;
  w.world.SetApplicationPaused(true);
  // The time is stored as decimal text, which is why it is read as a string.
  EXPECT_EQ(w.prefs->GetString(OmbrixAdsAnalytics::kSessionPauseTimeKey), "2000");
  w.clockMs = 3'000;
  w.world.SetApplicationPaused(false);
  EXPECT_EQ(w.prefs->GetString(OmbrixAdsAnalytics::kSessionPauseTimeKey), "3000");
  // The list is compared exactly, so over start, pause and resume a third activation would fail
  // the test.
  EXPECT_EQ(NamesOf(*w.queue, "facebook"), (std::vector<std::string>{FacebookAnalyticsManager::kActivationEvent,
                                                                     FacebookAnalyticsManager::kActivationEvent}));
}

TEST(OmbrixAdsAnalyticsTest, AdsEventsReachTheMainBackEndWithCommonParameters) {
  AnalyticsWorld w;
  OmbrixAdsAnalytics& analytics = w.Start();
  // The call goes through the interface, the only view that ads code needs of the fan-out.
  IAdsAnalytics& ads = analytics;
  ads.SendAdsEvent("rewarded_failed", {{"error", "no fill"}, {"placement", "revive"}});
  const auto rows = w.queue->Rows("appmetrica");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "rewarded_failed");
  EXPECT_EQ(rows[0].parameters["placement"], "revive");
  EXPECT_TRUE(rows[0].parameters.contains("event_timestamp"));
}

TEST(OmbrixAdsAnalyticsTest, EveryAcceptedEventIsExportedAsOneJsonLine) {
  AnalyticsWorld w;
  OmbrixAdsAnalytics& analytics = w.Start();
  analytics.CustomEvent("wheel_show", {{"index", 3}});
  analytics.CustomEvent("wheel_collect", {{"index", 3}, {"value", 150}});
  std::ifstream in(w.queue->ExportPath("appmetrica"));
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "wheel_show");
  EXPECT_EQ(lines[1]["name"], "wheel_collect");
  // The number stays a JSON number in this export; the text "150" would not compare equal.
  EXPECT_EQ(lines[1]["parameters"]["value"], 150);
  // The id ties an exported line to its row in the queue.
  EXPECT_EQ(lines[1]["id"], w.queue->Rows("appmetrica")[1].id);
}

// The child sends one event, reports through the pipe and then sleeps until it is killed, so no
// destructor or late flush can help it. The parent must find the event both in the reopened queue
// and in the export file.
TEST(OmbrixAdsAnalyticsTest, AnEventSurvivesAKillRightAfterTheCall) {
  engine::testing::TempDir directory{"defuse_analytics"};
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    auto prefs = engine::PlayerPrefs::Open(directory.string()).prefs;
    auto queue = AnalyticsQueue::Open(directory.string()).queue;
    // _exit skips destructors and the test framework, so the child never cleans up the directory
    // it shares with the parent or reports results of its own.
    if (!prefs || !queue) _exit(2);
    engine::Container container;
    container.BindSingle<engine::PlayerPrefs>(*prefs);
    container.BindSingle<AnalyticsQueue>(*queue);
    engine::World world;
    world.SetContainer(&container);
    AnalyticsInstaller::CreateServices(world);
    world.TickFrames(1);
    OmbrixAdsAnalytics::Instance()->CustomEvent("key_collect", {{"key_index", 2}});
    const char done = 1;
    // The byte is written only after CustomEvent has returned, so the kill cannot come before the
    // end of the call.
    if (write(fds[1], &done, 1) != 1) _exit(3);
    while (true) pause();
  }
  // With its own write end left open, the parent would wait forever in read if the child exited
  // early; closed, read returns 0 and the test fails.
  close(fds[1]);
  char done = 0;
  ASSERT_EQ(read(fds[0], &done, 1), 1);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(fds[0]);
  // Confirms that the signal ended the child, not one of its early exits.
  ASSERT_TRUE(WIFSIGNALED(status));
  auto queue = AnalyticsQueue::Open(directory.string()).queue;
  ASSERT_TRUE(queue);
  EXPECT_EQ(NamesOf(*queue, "appmetrica"), std::vector<std::string>{"key_collect"});
  std::ifstream in(queue->ExportPath("appmetrica"));
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(nlohmann::json::parse(line)["name"], "key_collect");
}

}  // namespace
}  // namespace game

/*
 * Plays the milestone controller through separate game runs that share one in-memory preferences
 * store. GameRun builds a world with its own event queue, marks remote configuration ready and
 * ticks a frame, which makes the controller ask for its record. DeferredStorage holds that request
 * until Release, so a test can act while the record is still loading. Milestones are then read
 * from the AppsFlyer rows, and saved state from the preferences.
 */
#include "game/services/analytics/ua_events_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/reactive/subject.h"
#include "game/app/profile/player_prefs_storage.h"
#include "game/app/profile/utc_clock.h"
#include "game/services/analytics/analytics_test_world.h"

namespace game {
namespace {

using testing::AnalyticsWorld;
using testing::NamesOf;

constexpr int64_t kDay = UtcClock::kTicksPerSecond * 60 * 60 * 24;

// Time stands still unless a test sets it; the default is 1,700,000,000 seconds after the Unix
// epoch.
struct FixedClock : UtcClock {
  int64_t now = UtcClock::kUnixEpochTicks + 1'700'000'000LL * UtcClock::kTicksPerSecond;
  [[nodiscard]] int64_t NowTicks() const override { return now; }
};

// Storage over the stored preferences whose queries and loads answer only when the test
// releases them, the way a storage with asynchronous reads does.
class DeferredStorage : public IStorage {
 public:
  explicit DeferredStorage(engine::PlayerPrefs& prefs) : m_inner(prefs) {}
  engine::IObservable<bool> HasProperty(const std::string& key) override {
    return Defer([this, key] { return Answer(m_inner.HasProperty(key)); });
  }
  engine::IObservable<bool> Load(IPersistence& object, const std::string& key) override {
    return Defer([this, &object, key] { return Answer(m_inner.Load(object, key)); });
  }
  bool Save(const IPersistence& object, const std::string& key) override {
    // Counts only calls to Save; text written directly does not show up here.
    ++saves;
    return m_inner.Save(object, key);
  }
  std::optional<std::string> ReadText(const std::string& key) override { return m_inner.ReadText(key); }
  bool WriteText(const std::string& key, const std::string& text) override { return m_inner.WriteText(key, text); }
  bool WriteTogether(const std::function<void()>& writes) override { return m_inner.WriteTogether(writes); }

  /// Answers every waiting query and load (and those they start in turn).
  void Release() {
    // Answering the existence query makes the controller subscribe to a load, which adds a new
    // entry. The list is therefore moved out before it is walked, and the loop goes round again
    // for what was added.
    while (!m_waiting.empty()) {
      auto waiting = std::move(m_waiting);
      m_waiting.clear();
      for (auto& answer : waiting) answer();
    }
  }
  int saves = 0;

 private:
  // Relies on the inner storage answering within Subscribe; without an answer the result is false.
  static bool Answer(const engine::IObservable<bool>& source) {
    bool value = false;
    engine::Subscription s = source.Subscribe([&](const bool& v) { value = v; });
    return value;
  }
  engine::IObservable<bool> Defer(const std::function<bool()>& compute) {
    // Nothing is computed at subscription. The inner storage is asked at Release, so the answer
    // reflects the preferences at that moment.
    return engine::IObservable<bool>([this, compute](const engine::Observer<bool>& down) {
      auto alive = std::make_shared<bool>(true);
      m_waiting.push_back([compute, down, alive] {
        if (!*alive) return;
        down.Next(compute());
        down.Completed();
      });
      // Unsubscribing only lowers the shared flag, and a waiting answer then does nothing. The
      // function does not touch the storage, which matters in GameRun: there the storage is
      // destroyed before the world that holds the subscriptions.
      return engine::Subscription([alive] { *alive = false; });
    });
  }

  PlayerPrefsStorage m_inner;
  std::vector<std::function<void()>> m_waiting;
};

// One run of the game over shared stored preferences.
struct GameRun {
  explicit GameRun(engine::PlayerPrefs& prefs, int64_t now = FixedClock{}.now) : storage(prefs) {
    clock.now = now;
    w.container.BindSingle<IStorage>(storage);
    w.Start();
    controller = w.world.FindObjectOfType<UAEventsController>();
    // The clock has to be in place before the frame below, since a new record takes its first
    // launch time from it.
    controller->SetClock(clock);
    w.analytics->SetRemoteConfigReady();
    w.world.TickFrames(1);
  }
  std::vector<std::string> Milestones() const { return NamesOf(*w.queue, "appsflyer"); }

  AnalyticsWorld w;
  FixedClock clock;
  DeferredStorage storage;
  UAEventsController* controller = nullptr;
};

struct UAEventsControllerTest : ::testing::Test {
  // Fresh for each test but shared by the runs within it, so it carries the record from one run to
  // the next.
  std::unique_ptr<engine::PlayerPrefs> prefs = engine::PlayerPrefs::OpenInMemory().prefs;
};

TEST_F(UAEventsControllerTest, NothingIsCountedOrSavedBeforeTheStoredRecordHasLoaded) {
  AnalyticsData stored;
  // Three days back lies outside the one-to-two-day window, so no day_1_session can mix in.
  stored.m_firstLaunch = FixedClock{}.now - 3 * kDay;
  stored.m_sessionsCount = 2;
  stored.m_loggedSession = 1;
  stored.m_loggedSet = 3;
  // Written past the run's own storage, so its save counter still starts at 0.
  ASSERT_TRUE(PlayerPrefsStorage(*prefs).WriteText(UAEventsController::SavePath, DumpStored(stored.ToJson())));

  GameRun run(*prefs);
  run.controller->LevelCompleted(3);  // arrives while the record is still loading
  run.w.world.TickFrames(10);
  EXPECT_FALSE(run.controller->loaded());
  // A save at this point would replace the stored record with a fresh one.
  EXPECT_EQ(run.storage.saves, 0);
  EXPECT_TRUE(run.Milestones().empty());

  run.storage.Release();
  ASSERT_TRUE(run.controller->loaded());
  EXPECT_EQ(run.controller->Data().m_sessionsCount, 3);
  EXPECT_EQ(run.controller->Data().m_firstLaunch, stored.m_firstLaunch);
  // The third session's milestone, and neither the first-run one nor the levels already sent.
  EXPECT_EQ(run.Milestones(), std::vector<std::string>{"sessions_start_3"});
  // The text is read back from the preferences, which proves that the new counters were saved and
  // not just held in memory.
  AnalyticsData saved;
  std::string error;
  ASSERT_TRUE(
      AnalyticsData::FromJson(StoredJson::parse(*PlayerPrefsStorage(*prefs).ReadText("AnalyticsData")), saved, error));
  EXPECT_EQ(saved.m_sessionsCount, 3);
  EXPECT_EQ(saved.m_loggedSession, 3);
  EXPECT_EQ(saved.m_firstLaunch, stored.m_firstLaunch);
}

TEST_F(UAEventsControllerTest, SessionMilestonesGoOutOnceOnTheirRunsAndOnlyToTheAcquisitionBackEnds) {
  // Five runs; the second and fourth pass no threshold and must stay silent.
  const std::vector<std::vector<std::string>> expected = {
      {"sessions_start_1"}, {}, {"sessions_start_3"}, {}, {"sessions_start_5"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i + 1));
    // Each run ends with its loop pass, so only the preferences link it to the next. All use the
    // same time, so no day milestone appears.
    GameRun run(*prefs);
    run.storage.Release();
    EXPECT_EQ(run.Milestones(), expected[i]);
    EXPECT_EQ(NamesOf(*run.w.queue, "firebase"), expected[i]);
    EXPECT_TRUE(NamesOf(*run.w.queue, "appmetrica").empty());
    if (!expected[i].empty()) {
      EXPECT_TRUE(run.w.queue->Rows("appsflyer")[0].parameters.empty());
    }
  }
}

TEST_F(UAEventsControllerTest, ThresholdsPassedTogetherAreEachSentInOrderAndPersisted) {
  {
    GameRun run(*prefs);
    run.storage.Release();
    // Nine ads stay one below the first threshold of 10, so no ad milestone shows up in the list
    // below.
    for (int i = 0; i < 9; ++i) run.controller->WatchedAd();
    run.controller->LevelCompleted(8);
    const std::vector<std::string> levels = {"sessions_start_1", "level_1_finished", "level_3_finished",
                                             "level_7_finished"};
    EXPECT_EQ(run.Milestones(), levels);
    for (int i = 0; i < 22; ++i) run.controller->WatchedAd();  // 9 -> 31 between checks
  }
  AnalyticsData saved;
  std::string error;
  ASSERT_TRUE(
      AnalyticsData::FromJson(StoredJson::parse(*PlayerPrefsStorage(*prefs).ReadText("AnalyticsData")), saved, error));
  EXPECT_EQ(saved.m_watchedAdsCount, 31);
  // The mark is the last threshold passed, 30, while the count itself is 31.
  EXPECT_EQ(saved.m_loggedWatchedAds, 30);

  GameRun next(*prefs);
  next.storage.Release();
  next.controller->LevelCompleted(8);
  next.controller->WatchedAd();
  // Nothing is due: this is session 2, level 8 passes no threshold above 7, and the 32nd ad is
  // short of 50.
  EXPECT_TRUE(next.Milestones().empty());
}

TEST_F(UAEventsControllerTest, TheWatchedAdsJumpSendsBothMilestonesInOrder) {
  GameRun run(*prefs);
  run.storage.Release();
  for (int i = 0; i < 9; ++i) run.controller->WatchedAd();
  // A jump straight to 31 (as after a restore): both thresholds, in order.
  for (int i = 0; i < 22; ++i) run.controller->WatchedAd();
  const auto names = run.Milestones();
  ASSERT_GE(names.size(), 3u);
  // Only the last two names are compared, because sessions_start_1 comes before them.
  EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
            (std::vector<std::string>{"ad_performed_inter_10", "ad_performed_inter_30"}));
}

TEST_F(UAEventsControllerTest, ADayLaterTheReturnIsReportedOnce) {
  const int64_t first = FixedClock{}.now;
  { GameRun(*prefs, first).storage.Release(); }
  {
    // One tick past a full day is just inside the window. As the second run it passes no session
    // threshold, so the return stands alone.
    GameRun second(*prefs, first + kDay + 1);
    second.storage.Release();
    EXPECT_EQ(second.Milestones(), std::vector<std::string>{"day_1_session"});
  }
  // Still inside the window, but the stored flag blocks a repeat; only the third session is
  // reported.
  GameRun third(*prefs, first + kDay + 2);
  third.storage.Release();
  EXPECT_EQ(third.Milestones(), std::vector<std::string>{"sessions_start_3"});
}

TEST_F(UAEventsControllerTest, NothingLoadsUntilRemoteConfigurationIsReady) {
  // Wired by hand because GameRun turns readiness on in its constructor.
  DeferredStorage storage(*prefs);
  AnalyticsWorld w;
  w.container.BindSingle<IStorage>(storage);
  w.Start();
  w.world.TickFrames(10);
  // Finds nothing to answer if the controller has not yet asked for its record, and must not lead
  // to a loaded state.
  storage.Release();
  auto* controller = w.world.FindObjectOfType<UAEventsController>();
  EXPECT_FALSE(controller->loaded());
  w.analytics->SetRemoteConfigReady();
  w.world.TickFrames(1);
  storage.Release();
  EXPECT_TRUE(controller->loaded());
}

TEST_F(UAEventsControllerTest, EveryUnreadableRecordIsKeptOnce) {
  // Two runs find two different unreadable records, a third finds the first one again.
  const char* const records[] = {"{first", "[second]", "{first"};
  for (const char* record : records) {
    SCOPED_TRACE(record);
    // Replaces the readable record that the previous run saved, so every run meets unreadable
    // text.
    ASSERT_TRUE(prefs->SetString(UAEventsController::SavePath, record));
    GameRun run(*prefs);
    run.storage.Release();
    ASSERT_TRUE(run.controller->loaded());
  }
  EXPECT_EQ(prefs->GetString(UAEventsController::kUnreadableCopyKey), "{first");
  EXPECT_EQ(prefs->GetString(std::string(UAEventsController::kUnreadableCopyKey) + ".1"), "[second]");
  // The third record equals the first, whose copy already exists, so no further key is written.
  EXPECT_FALSE(prefs->HasKey(std::string(UAEventsController::kUnreadableCopyKey) + ".2"));
}

}  // namespace
}  // namespace game

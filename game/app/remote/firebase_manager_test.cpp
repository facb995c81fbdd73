/*
 * Plays whole start-ups by hand against a scripted back-end and checks what reaches the
 * configuration object, the issue list, the stored defaults, the log and the analytics. A test
 * first sets the back-end's values or status and any stored defaults, then starts the manager, and
 * last calls UpdateConfigs where the waiter would. Preferences live in the shared test world, so a
 * second StartManager within one test acts as the next run of the game. The sample object's
 * built-in values (count 3, mode Easy) differ from the served ones, which shows where an applied
 * value came from.
 */
#include "game/app/remote/firebase_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/testing/log_capture.h"
#include "game/app/remote/fake_remote_config_service.h"
#include "game/app/remote/remote_test_world.h"

namespace game {
namespace {

using testing::SampleConfig;

using FakeService = testing::FakeRemoteConfigService;

// Every text here is accepted by the sample object's fields, so a test that needs a refusal
// overwrites single entries.
std::map<std::string, std::string> GoodValues() {
  return {{"t_flag", "True"},       {"t_count", "8"},        {"t_rate", "2.5"},
          {"t_name", "\"remote\""}, {"t_rewards", "[7, 8]"}, {"t_bonus", R"({"duration": 15, "multiplier": 1.2})"},
          {"t_mode", "Hard"},       {"group_id", "B"}};
}

class FirebaseManagerTest : public ::testing::Test {
 protected:
  // Both registrations must come before StartManager and UpdateConfigs, so that the manager has a
  // back-end to ask and a pass has an object to map.
  void SetUp() override {
    w.BindService(service);
    w.configs.AddConfig("config/sample", config);
  }
  // A report file that does not exist fails the first getline, so the count is 0 and a test can
  // expect "nothing reported" without creating the file.
  std::size_t CrashReportLines() const {
    std::ifstream in(w.crashReporter->path());
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }

  testing::RemoteTestWorld w;
  FakeService service;
  SampleConfig config;
};

TEST_F(FirebaseManagerTest, GoodValuesAreAppliedRecordedAndAnnounced) {
  service.values = GoodValues();
  engine::testing::LogCapture log(engine::log::Level::Info);
  FirebaseManager* m = w.StartManager();
  ASSERT_TRUE(m->IsReady());
  ASSERT_TRUE(m->IsFetched());
  EXPECT_EQ(m->GroupID(), "B");

  m->UpdateConfigs(false);

  EXPECT_TRUE(config.flag);
  EXPECT_EQ(config.count, 8);
  EXPECT_EQ(config.name, "remote") << "surrounding quotes are removed";
  EXPECT_EQ(config.rewards, (std::vector<int>{7, 8}));
  EXPECT_EQ(config.mode, SampleConfig::Mode::Hard);
  EXPECT_EQ(w.analytics.events, std::vector<std::string>{"remote_config_applied"});
  EXPECT_EQ(log.Count("[event_appmetrica] remote_config_applied ()"), 1);
  EXPECT_EQ(m->GetDefaultConfig("t_name"), "\"remote\"") << "the received text is what is recorded";
  const auto stored = nlohmann::json::parse(w.prefs->GetString(FirebaseManager::kDefaultsKey));
  // Eight texts were served but seven are stored: "group_id" is read through GroupID and belongs
  // to no field of the sample object.
  EXPECT_EQ(stored.size(), 7U);
  EXPECT_EQ(CrashReportLines(), 0U);
}

TEST_F(FirebaseManagerTest, RefusedValuesFallBackToTheLastAppliedOnesAndAreReported) {
  // A previous run applied these.
  w.prefs->SetString(FirebaseManager::kDefaultsKey,
                     R"({"t_count": "5", "t_rewards": "[1,2,3]", "t_bonus": "{\"duration\":9,\"multiplier\":2.0}"})");
  // Four of the seven field texts are then spoiled, each in a different way, while the other three
  // stay good, so one pass has to handle both kinds.
  service.values = GoodValues();
  service.values["t_count"] = "0";     // parses, means nothing
  service.values["t_rewards"] = "[]";  // parses, empty
  service.values["t_bonus"] = "";      // blank
  service.values["t_mode"] = "hard";   // wrong case, no fallback recorded
  engine::testing::LogCapture log(engine::log::Level::Info);
  FirebaseManager* m = w.StartManager();
  m->UpdateConfigs(false);

  EXPECT_EQ(config.count, 5);
  EXPECT_EQ(config.rewards, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(config.bonus.duration, 9);
  EXPECT_EQ(config.mode, SampleConfig::Mode::Easy) << "no fallback: the built-in value stays";
  EXPECT_TRUE(config.flag) << "good values in the same pass still apply";

  const auto& affected = m->LastIssue().affectedParameters;
  // Entries follow the object's key order and skip accepted keys, hence t_count at 0, t_rewards at
  // 1, t_bonus at 2 and t_mode at 3.
  ASSERT_EQ(affected.size(), 4U);
  EXPECT_EQ(affected[0].parameterName, "t_count");
  EXPECT_EQ(affected[0].receivedValue, "0");
  EXPECT_EQ(affected[0].appliedValue, "5");
  EXPECT_EQ(affected[0].reason, "the count must be positive");
  EXPECT_EQ(affected[2].parameterName, "t_bonus");
  EXPECT_EQ(affected[2].receivedValue, "") << "a blank text is listed with an empty received value";
  EXPECT_EQ(affected[3].appliedValue, "Easy");
  EXPECT_EQ(m->GetDefaultConfig("t_mode"), "Easy") << "the applied value becomes the next fallback";

  // A pass with refusals sends this event in place of "remote_config_applied", not in addition to
  // it.
  EXPECT_EQ(w.analytics.events, std::vector<std::string>{"remote_config_received"});
  EXPECT_EQ(log.Count("[event_appmetrica] remote_config_received ()"), 1);
  EXPECT_EQ(log.Count("[remote_config_issue]: {\"affectedParameters\":"), 1);
  // The four refusals share one crash report line, as the report is written per pass and not per
  // parameter.
  EXPECT_EQ(CrashReportLines(), 1U);
}

TEST_F(FirebaseManagerTest, ATimedOutStartStillAppliesTheStoredValuesAndOnlyLogsTheIssue) {
  // First run: everything applies and is stored.
  service.values = GoodValues();
  w.StartManager()->UpdateConfigs(false);
  // Second run: the fetch never delivered, so nothing is active.
  SampleConfig fresh;
  // The new object takes over the same path with its built-in values, so a count of 8 below can
  // only come from the stored defaults.
  w.configs.RemoveConfig("config/sample");
  w.configs.AddConfig("config/sample", fresh);
  FakeService silent;
  // A failed fetch still leaves the back-end ready, and readiness is what mapping depends on;
  // IsFetched alone stays false.
  silent.fetchOk = false;
  w.container.Unbind<IRemoteConfigService>();
  w.BindService(silent);
  w.analytics.events.clear();
  engine::testing::LogCapture log(engine::log::Level::Error);
  FirebaseManager* m = w.StartManager();
  EXPECT_FALSE(m->IsFetched());
  m->UpdateConfigs(true);

  EXPECT_EQ(fresh.count, 8);
  EXPECT_EQ(fresh.name, "remote");
  EXPECT_EQ(fresh.mode, SampleConfig::Mode::Hard);
  EXPECT_TRUE(w.analytics.events.empty()) << "nothing is sent on a time-out";
  EXPECT_EQ(log.Count("[remote_config_issue]: "), 1);
  // All seven keys are listed although the right values were applied, because none of them had a
  // remote text in this run.
  EXPECT_EQ(m->LastIssue().affectedParameters.size(), 7U);
}

TEST_F(FirebaseManagerTest, UnreadableStoredDefaultsCountAsNoneAndAreLogged) {
  // The three texts fail at different depths: broken JSON, valid JSON that is not an object, and
  // an object whose value is a number where a text is expected.
  for (const char* text : {"{not json", "[1,2]", R"({"t_count": 5})"}) {
    SCOPED_TRACE(text);
    w.prefs->SetString(FirebaseManager::kDefaultsKey, text);
    engine::testing::LogCapture log(engine::log::Level::Error);
    // "zero" does not parse as a count, which forces the search for a fallback; a good text would
    // hide whether the defaults were dropped.
    service.values = {{"t_count", "zero"}};
    FirebaseManager* m = w.StartManager();
    EXPECT_EQ(log.Count("\"firebase_default_config\" is unreadable"), 1);
    m->UpdateConfigs(false);
    EXPECT_EQ(config.count, 3) << "no fallback: the built-in value";
    EXPECT_EQ(m->GetDefaultConfig("t_count"), "3");
    m->object().SetActive(false);
  }
  // Each unreadable text was kept aside once before a save replaced it.
  EXPECT_EQ(w.prefs->GetString("firebase_default_config.unreadable"), "{not json");
  // Later texts get a numbered key, so an earlier kept text is not overwritten.
  EXPECT_EQ(w.prefs->GetString("firebase_default_config.unreadable.1"), "[1,2]");
  EXPECT_EQ(w.prefs->GetString("firebase_default_config.unreadable.2"), R"({"t_count": 5})");
}

TEST_F(FirebaseManagerTest, UnavailableDependenciesLeaveEveryBuiltInValue) {
  // Any status other than kAvailable (0) will do; the good values served beside it prove that they
  // are not used.
  service.status = 2;
  service.values = GoodValues();
  engine::testing::LogCapture log(engine::log::Level::Warning);
  FirebaseManager* m = w.StartManager();
  EXPECT_EQ(log.Count("Could not resolve all Firebase dependencies: 2"), 1);
  EXPECT_FALSE(m->IsReady());
  EXPECT_EQ(service.fetches, 0);
  // The back-end does hold "B" for the group, but it is not asked before it is ready.
  EXPECT_EQ(m->GroupID(), "");
  m->UpdateConfigs(true);
  EXPECT_EQ(config.count, 3);
  EXPECT_FALSE(config.flag);
}

TEST_F(FirebaseManagerTest, WithFetchingOffNothingIsFetchedOrMapped) {
  service.values = GoodValues();
  FirebaseManager* m = w.StartManager(/*needFetch=*/false);
  m->UpdateConfigs(false);
  EXPECT_EQ(service.fetches, 0);
  EXPECT_EQ(config.count, 3);
  EXPECT_TRUE(w.analytics.events.empty());
  // The missing key shows that the pass ended before saving, since even a pass of refused values
  // stores what it applied.
  EXPECT_FALSE(w.prefs->HasKey(FirebaseManager::kDefaultsKey));
}

}  // namespace
}  // namespace game

// The services around play, met through a real start: remote configuration, analytics and
// attribution. With no remote source the start does not wait and logs no error, analytics
// becomes ready and the first-session milestone reaches its back-ends; a local remote file
// tunes the ads pacing, with unusable values refused, the same way however the frames are
// ticked; events carry the player's balance, and the level's texts the device's language.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/device/fake_device.h"
#include "engine/di/container.h"
#include "engine/testing/log_capture.h"
#include "game/app/remote/firebase_manager.h"
#include "game/app/ui/localization_table.h"
#include "game/services/ads/apps_flyer_man.h"
#include "game/services/ads/ombrix_ads_config.h"
#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;
namespace fs = std::filesystem;

class ServicesScenario : public scenarios::BombPlayer {
 protected:
  /// Starts the game over `content`; `before` binds what the test provides first.
  std::unique_ptr<engine::Application> LaunchWith(const std::string& content,
                                                  const std::function<void(engine::Application&)>& before = {}) {
    engine::ApplicationOptions o;
    o.headless = true;
    o.automation = true;
    o.contentDirectory = content;
    o.dataDirectory = data.string();
    o.scene = game::kLoadingScene;
    o.seed = 7;
    o.seedGiven = true;
    auto launched = std::make_unique<engine::Application>(o);
    if (before) launched->onStart.Add(before);
    launched->onStart.Add([](engine::Application& a) { game::InstallGame(a); });
    EXPECT_TRUE(launched->Init());
    return launched;
  }

  /// The events one back-end received, from its export in the data directory.
  std::vector<Json> Exported(const std::string& backend) const {
    std::vector<Json> events;
    std::ifstream in(data / "analytics" / (backend + ".jsonl"));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) events.push_back(Json::parse(line));
    }
    return events;
  }
  static int CountNamed(const std::vector<Json>& events, const std::string& name) {
    int n = 0;
    for (const Json& e : events) n += e["name"] == name ? 1 : 0;
    return n;
  }
};

TEST_F(ServicesScenario, WithNoRemoteSourceTheStartGoesOnAtOnceAndAnalyticsBecomesReady) {
  engine::testing::LogCapture errors;
  app = GameSession::Launch(7);
  // The splash (2.5 s) and the loading bar's fill and hold, and nothing to wait for.
  Send({{"cmd", "tick"}, {"seconds", 4.0}});
  const Json state = State();
  EXPECT_FALSE(state["loading"]["IsLoading"].get<bool>()) << state.dump();
  EXPECT_TRUE(state.contains("level")) << "a playable bomb";
  EXPECT_EQ(errors.Count("remote_config_issue"), 0);
  EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();

  auto* remote = app->container().TryResolve<game::FirebaseManager>();
  ASSERT_NE(remote, nullptr);
  EXPECT_TRUE(remote->IsReady());
  EXPECT_EQ(CountNamed(Exported("appmetrica"), "remote_config_applied"), 1);
  EXPECT_EQ(CountNamed(Exported("firebase"), "sessions_start_1"), 1);
  EXPECT_EQ(CountNamed(Exported("appsflyer"), "sessions_start_1"), 1);
  EXPECT_EQ(Send({{"cmd", "prefs"}, {"key", "AnalyticsData"}})["type"], "string");

  engine::Object* ads = app->world().Find("Ads");
  ASSERT_NE(ads, nullptr);
  auto* attribution = ads->GetComponent<game::AppsFlyerMan>();
  ASSERT_NE(attribution, nullptr);
  EXPECT_TRUE(attribution->IsStarted());
}

TEST_F(ServicesScenario, EventsCarryTheBalanceOfTheMomentTheyAreSent) {
  Launch();
  PlayLevel();
  const double coins = Coins();
  ASSERT_GT(coins, 0.0);
  Send({{"cmd", "tick"}, {"seconds", 1.0}});
  const std::vector<Json> events = Exported("appmetrica");
  int withBalance = 0;
  for (const Json& e : events) {
    if (e["parameters"].contains("coins") && e["parameters"]["coins"] == fmt::format("{0:.0f}", coins)) ++withBalance;
  }
  EXPECT_GT(withBalance, 0) << "an event after the level was won reports the new balance";
}

TEST_F(ServicesScenario, TheLevelTextsTakeTheDevicesLanguage) {
  for (const auto& [device, shown] : {std::pair{"de", "de"}, std::pair{"german", "en"}}) {
    app = LaunchWith(DEFUSE_CONTENT_DIR, [device = std::string(device)](engine::Application& a) {
      auto fake = std::make_shared<engine::FakeDevice>();
      fake->language = device;
      a.container().BindSingle<engine::Device>(fake);
    });
    Send({{"cmd", "tick"}, {"seconds", 4.0}});
    ASSERT_TRUE(State().contains("level"));
    EXPECT_EQ(app->container().Resolve<game::LocalizationTable>().Language(), shown) << device;
    app.reset();
  }
}

/// A copy of the shipped content whose remote configuration reads `file`.
class RemoteFileScenario : public ServicesScenario, public ::testing::WithParamInterface<int> {
 protected:
  fs::path content = temp / "content";
  fs::path remote = temp / "remote.json";

  void SetUp() override {
    const fs::path shipped = DEFUSE_CONTENT_DIR;
    fs::create_directories(content / "config");
    for (const auto& entry : fs::directory_iterator(shipped)) {
      if (entry.path().filename() != "config")
        fs::create_directory_symlink(entry.path(), content / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(shipped / "config")) {
      if (entry.path().filename() != "remote_config.json")
        fs::create_symlink(entry.path(), content / "config" / entry.path().filename());
    }
    std::ofstream(content / "config" / "remote_config.json")
        << Json{{"$asset", "RemoteConfigSettings"}, {"url", ""}, {"file", remote.string()}}.dump();
    // A usable interval and count; a negative first delay and a session 0 are refused.
    std::ofstream(remote) << R"({"ads_inter_interval": "45", "ads_inter_after_sublevel": 3,
                                 "ads_inter_first": "-5", "ads_inter_start_show_after": "0"})";
  }

  std::unique_ptr<engine::Application> LaunchOnCopy() { return LaunchWith(content.string()); }
};

TEST_P(RemoteFileScenario, TheFileTunesTheAdsPacingWhateverTheTicks) {
  app = LaunchOnCopy();
  const int ticks = GetParam();
  for (int i = 0; i < ticks; ++i) Send({{"cmd", "tick"}, {"frames", 480 / ticks}});
  ASSERT_FALSE(State()["loading"]["IsLoading"].get<bool>());

  const auto& pacing = app->container().Resolve<game::OmbrixAdsConfig>();
  EXPECT_EQ(pacing.interstitialTimeout, 45.0F);
  EXPECT_EQ(pacing.showInterAfterSubLevel, 3);
  EXPECT_EQ(pacing.startInterstitialTimeout, 20.0F) << "a negative delay is refused";
  EXPECT_EQ(pacing.showInterOnStartAfterSession, 4) << "there is no session 0";

  const auto* remoteConfig = app->container().TryResolve<game::FirebaseManager>();
  ASSERT_NE(remoteConfig, nullptr);
  std::vector<std::string> refused;
  for (const auto& p : remoteConfig->LastIssue().affectedParameters) refused.push_back(p.parameterName);
  EXPECT_EQ(refused, (std::vector<std::string>{"ads_inter_first", "ads_inter_start_show_after"}));
  EXPECT_EQ(CountNamed(Exported("appmetrica"), "remote_config_received"), 1);
}

// One tick of 8 s, or the same frames one at a time.
INSTANTIATE_TEST_SUITE_P(Ticks, RemoteFileScenario, ::testing::Values(1, 480));

}  // namespace

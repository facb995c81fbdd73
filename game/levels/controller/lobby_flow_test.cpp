// The lobby between levels and the result screen's buttons, played on a level world with a
// recording result screen and map: which lobby path a level takes, a defeat's replay and
// menu, the workshop, the interstitial gate and the start-of-session interstitial.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/log_capture.h"
#include "game/app/modules/module_instance.h"
#include "game/app/modules/modules_controller.h"
#include "game/app/profile/progress_counters.h"
#include "game/levels/controller/level_test_fixtures.h"
#include "game/services/ads/ads_test_support.h"
#include "game/services/ads/ombrix_ads_config.h"

namespace game {
namespace {

using testing::LobbyTest;

/// The start-of-session interstitial, tried when the first lobby opens the map.
class AppLaunchTest : public LobbyTest {
 protected:
  // The ads objects and the config binding are in place before a test calls Start, because the
  // interstitial is attempted during the first lobby pass.
  void SetUp() override {
    LobbyTest::SetUp();
    OmbrixAdsManagerProxy::Reset();
    adsConfig->showInterOnAppStart = true;
    // Opens IsCanShowInterstitial at its first check, so these tests depend neither on the stored
    // rate-us flag nor on its level. The session threshold of 1 below lets the first session
    // through.
    adsConfig->showInterBeforeRateUs = true;
    adsConfig->showInterOnStartAfterSession = 1;
    adsConfig->startInterstitialTimeout = 0.0F;
    w.container.BindSingle<OmbrixAdsConfig>(adsConfig);
    engine::Object* ads = w.harness.world().CreateObject("Ads");
    w.harness.world().DontDestroyOnLoad(ads);
    ads->AddComponent<AdManager>()->Initialize(sdk, &adsAnalytics, adsConfig.get());
    ads->AddComponent<OmbrixAdsManager>();
    w.harness.Tick(1);
  }
  // The proxy keeps static state, so it is reset on both sides of a test to keep one from
  // affecting the next.
  void TearDown() override { OmbrixAdsManagerProxy::Reset(); }

  testing::ScriptedAdsSdk sdk;
  testing::RecordingAdsAnalytics adsAnalytics;
  // Shared because the container binds it while the ad manager receives the raw pointer; both see
  // the same settings.
  std::shared_ptr<OmbrixAdsConfig> adsConfig = std::make_shared<OmbrixAdsConfig>();
};

TEST_F(LobbyTest, EarlyLevelsStartAtOnceAndLaterOnesOpenTheMapFirst) {
  struct Case {
    int progress;
    bool mapOpens;
  };
  // The cases sit on both sides of the workshop threshold of 3: progress 2 is the last to start at
  // once and 3 is the first to open the map.
  for (const Case& k : {Case{0, false}, Case{2, false}, Case{3, true}, Case{4, true}}) {
    SCOPED_TRACE(k.progress);
    Start(k.progress);
    EXPECT_EQ(c().currentLevel(), k.progress);
    EXPECT_EQ(w.map().shown, k.mapOpens);
    EXPECT_EQ(levelRunning(), !k.mapOpens);
    EXPECT_EQ(c().IsCanGoToWorkShop(), k.progress >= 3);
    if (k.mapOpens) {
      // The bomb is built behind the map; its play button starts it.
      w.map().Play();
      EXPECT_FALSE(w.map().shown);
      EXPECT_TRUE(levelRunning());
    }
    // Without the to-workshop flag a later level starts at once too.
    c().SetLobbyState(false, false);
    EXPECT_TRUE(levelRunning());
    EXPECT_EQ(w.prefs->GetInt("FirstLaunch", 0), 1);
  }
}

// Three lobby passes run here, one from Start and two explicit; a setup that appended to the
// catalogue without clearing it would report more than 4 bombs.
TEST_F(LobbyTest, RebuildingTheLobbyKeepsEachCatalogueBombOnce) {
  Start(0);
  c().SetLobbyState(true, false);
  c().SetLobbyState(true, false);
  EXPECT_EQ(c().allBombsInfo().size(), 4U);
}

TEST_F(LobbyTest, ADefeatCreditsNothingAndReplaysTheSamePackageOrGoesToTheMenu) {
  // Progress 3 is the lowest that opens the map, which the menu half of this test needs; Play then
  // starts the level so that it can be lost.
  Start(3);
  w.map().Play();
  // Taken before the defeat so the replay can be compared with the very same bomb objects, not
  // merely an equal number of them.
  const std::vector<engine::Object*> package = c().bombs();
  const int attempts = c().counters().GetAttemptsCounter();
  c().RefuseSecondChance();
  ASSERT_EQ(w.result().shown.size(), 1U);
  EXPECT_FALSE(w.result().shown[0].victory);
  EXPECT_EQ(w.result().shown[0].level, 3);

  w.result().replay.Invoke();
  EXPECT_FALSE(w.result().open);
  EXPECT_TRUE(levelRunning());
  EXPECT_EQ(c().bombs(), package) << "a replay draws no new package";
  EXPECT_EQ(c().CurrentLevelProgression(), 0);
  EXPECT_EQ(c().counters().GetAttemptsCounter(), attempts + 1);

  c().RefuseSecondChance();
  w.result().menu.Invoke();
  EXPECT_EQ(w.result().flights, 0) << "nothing to fly after a defeat";
  // The menu route runs as a routine, so the world has to tick before the map is expected to be
  // open.
  w.harness.Tick(2);
  EXPECT_TRUE(w.map().shown);
  // Read together with the next check: the map received the loss flag as an argument, and
  // OnClickShop cleared the flow's own copy afterwards.
  EXPECT_TRUE(w.map().lastLose);
  EXPECT_FALSE(c().isLoseInLastGame()) << "the map was told; the flags are cleared";
  EXPECT_EQ(w.coins(), 0.0);
  EXPECT_EQ(w.prefs->GetInt("PlayerOverallProgress"), 3);
}

TEST_F(LobbyTest, AWorkshopNotYetRegisteredIsSkippedAndARegisteredOneIsHidden) {
  auto modules = std::make_shared<ModulesController>();
  w.container.BindSingle<ModulesController>(modules);
  Start(0);
  EXPECT_TRUE(levelRunning()) << "no Workshop module: the first level still starts";

  auto part = w.harness.world().CreateObject("WorkshopUi");
  // Registering the module between two lobby passes shows that the lookup is made afresh in each
  // pass and not remembered from the first.
  modules->AddModule(std::make_shared<ModuleInstance>("Workshop", nullptr, nullptr, part));
  c().SetLobbyState(false, false);
  EXPECT_FALSE(part->activeSelf());
  EXPECT_TRUE(levelRunning());
}

TEST_F(LobbyTest, AWorkshopNotYetRegisteredIsNeverAskedToHide) {
  // The registry reports an error for every module it is asked about and does not hold.
  auto modules = std::make_shared<ModulesController>();
  w.container.BindSingle<ModulesController>(modules);
  engine::testing::LogCapture log;
  Start(0);
  c().SetLobbyState(false, false);
  ASSERT_TRUE(levelRunning());
  // Guards the GetModule test in SetModuleShown: calling HideModule without it would log this
  // error even though the level still starts.
  EXPECT_EQ(log.Count("Workshop not found"), 0);
}

TEST_F(LobbyTest, AMultiplierVideoEndingAfterTheLevelIsGoneIsIgnored) {
  OmbrixAdsManagerProxy::Reset();
  testing::ScriptedAdsSdk sdk;
  testing::RecordingAdsAnalytics adsAnalytics;
  OmbrixAdsConfig adsConfig;
  engine::Object* ads = w.harness.world().CreateObject("Ads");
  // The ad objects have to outlive the level, since the video's callbacks arrive after the
  // controller has been destroyed.
  w.harness.world().DontDestroyOnLoad(ads);
  ads->AddComponent<AdManager>()->Initialize(sdk, &adsAnalytics, &adsConfig);
  ads->AddComponent<OmbrixAdsManager>();
  Start(0);
  c().LevelUp();
  // Leaves the rewarded video open with callbacks that still capture the flow.
  w.result().multiplier.Invoke();
  ASSERT_EQ(sdk.rewardedShows, std::vector<std::string>{"reward_multiplier"});
  // The game scene goes while the video plays.
  w.harness.world().Destroy(&c().object());
  w.harness.Tick();
  // The message being counted is logged at Info, so the capture is opened at that level.
  engine::testing::LogCapture log(engine::log::Level::Info);
  sdk.onRewardedVideoAdOpened.Invoke();
  // The reward arrives after the flow is gone, so the callback must stop at the expired life
  // token, before it reads the reward or the controller.
  sdk.onRewardedVideoAdRewarded.Invoke(AdPlacement{});
  sdk.onRewardedVideoAdClosed.Invoke();
  w.harness.Tick(2);
  EXPECT_EQ(log.Count("after the level was closed; ignored"), 1);
  EXPECT_EQ(w.coins(), 0.0);
  OmbrixAdsManagerProxy::Reset();
}

TEST_F(LobbyTest, TheInterstitialGateWaitsForTheRateUsPromptUnlessAllowedBeforeIt) {
  auto ads = std::make_shared<OmbrixAdsConfig>();
  w.container.BindSingle<OmbrixAdsConfig>(ads);
  struct Case {
    bool beforeRateUs;
    int rateUsAvailable;  // the stored flag: 0 while the prompt may still be offered
    int level;
    bool allowed;
  };
  // The first case passes through the config flag alone. The second is blocked by the open prompt
  // despite its level, and the remaining four have the prompt dealt with and pass from level 2
  // upwards.
  const Case cases[] = {
      {true, 0, 0, true},   {false, 0, 4, false}, {false, 1, 0, false},
      {false, 1, 1, false}, {false, 1, 2, true},  {false, 1, 6, true},
  };
  Start(0);
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.beforeRateUs << " " << k.rateUsAvailable << " " << k.level);
    // Changing the shared config after Start works because the gate reads it on each call.
    ads->showInterBeforeRateUs = k.beforeRateUs;
    w.prefs->SetInt(BombGameManager::kRateUsAvailableKey, k.rateUsAvailable);
    c().SetCurrentLevel(k.level);
    EXPECT_EQ(c().IsCanShowInterstitial(), k.allowed);
  }
}

TEST_F(LobbyTest, ResetDataReturnsToTheFirstLevel) {
  Start(2);
  c().ResetData();
  EXPECT_EQ(w.prefs->GetInt("PlayerOverallProgress", -1), 0);
  // The level is checked after a fresh lobby pass, which takes it from the stored progress that
  // ResetData has just set to 0.
  c().SetLobbyState(true, false);
  EXPECT_EQ(c().currentLevel(), 0);
  EXPECT_FALSE(c().isGameComplete());
}

TEST_F(AppLaunchTest, ShownAtOnceWhenReadyAndOnlyWhenTheMapOpens) {
  // Start makes the first lobby call, and progress 3 opens the map, so both conditions for the ad
  // are met.
  Start(3);
  EXPECT_EQ(sdk.interstitialShows, std::vector<std::string>{"app_launch"});
  w.map().Play();
  c().SetLobbyState(true, false);  // a later lobby is not the first call
  EXPECT_EQ(sdk.interstitialShows.size(), 1U);
}

TEST_F(AppLaunchTest, ALateReadyNotificationShowsItUnlessThePlayerLeftTheMap) {
  sdk.interstitialReady = false;
  Start(3);
  EXPECT_TRUE(sdk.interstitialShows.empty());
  sdk.interstitialReady = true;
  // The first notification triggers the retry and removes the subscription, which is why the
  // second one below adds no show.
  sdk.onInterstitialAdReady.Invoke();
  EXPECT_EQ(sdk.interstitialShows, std::vector<std::string>{"app_launch"});
  sdk.onInterstitialAdReady.Invoke();
  EXPECT_EQ(sdk.interstitialShows.size(), 1U) << "tried once";
}

TEST_F(AppLaunchTest, LeavingTheMapCallsOffTheWait) {
  sdk.interstitialReady = false;
  Start(3);
  // Play reaches OnMenuPlay, which cancels the wait, so the notification that follows finds no
  // listener.
  w.map().Play();
  sdk.interstitialReady = true;
  sdk.onInterstitialAdReady.Invoke();
  EXPECT_TRUE(sdk.interstitialShows.empty());
}

// Progress 1 is below the threshold of 3, so SetLobbyState returns from its early branch before it
// reaches the interstitial check.
TEST_F(AppLaunchTest, EarlyLevelsNeverShowIt) {
  Start(1);
  EXPECT_TRUE(sdk.interstitialShows.empty());
}

}  // namespace
}  // namespace game

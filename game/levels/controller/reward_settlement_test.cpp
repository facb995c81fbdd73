// The reward of a won level, played on the lobby world: where its coins are kept until they
// land, a reward left pending by a stopped run, the multiplier's try index, and the
// multiplier video (the first settlement wins).
#include <gtest/gtest.h>

#include <memory>

#include "game/levels/controller/level_test_fixtures.h"
#include "game/services/ads/ads_test_support.h"
#include "game/services/ads/ombrix_ads_config.h"

namespace game {
namespace {

class RewardSettlementTest : public testing::LobbyTest {};

/// The multiplier video over a scripted ads network.
class MultiplierVideoTest : public RewardSettlementTest {
 protected:
  void SetUp() override {
    RewardSettlementTest::SetUp();
    OmbrixAdsManagerProxy::Reset();
    Start(0);
    engine::Object* ads = w.harness.world().CreateObject("Ads");
    ads->AddComponent<AdManager>()->Initialize(sdk, &adsAnalytics, &adsConfig);
    ads->AddComponent<OmbrixAdsManager>();
    w.harness.Tick(2);
    c().LevelUp();
  }
  void TearDown() override { OmbrixAdsManagerProxy::Reset(); }
  void Reward() {
    sdk.onRewardedVideoAdOpened.Invoke();
    sdk.onRewardedVideoAdRewarded.Invoke(AdPlacement{});
  }
  void CloseVideo() { sdk.onRewardedVideoAdClosed.Invoke(); }
  void LandCoins() {
    w.result().LandFirstCoin();
    w.result().LandLastCoin();
    w.harness.TickSeconds(1.2);
  }

  testing::ScriptedAdsSdk sdk;
  testing::RecordingAdsAnalytics adsAnalytics;
  OmbrixAdsConfig adsConfig;
};

TEST_F(RewardSettlementTest, AWonLevelKeepsItsCoinsPendingWithTheProgressUntilTheFirstCoinLands) {
  Start(0);
  w.multipliers->m_LevelMultipliersItems = {{1, {1}}};
  c().LevelUp();
  ASSERT_EQ(w.result().shown.size(), 1U);
  EXPECT_TRUE(w.result().shown[0].victory);
  EXPECT_EQ(w.result().shown[0].profit, 100.0);
  // Stored together: a game stopped now keeps the level and its coins.
  EXPECT_EQ(w.prefs->GetInt("PlayerOverallProgress"), 1);
  EXPECT_EQ(pending(), 100);
  EXPECT_EQ(w.coins(), 0.0);

  w.result().menu.Invoke();
  EXPECT_EQ(w.result().flights, 1);
  ILevelResult::Action first = w.result().first;
  w.result().LandFirstCoin();
  EXPECT_EQ(w.coins(), 100.0);
  EXPECT_EQ(pending(), -1);
  // A resume from a pause repeats the flight's callbacks: the coins are not counted again.
  first();
  EXPECT_EQ(w.coins(), 100.0);

  w.result().LandLastCoin();
  w.harness.TickSeconds(0.5);
  EXPECT_EQ(c().currentLevel(), 1) << "the menu routine waits a second after the last coin";
  w.harness.TickSeconds(0.7);
  EXPECT_FALSE(w.result().open);
  EXPECT_TRUE(levelRunning());
  EXPECT_EQ(c().currentLevel(), 1);
}

TEST_F(RewardSettlementTest, APendingRewardLeftByAStoppedRunIsCreditedAtTheNextStartOnce) {
  w.prefs->SetInt(BombGameManager::kPendingRewardKey, 250);
  Start(1);
  EXPECT_EQ(w.coins(), 250.0);
  EXPECT_EQ(pending(), -1);
  w.Load();
  w.harness.Tick(2);
  EXPECT_EQ(w.coins(), 250.0);
  EXPECT_EQ(c().currentLevel(), 1);
}

TEST_F(RewardSettlementTest, EveryDeclinedMultiplierRaisesTheTryIndexAndPressingTheButtonResetsIt) {
  Start(0);
  // Levels 1-3 declined: the multipliers of try indices 0, 1, 2; super from the second.
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    c().LevelUp();
    const auto& shown = w.result().shown.back();
    EXPECT_EQ(shown.multiplier, 3 - level);
    EXPECT_EQ(shown.super, level >= 1);
    w.result().noThanks.Invoke();
    w.result().LandFirstCoin();
    w.result().LandLastCoin();
    w.harness.TickSeconds(1.2);
  }
  EXPECT_EQ(w.coins(), 100.0 + 150.0 + 200.0);
  EXPECT_EQ(c().profitMultiplierTryIndex(), 3);

  c().LevelUp();
  // No video can show here: the press only resets the index and the buttons come back.
  w.result().multiplier.Invoke();
  EXPECT_EQ(c().profitMultiplierTryIndex(), 0);
  EXPECT_EQ(w.result().flights, 3);
  w.result().noThanks.Invoke();
  w.result().LandFirstCoin();
  w.result().LandLastCoin();
  w.harness.TickSeconds(1.2);
  EXPECT_EQ(w.coins(), 100.0 + 150.0 + 200.0 + 250.0);
  c().LevelUp();
  EXPECT_EQ(w.result().shown.back().multiplier, 3);
}

TEST_F(MultiplierVideoTest, AWatchedMultiplierVideoCreditsBaseTimesMultiplier) {
  w.result().multiplier.Invoke();
  EXPECT_EQ(sdk.rewardedShows, std::vector<std::string>{"reward_multiplier"});
  Reward();
  CloseVideo();
  EXPECT_EQ(pending(), 300) << "the multiplied amount is what a stopped game keeps";
  LandCoins();
  EXPECT_EQ(w.coins(), 300.0);
  EXPECT_EQ(c().currentLevel(), 1);
}

TEST_F(MultiplierVideoTest, TheFirstSettlementWins) {
  // The video closes before its reward arrives; the player declines meanwhile.
  w.result().multiplier.Invoke();
  sdk.onRewardedVideoAdOpened.Invoke();
  CloseVideo();
  w.result().noThanks.Invoke();
  sdk.onRewardedVideoAdRewarded.Invoke(AdPlacement{});
  w.harness.Tick(1);
  LandCoins();
  EXPECT_EQ(w.coins(), 100.0);
  EXPECT_EQ(w.result().flights, 1);
}

TEST_F(MultiplierVideoTest, AVideoThatDoesNotFinishLeavesTheOfferOpen) {
  w.result().multiplier.Invoke();
  sdk.onRewardedVideoAdOpened.Invoke();
  CloseVideo();
  w.harness.Tick(1);
  EXPECT_EQ(w.result().flights, 0);
  EXPECT_EQ(w.coins(), 0.0);
  // The buttons are bound again: declining still pays the base.
  w.result().noThanks.Invoke();
  LandCoins();
  EXPECT_EQ(w.coins(), 100.0);
}

}  // namespace
}  // namespace game

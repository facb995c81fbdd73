// The reward of a won level, played on the lobby world: where its coins are kept until they
// land, a reward left pending by a stopped run, the multiplier's try index, and the
// multiplier video (the first settlement wins).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/storage/refused_writes.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_dir.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/player_prefs_storage.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/user.h"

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
    Configure();
    OmbrixAdsManagerProxy::Reset();
    Start(0);
    engine::Object* ads = w.harness.world().CreateObject("Ads");
    ads->AddComponent<AdManager>()->Initialize(sdk, &adsAnalytics, &adsConfig);
    ads->AddComponent<OmbrixAdsManager>();
    w.harness.Tick(2);
    c().LevelUp();
  }
  void TearDown() override { OmbrixAdsManagerProxy::Reset(); }
  /// Changes the level configuration before the scene starts.
  virtual void Configure() {}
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

// The level and its coins are one write: a store that refuses the second of them keeps
// neither, and the next save writes both.
TEST_F(RewardSettlementTest, TheProgressAndThePendingCoinsLandTogetherOrNotAtAll) {
  Start(0);
  w.multipliers->m_LevelMultipliersItems = {{1, {1}}};
  engine::RefusedWrites refused(w.prefs->path());
  ASSERT_TRUE(refused.Refuse(BombGameManager::kPendingRewardKey));
  engine::testing::LogCapture log(engine::log::Level::Warning);
  c().LevelUp();
  EXPECT_EQ(w.prefs->GetInt("PlayerOverallProgress"), 0) << "the progress did not land without its coins";
  EXPECT_EQ(pending(), -1);
  EXPECT_EQ(log.Count("storing the level progress and its coins failed"), 1);

  ASSERT_TRUE(refused.Allow(BombGameManager::kPendingRewardKey));
  w.result().noThanks.Invoke();
  EXPECT_EQ(w.prefs->GetInt("PlayerOverallProgress"), 1) << "the next save wrote both";
  EXPECT_EQ(pending(), 100);
  w.result().LandFirstCoin();
  EXPECT_EQ(w.coins(), 100.0);
  EXPECT_EQ(pending(), -1);
}

// A credit whose write fails credits nothing: the balance in memory stays the stored one, the
// coins stay pending (in memory and in storage), the failure is reported once, and the next
// level's save stores them with its own.
TEST_F(RewardSettlementTest, AFailedCreditKeepsMemoryAndStorageEqualAndTheCoinsPending) {
  w.user().AddItem(std::make_shared<CoinsCurrency>(0.0));  // the balance of a created profile
  Start(0);
  w.multipliers->m_LevelMultipliersItems = {{1, {1}}, {2, {1}}};
  c().LevelUp();
  engine::RefusedWrites refused(w.prefs->path());
  ASSERT_TRUE(refused.Refuse("User"));
  engine::testing::LogCapture log(engine::log::Level::Warning);
  w.result().noThanks.Invoke();
  ILevelResult::Action first = w.result().first;
  w.result().LandFirstCoin();
  EXPECT_EQ(w.coins(), 0.0) << "no coins in memory that were never stored";
  EXPECT_EQ(pending(), 100);
  first();  // a second attempt while the store still refuses
  EXPECT_EQ(w.coins(), 0.0);
  w.result().LandLastCoin();
  w.harness.TickSeconds(1.2);
  EXPECT_EQ(log.Count("storing the level's coins failed"), 1) << "warned once";

  ASSERT_TRUE(refused.Allow("User"));
  c().LevelUp();
  EXPECT_EQ(pending(), 100 + 150) << "the coins still pending are stored with the new level's";
  w.result().noThanks.Invoke();
  w.result().LandFirstCoin();
  EXPECT_EQ(w.coins(), 250.0);
  EXPECT_EQ(pending(), -1);
  User stored;
  std::string error;
  ASSERT_TRUE(stored.ReadPersistence(StoredJson::parse(w.prefs->GetString("User")), error)) << error;
  EXPECT_EQ(stored.GetItem(CoinsCurrency::kId)->Value(), 250.0);
}

// Stored progress read as the level to play: out of range is held to 0…the maximum, anything
// that is no whole number counts as 0; each is reported, the value found is kept aside and
// the stored progress becomes the one played.
TEST(RewardSettlementProgressTest, AStoredProgressIsReadWithinItsRange) {
  constexpr int kMax = RewardSettlement::kMaxPlayerOverallProgress;
  const struct {
    const char* name;
    std::function<void(engine::PlayerPrefs&)> store;
    int expected;
    bool reported;
    bool keptAside;
  } cases[] = {
      {"absent", [](engine::PlayerPrefs&) {}, 0, false, false},
      {"3", [](engine::PlayerPrefs& p) { p.SetInt("PlayerOverallProgress", 3); }, 3, false, false},
      {"the maximum", [](engine::PlayerPrefs& p) { p.SetInt("PlayerOverallProgress", kMax); }, kMax, false, false},
      {"-5", [](engine::PlayerPrefs& p) { p.SetInt("PlayerOverallProgress", -5); }, 0, true, true},
      {"2147483647", [](engine::PlayerPrefs& p) { p.SetInt("PlayerOverallProgress", 2147483647); }, kMax, true, true},
      {"10^12", [](engine::PlayerPrefs& p) { p.SetInt("PlayerOverallProgress", 1000000000000); }, kMax, true, true},
      {"a float", [](engine::PlayerPrefs& p) { p.SetFloat("PlayerOverallProgress", 4.5F); }, 0, true, true},
      {"a string", [](engine::PlayerPrefs& p) { p.SetString("PlayerOverallProgress", "7"); }, 0, true, true},
      {"a 10 MB string",
       [](engine::PlayerPrefs& p) { p.SetString("PlayerOverallProgress", std::string(10 << 20, '7')); }, 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto prefs = engine::PlayerPrefs::OpenInMemory().prefs;
    c.store(*prefs);
    RewardSettlement reward;
    reward.Bind(prefs.get(), nullptr, nullptr, nullptr, nullptr);
    const engine::PrefType storedType = prefs->GetType("PlayerOverallProgress");
    engine::testing::LogCapture log;
    EXPECT_EQ(reward.LoadProgress(), c.expected);
    EXPECT_EQ(log.Count("PlayerOverallProgress"), c.reported ? 1 : 0);
    EXPECT_EQ(prefs->HasKey("PlayerOverallProgress.unreadable"), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(prefs->GetType("PlayerOverallProgress.unreadable"), storedType) << "kept as it was found";
      EXPECT_EQ(prefs->ReadInt("PlayerOverallProgress").value, c.expected) << "the stored progress is the one played";
    }
    EXPECT_EQ(reward.LoadProgress(), c.expected) << "read again";
    EXPECT_EQ(log.Count("PlayerOverallProgress"), c.reported ? 1 : 0) << "reported once";
  }
  EXPECT_EQ(RewardSettlement::NextProgress(kMax), kMax) << "a level-up at the maximum stays there";
  EXPECT_EQ(RewardSettlement::NextProgress(kMax - 1), kMax);
}

// The player is told once per run of failed saves, and told again after a save succeeded and
// a later one failed.
TEST(RewardSettlementSaveTest, ThePlayerIsToldOnceWhenSavesFail) {
  engine::testing::TempDir dir{"defuse-reward-save"};
  auto prefs = engine::PlayerPrefs::Open(dir.path().string()).prefs;
  ASSERT_TRUE(prefs);
  PlayerPrefsStorage storage(*prefs);
  User user;
  user.AddItem(std::make_shared<CoinsCurrency>(0.0));
  RewardSettlement reward;
  reward.Bind(prefs.get(), &user, std::make_shared<SaveUserCommand>(storage, user), nullptr, nullptr);
  int told = 0;
  reward.OnSaveFailed([&] { ++told; });
  engine::RefusedWrites refused(prefs->path());
  ASSERT_TRUE(refused.Refuse("User"));

  reward.ComputeLevelReward(0);
  EXPECT_FALSE(reward.SaveProgressWithPendingReward(1));
  EXPECT_TRUE(reward.Settle(40));
  reward.Credit();
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(prefs->HasKey("PlayerOverallProgress"));
  EXPECT_EQ(user.GetItem(CoinsCurrency::kId)->Value(), 0.0);
  EXPECT_TRUE(reward.hasUnsavedWrites());

  ASSERT_TRUE(refused.Allow("User"));
  reward.Credit();  // the next save writes the progress and the coins together
  EXPECT_EQ(prefs->GetInt("PlayerOverallProgress"), 1);
  EXPECT_EQ(user.GetItem(CoinsCurrency::kId)->Value(), 40.0);
  EXPECT_FALSE(reward.hasUnsavedWrites());

  ASSERT_TRUE(refused.Refuse("User"));
  EXPECT_FALSE(reward.SaveProgress(2));
  EXPECT_EQ(told, 2);
}

// A pending reward found at start that is no credit a level can pay is refused, said so and
// kept aside; nothing is credited.
TEST(RewardSettlementProgressTest, AStoredPendingRewardOutOfRangeIsRefusedAndKept) {
  const struct {
    const char* name;
    std::function<void(engine::PlayerPrefs&)> store;
  } cases[] = {
      {"negative", [](engine::PlayerPrefs& p) { p.SetInt(RewardSettlement::kPendingRewardKey, -294967296); }},
      {"past the largest credit",
       [](engine::PlayerPrefs& p) {
         p.SetInt(RewardSettlement::kPendingRewardKey, RewardSettlement::kMaxLevelCredit + 1);
       }},
      {"a float", [](engine::PlayerPrefs& p) { p.SetFloat(RewardSettlement::kPendingRewardKey, 50.5F); }},
      {"a string", [](engine::PlayerPrefs& p) { p.SetString(RewardSettlement::kPendingRewardKey, "50"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto prefs = engine::PlayerPrefs::OpenInMemory().prefs;
    c.store(*prefs);
    // The value as stored, in its own type, to compare with the copy kept aside.
    const auto asFound = [&](const std::string& key) {
      return std::to_string(prefs->GetInt(key)) + "|" + std::to_string(prefs->GetFloat(key)) + "|" +
             prefs->GetString(key);
    };
    const std::string before = asFound(RewardSettlement::kPendingRewardKey);
    const engine::PrefType type = prefs->GetType(RewardSettlement::kPendingRewardKey);
    User user;
    RewardSettlement reward;
    reward.Bind(prefs.get(), &user, nullptr, nullptr, nullptr);
    engine::testing::LogCapture log;
    reward.CreditStored();
    EXPECT_EQ(user.GetItem(CoinsCurrency::kId), nullptr);
    EXPECT_EQ(log.Count("Refused to credit"), 1);
    EXPECT_EQ(prefs->GetType("PendingLevelReward.unreadable"), type) << "kept as it was found";
    EXPECT_EQ(asFound("PendingLevelReward.unreadable"), before);
    EXPECT_FALSE(prefs->HasKey(RewardSettlement::kPendingRewardKey));
  }
}

// A large reward times its multiplier is computed in 64 bits: 2,000,000,000 x2 is paid whole.
class LargeRewardTest : public MultiplierVideoTest {
 protected:
  void Configure() override {
    w.profit->softMoney = {2000000000};
    w.multipliers->m_LevelMultipliersItems = {{1, {2}}};
  }
};

TEST_F(LargeRewardTest, AMultipliedRewardIsComputedWithoutOverflow) {
  w.result().multiplier.Invoke();
  Reward();
  CloseVideo();
  EXPECT_EQ(pending(), 4000000000);
  LandCoins();
  EXPECT_EQ(w.coins(), 4000000000.0);
}

}  // namespace
}  // namespace game

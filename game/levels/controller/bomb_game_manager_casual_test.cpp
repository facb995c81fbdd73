// The casual level variant: a level set up past the configured list, and the level-up's
// reward.
#include <gtest/gtest.h>

#include "game/app/profile/coins_currency.h"
#include "game/levels/controller/level_test_fixtures.h"

namespace game {
namespace {

using testing::CasualPackageTest;

TEST_F(CasualPackageTest, TheFirstLevelPastTheListIsAlreadyTheCompleteGame) {
  // SetupGame sets the flag by itself, checking the level id against the configured list, so no
  // level-up has to come first.
  c().SetupGame(2, false);
  EXPECT_TRUE(c().isGameComplete());
  EXPECT_EQ(c().bombs().size(), 3U);
}

TEST_F(CasualPackageTest, TheLevelUpComputesTheRewardAndLeavesItPendingForTheResultScreen) {
  w.WriteScene(true, true);
  w.Load();
  w.harness.Tick(2);
  w.profit->softMoney = {100, 150, 200};
  w.multipliers->m_LevelMultipliersItems = {{1, {3, 2}}};
  // Filled beforehand so that the emptiness check after the level-up proves the keys were cleared.
  w.user().GetUserModel().TakenKeys = {1, 2};
  const double coinsBefore = w.user().GetItem(CoinsCurrency::kId) ? w.user().GetItem(CoinsCurrency::kId)->Value() : 0;

  c().LevelUp();
  EXPECT_EQ(c().currentLevel(), 1);
  EXPECT_EQ(c().playerOverallProgress(), 1);
  // LevelUp advances the level before computing the reward, then passes currentLevel() - 1: level
  // 1 - 1 = 0 earns 100.
  EXPECT_EQ(c().profitSoftMoney(), 100);
  EXPECT_EQ(c().profitMultiplierTryIndex(), 1);
  EXPECT_TRUE(w.user().GetUserModel().TakenKeys.empty());
  EXPECT_EQ(c().currentGameState(), GameState::RankUp);
  EXPECT_EQ(w.prefs->GetInt("PlayerOverallProgress"), 1);
  const double coinsAfter = w.user().GetItem(CoinsCurrency::kId) ? w.user().GetItem(CoinsCurrency::kId)->Value() : 0;
  // The balance moves only when the pending reward is credited, after a choice on the result
  // screen.
  EXPECT_EQ(coinsAfter, coinsBefore);
  EXPECT_EQ(w.prefs->GetInt(BombGameManager::kPendingRewardKey), 100);
  // Fatal on mismatch, because the next line indexes the first entry.
  ASSERT_EQ(w.result().shown.size(), 1U);
  // The multiplier is only offered here: 100 stays pending, and a watched video would settle 100 *
  // 3 = 300.
  EXPECT_EQ(w.result().shown[0].multiplier, 3);
}

}  // namespace
}  // namespace game

// The casual level variant: which bombs make up a level, and the level-up's reward.
#include <gtest/gtest.h>

#include <set>

#include "game/app/profile/coins_currency.h"
#include "game/levels/controller/level_test_world.h"

namespace game {
namespace {

using testing::LevelTestWorld;

class CasualPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n = 1; n <= 8; ++n) {
      w.catalogue->GeneralLevels.push_back({n});
      w.WriteBomb(n, 2, R"("modulesToSolve": 2)");
    }
    w.catalogue->GiftLevels = {{1000}, {1001}};
    w.WriteBomb(1000, 2, R"("modulesToSolve": 2)");
    w.WriteBomb(1001, 2, R"("modulesToSolve": 2)");
    // Listed out of order on purpose: the level is the one whose number matches.
    w.levels->levels = {{2, {3, 4}}, {1, {1, 1000}}};
    w.config->m_BombsCount = 3;
    w.WriteScene();
    w.Load();
    w.harness.Tick(2);
  }
  BombGameManagerCasual& c() { return w.controller(); }
  LevelTestWorld w{"defuse-casual"};
};

TEST_F(CasualPackageTest, AConfiguredLevelPlaysItsListedBombsWithGiftsFromTheGiftTemplates) {
  EXPECT_EQ(c().ChooseBombNumbers(0), (std::vector<int>{1, 1000}));
  EXPECT_EQ(c().GetBombGifts(), std::vector<int>{1000}) << "the gift carried by the level's bombs";
  EXPECT_EQ(c().ChooseBombNumbers(1), (std::vector<int>{3, 4}));
  ASSERT_EQ(c().bombs.size(), 2U);
  EXPECT_EQ(c().bombs[1]->name, "bomb_1000");
  EXPECT_FALSE(c().isGameComplete());
}

TEST_F(CasualPackageTest, PastTheListTheSameLevelAlwaysDrawsTheSameDistinctOrdinaryBombs) {
  const std::vector<int> first = c().ChooseBombNumbers(2);
  ASSERT_EQ(first.size(), 3U);
  EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 3U);
  for (int n : first) EXPECT_LT(n, Levels::kFirstGiftId);
  for (int i = 0; i < 3; ++i) {
    (void)c().ChooseBombNumbers(7 + i);  // other levels asked in between change nothing
    EXPECT_EQ(c().ChooseBombNumbers(2), first);
  }
  EXPECT_NE(c().ChooseBombNumbers(3), first) << "another level draws another package";

  c().canShowGiftWindow = [](int) { return true; };
  const std::vector<int> withGift = c().ChooseBombNumbers(2);
  ASSERT_EQ(withGift.size(), 3U);
  EXPECT_EQ(withGift[0], first[0]);
  EXPECT_EQ(withGift[1], first[1]);
  EXPECT_GE(withGift[2], Levels::kFirstGiftId) << "the gift window puts a gift bomb last";
}

TEST_F(CasualPackageTest, TheFirstLevelPastTheListIsAlreadyTheCompleteGame) {
  c().SetupGame(2, false);
  EXPECT_TRUE(c().isGameComplete());
  EXPECT_EQ(c().bombs.size(), 3U);
}

TEST_F(CasualPackageTest, ALevelWithoutItsNumberInTheListTakesAConfiguredLevelAtRandom) {
  w.levels->levels = {{5, {3, 4}}, {6, {6}}};
  const std::vector<int> numbers = c().ChooseBombNumbers(0);
  EXPECT_TRUE(numbers == (std::vector<int>{3, 4}) || numbers == (std::vector<int>{6}));
}

TEST_F(CasualPackageTest, TheLevelUpComputesTheRewardAndLeavesItPendingForTheResultScreen) {
  w.WriteScene(true, true);
  w.Load();
  w.harness.Tick(2);
  w.profit->softMoney = {100, 150, 200};
  w.multipliers->m_LevelMultipliersItems = {{1, {3, 2}}};
  w.user().GetUserModel().TakenKeys = {1, 2};
  const double coinsBefore = w.user().GetItem(CoinsCurrency::kId) ? w.user().GetItem(CoinsCurrency::kId)->Value() : 0;

  c().LevelUp();
  EXPECT_EQ(c().currentLevel, 1);
  EXPECT_EQ(c().playerOverallProgress, 1);
  EXPECT_EQ(c().profitSoftMoney(), 100);
  EXPECT_EQ(c().profitMultiplierTryIndex(), 1);
  EXPECT_TRUE(w.user().GetUserModel().TakenKeys.empty());
  EXPECT_EQ(c().currentGameState(), GameState::RankUp);
  EXPECT_EQ(w.prefs->GetInt("PlayerOverallProgress"), 1);
  const double coinsAfter = w.user().GetItem(CoinsCurrency::kId) ? w.user().GetItem(CoinsCurrency::kId)->Value() : 0;
  EXPECT_EQ(coinsAfter, coinsBefore);
  EXPECT_EQ(w.prefs->GetInt(BombGameManager::kPendingRewardKey), 100);
  ASSERT_EQ(w.result().shown.size(), 1U);
  EXPECT_EQ(w.result().shown[0].multiplier, 3);
}

}  // namespace
}  // namespace game

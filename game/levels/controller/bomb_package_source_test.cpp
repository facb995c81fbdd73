// The package source: which bombs make up a level.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/levels/controller/level_test_fixtures.h"

namespace game {
namespace {

class BombPackageSourceTest : public testing::CasualPackageTest {};

TEST_F(BombPackageSourceTest, AConfiguredLevelPlaysItsListedBombsWithGiftsFromTheGiftTemplates) {
  EXPECT_EQ(c().ChooseBombNumbers(0), (std::vector<int>{1, 1000}));
  EXPECT_EQ(c().GetBombGifts(), std::vector<int>{1000}) << "the gift carried by the level's bombs";
  EXPECT_EQ(c().ChooseBombNumbers(1), (std::vector<int>{3, 4}));
  ASSERT_EQ(c().bombs().size(), 2U);
  EXPECT_EQ(c().bombs()[1]->name, "bomb_1000");
  EXPECT_FALSE(c().isGameComplete());
}

TEST_F(BombPackageSourceTest, PastTheListTheSameLevelAlwaysDrawsTheSameDistinctOrdinaryBombs) {
  const std::vector<int> first = c().ChooseBombNumbers(2);
  ASSERT_EQ(first.size(), 3U);
  EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 3U);
  for (int n : first) EXPECT_LT(n, Levels::kFirstGiftId);
  for (int i = 0; i < 3; ++i) {
    (void)c().ChooseBombNumbers(7 + i);  // other levels asked in between change nothing
    EXPECT_EQ(c().ChooseBombNumbers(2), first);
  }
  EXPECT_NE(c().ChooseBombNumbers(3), first) << "another level draws another package";

  c().SetCanShowGiftWindow([](int) { return true; });
  const std::vector<int> withGift = c().ChooseBombNumbers(2);
  ASSERT_EQ(withGift.size(), 3U);
  EXPECT_EQ(withGift[0], first[0]);
  EXPECT_EQ(withGift[1], first[1]);
  EXPECT_GE(withGift[2], Levels::kFirstGiftId) << "the gift window puts a gift bomb last";
}

TEST_F(BombPackageSourceTest, ALevelWithoutItsNumberInTheListTakesAConfiguredLevelAtRandom) {
  w.levels->levels = {{5, {3, 4}}, {6, {6}}};
  const std::vector<int> numbers = c().ChooseBombNumbers(0);
  EXPECT_TRUE(numbers == (std::vector<int>{3, 4}) || numbers == (std::vector<int>{6}));
}

}  // namespace
}  // namespace game

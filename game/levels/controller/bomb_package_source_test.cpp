// The package source: which bombs make up a level.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/levels/controller/level_test_fixtures.h"

namespace game {
namespace {

class BombPackageSourceTest : public testing::CasualPackageTest {};

TEST_F(BombPackageSourceTest, AConfiguredLevelPlaysItsListedBombsWithGiftsFromTheGiftTemplates) {
  EXPECT_EQ(c().ChooseBombNumbers(0), (std::vector<int>{1, 1000}));
  // GetBombGifts reads the package that was loaded, not the numbers asked for on the line above:
  // choosing is const and leaves the loaded package alone.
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
  // Index 2 seeds the generator with 1236 and index 3 with 1237.
  EXPECT_NE(c().ChooseBombNumbers(3), first) << "another level draws another package";

  c().SetCanShowGiftWindow([](int) { return true; });
  const std::vector<int> withGift = c().ChooseBombNumbers(2);
  ASSERT_EQ(withGift.size(), 3U);
  // The gift is drawn after the ordinary bombs from the same generator, so the first two numbers
  // have to match the package without a gift.
  EXPECT_EQ(withGift[0], first[0]);
  EXPECT_EQ(withGift[1], first[1]);
  EXPECT_GE(withGift[2], Levels::kFirstGiftId) << "the gift window puts a gift bomb last";
}

TEST_F(BombPackageSourceTest, ALevelWithoutItsNumberInTheListTakesAConfiguredLevelAtRandom) {
  w.levels->levels = {{5, {3, 4}}, {6, {6}}};
  // The highest listed number is 6, so index 0 is not past the list, yet no entry is numbered 1.
  // The pick comes from the unseeded generator, so either entry's bombs are accepted.
  const std::vector<int> numbers = c().ChooseBombNumbers(0);
  EXPECT_TRUE(numbers == (std::vector<int>{3, 4}) || numbers == (std::vector<int>{6}));
}

TEST_F(BombPackageSourceTest, AListThatSkipsNumbersPlaysEachListedLevelUpToItsHighest) {
  // Each kind of module has its level numbers set aside, so the list has gaps.
  w.levels->levels = {{1, {3, 4}}, {4, {6}}};
  EXPECT_EQ(c().ChooseBombNumbers(3), std::vector<int>{6}) << "level 4 is listed, though the list has two entries";
  // Index 1 is level 2, below the highest number 4 but without an entry, so it borrows one of the
  // two configured packages.
  const std::vector<int> skipped = c().ChooseBombNumbers(1);
  EXPECT_TRUE(skipped == (std::vector<int>{3, 4}) || skipped == (std::vector<int>{6})) << "a skipped number";
}

TEST_F(BombPackageSourceTest, ALevelListedPastTheCountOfEntriesIsPlayedAsListed) {
  // Two entries, the second numbered 4: level 4 is configured, the ones between are not.
  w.levels->levels = {{1, {3, 4}}, {4, {6}}};
  EXPECT_EQ(c().ChooseBombNumbers(3), std::vector<int>{6});
  // Index 4 is level 5, and 4 >= 4 puts it past the list.
  const std::vector<int> drawn = c().ChooseBombNumbers(4);
  EXPECT_EQ(drawn.size(), 3U) << "past level 4 the packages are drawn";
}

TEST_F(BombPackageSourceTest, ALevelOfBombsThatDoNotExistIsPlayedWithBombsDrawnForIt) {
  // Level 1 names a bomb without a template, and so does an entry of the catalogue.
  w.levels->levels = {{1, {99}}, {2, {1, 2}}};
  // The replacement draw can meet number 98 as well, so it has to go on to a further catalogue
  // bomb to reach three.
  w.catalogue->GeneralLevels.push_back({98});
  std::vector<std::string> drawn;
  for (int run = 0; run < 2; ++run) {
    // Setting the level up twice lets the two draws be compared. A draw from the shared generator
    // instead of the level's seed could differ between the runs.
    c().SetLobbyState(false, false);
    ASSERT_EQ(c().currentLevel(), 0);
    ASSERT_EQ(c().bombs().size(), 3U) << "as many bombs as a drawn level has";
    std::string names;
    // The names are joined in bomb order, so the comparison below covers the order of the bombs as
    // well as the choice.
    for (const engine::Object* bomb : c().bombs()) names += bomb->name + " ";
    drawn.push_back(names);
    ASSERT_NE(c().currentBombObject(), nullptr);
    EXPECT_EQ(c().currentGameState(), GameState::Ready);
    EXPECT_GT(c().modulesToSolve(), 0) << "the level has something to play";
  }
  EXPECT_EQ(drawn[0], drawn[1]) << "the level's seed draws the same bombs every time";
  EXPECT_EQ(drawn[0].find("bomb_98"), std::string::npos) << "a catalogue bomb without a template is passed over";
}

}  // namespace
}  // namespace game

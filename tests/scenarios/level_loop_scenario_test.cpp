// Levels 1-5 played through the automation driver with the coins they earn: a won multiplier
// video, a declined multiplier, a refused revive and a replay, a revive by a watched video, a
// defeat left through the menu. After every result the balance and "PlayerOverallProgress"
// agree with what the player did; stopping the game keeps both.
#include <string>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class LevelLoopScenario : public scenarios::BombPlayer {
 protected:
  void ExpectProgressAndCoins(int progress, double coins) {
    EXPECT_EQ(Progress(), progress);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Level()["levelIndex"].get<int>(), progress) << "the next level is the one stored";
  }

  /// Waits for the revive window's no-thanks button and taps it: the bomb explodes.
  void RefuseRevive() {
    ASSERT_TRUE(TickUntil(
        [](const Json& s) { return s["revive"].is_object() && s["revive"]["buttons"].contains("noThanks"); }, 4.0));
    Send({{"cmd", "tap"}, {"object", State()["revive"]["buttons"]["noThanks"]}});
    ASSERT_TRUE(TickUntil([](const Json& s) { return s["result"].is_object(); }, 4.0)) << "the lose panel opens";
    const Json result = State()["result"];
    EXPECT_FALSE(result["victory"].get<bool>());
    EXPECT_EQ(result["panel"], "lose");
  }
};

TEST_F(LevelLoopScenario, FiveLevelsWithTheirCoins) {
  Launch();
  ExpectProgressAndCoins(0, 0.0);

  // Level 1: the multiplier video is watched: 50 × 2.
  ASSERT_TRUE(DefuseLevel());
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["result"].is_object(); }, 6.0));
  EXPECT_EQ(Progress(), 1) << "the level is stored as soon as it is won";
  CollectReward(Reward::Watch);
  ExpectProgressAndCoins(1, 100.0);

  // Level 2: the multiplier is declined: the base 60.
  ASSERT_TRUE(DefuseLevel());
  CollectReward(Reward::Decline);
  ExpectProgressAndCoins(2, 160.0);

  // Level 3: the clock runs out and the revive is refused; a defeat credits nothing and the
  // replay plays the level again from its first bomb.
  RunOutOfTime();
  RefuseRevive();
  EXPECT_EQ(Coins(), 160.0);
  EXPECT_EQ(Progress(), 2);
  ASSERT_TRUE(TapResultButton("replay"));
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  EXPECT_TRUE(State()["result"].is_null());
  EXPECT_EQ(Level()["levelIndex"], 2);
  EXPECT_EQ(Level()["bombIndex"], 0);
  ASSERT_TRUE(DefuseLevel());
  CollectReward(Reward::Decline);
  ExpectProgressAndCoins(3, 230.0);

  // Level 4 (reached through the map): revived by a watched video, then won.
  RunOutOfTime();
  Send({{"cmd", "tap"}, {"object", State()["revive"]["buttons"]["revive"]}});
  Send({{"cmd", "tick"}});
  ASSERT_TRUE(State()["adShowing"].get<bool>()) << "the revive video plays";
  Send({{"cmd", "ad"}, {"action", "watch"}});
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  EXPECT_EQ(Level()["gameState"], "Ready") << "revived";
  ASSERT_TRUE(DefuseLevel());
  CollectReward(Reward::Decline);
  ExpectProgressAndCoins(4, 320.0);

  // Level 5: lost, left through the menu to the map, which says so; played again and won.
  RunOutOfTime();
  RefuseRevive();
  ASSERT_TRUE(TapResultButton("menu"));
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["map"].is_object(); }, 4.0)) << "the menu leads to the map";
  EXPECT_EQ(State()["map"]["resultText"], "Try again!");
  EXPECT_EQ(State()["map"]["levelText"], "LEVEL 5");
  PassMap();
  EXPECT_EQ(Level()["levelIndex"], 4);
  ASSERT_TRUE(DefuseLevel());
  CollectReward(Reward::Decline);
  ExpectProgressAndCoins(5, 410.0);
}

TEST_F(LevelLoopScenario, AGameStoppedOnTheVictoryPanelKeepsTheLevelAndItsCoins) {
  Launch();
  ASSERT_TRUE(DefuseLevel());
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["result"].is_object(); }, 6.0));
  EXPECT_EQ(State()["result"]["pendingCoins"], 50);
  app.reset();  // killed on the result screen

  Launch();
  ExpectProgressAndCoins(1, 50.0);
  app.reset();
  Launch();
  EXPECT_EQ(Coins(), 50.0) << "credited once";
}

TEST_F(LevelLoopScenario, AGameStoppedInTheMiddleOfALevelResumesThereWithTheSameCoins) {
  Launch();
  EXPECT_EQ(PlayLevel(), 1);
  ASSERT_NO_FATAL_FAILURE(StartClock());  // in the middle of level 2
  app.reset();

  Launch();
  ExpectProgressAndCoins(1, 50.0);
  EXPECT_EQ(Level()["bombIndex"], 0);
}

}  // namespace

// A bomb played the way a player plays it, headless: the first press starts the countdown,
// tapping the listed modules defuses the bomb, a decoy costs the penalty, and letting the
// time run out opens the revive offer.
#include <gtest/gtest.h>

#include "game/levels/controller/level_test_world.h"

namespace game {
namespace {

using testing::LevelTestWorld;

class BombLevelScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    w.levels->levels = {{1, {1, 2}}, {2, {3}}};
    w.timers->DefaultTimer = 20.0F;
    w.WriteBomb(1, 3, R"("modulesToSolve": 2)");
    w.WriteBomb(2, 2, R"("modulesToSolve": 2)");
    w.WriteBomb(3, 4, R"("modulesToSolve": 2)");
    w.WriteScene();
    w.Load();
    w.harness.Tick(2);
  }
  LevelTestWorld w{"defuse-bomb-scenario"};
};

TEST_F(BombLevelScenario, PlaysALevelOfTwoBombsToTheLevelUp) {
  BombGameManagerCasual& c = w.controller();
  ASSERT_EQ(c.bombs().size(), 2U);
  EXPECT_EQ(c.currentGameState(), GameState::Ready);
  ASSERT_EQ(w.hud().cards.size(), 2U) << "one card per module to solve";
  EXPECT_TRUE(w.hud().panelVisible);
  EXPECT_EQ(w.hud().clock, "00:20");

  w.CloseInstructions();
  w.harness.TickSeconds(1.0);
  EXPECT_EQ(w.hud().clock, "00:20") << "the countdown waits for the first press";

  // The first press starts play and, landing on a listed module, is already its tap.
  ASSERT_TRUE(w.TapModule(w.listed(0)));
  EXPECT_EQ(c.currentGameState(), GameState::Play);
  EXPECT_TRUE(w.hud().cards[0].checked);
  w.harness.TickSeconds(1.0);
  EXPECT_EQ(w.hud().clock, "00:18");

  ASSERT_TRUE(w.TapModule(w.listed(1)));
  EXPECT_TRUE(w.hud().cards[1].checked);
  EXPECT_EQ(c.currentGameState(), GameState::Transition);

  // Defused: after the removal the second bomb waits in Ready with its own cards.
  w.harness.TickSeconds(3.0);
  EXPECT_EQ(c.CurrentLevelProgression(), 1);
  EXPECT_EQ(w.hud().defused, 1);
  EXPECT_EQ(c.currentGameState(), GameState::Ready);
  ASSERT_EQ(w.hud().cards.size(), 2U);
  EXPECT_FALSE(w.hud().cards[0].checked);

  w.CloseInstructions();
  ASSERT_TRUE(w.TapModule(w.listed(0)));
  ASSERT_TRUE(w.TapModule(w.listed(1)));
  w.harness.TickSeconds(3.0);
  EXPECT_EQ(c.currentGameState(), GameState::RankUp);
  EXPECT_EQ(c.playerOverallProgress(), 1);
  EXPECT_EQ(w.prefs->GetInt("PlayerOverallProgress"), 1) << "the level-up is saved at once";
}

TEST_F(BombLevelScenario, ADecoyCostsThePenaltyAndTicksNothing) {
  BombGameManagerCasual& c = w.controller();
  w.CloseInstructions();
  w.TapEmpty();
  ASSERT_EQ(c.currentGameState(), GameState::Play);
  const float before = c.timeLeft();
  const std::vector<int> decoys = w.decoys();
  ASSERT_EQ(decoys.size(), 1U);

  ASSERT_TRUE(w.TapModule(decoys[0]));
  EXPECT_NEAR(c.timeLeft(), before - 3.0F, 0.1F);
  ASSERT_EQ(w.hud().penalties.size(), 1U);
  EXPECT_FLOAT_EQ(w.hud().penalties[0], 3.0F);
  EXPECT_FALSE(w.hud().cards[0].checked);
  EXPECT_FALSE(w.hud().cards[1].checked);
  EXPECT_EQ(c.solvedCount(), 0);
}

TEST_F(BombLevelScenario, RunningOutOfTimeOpensTheReviveOfferAndARevivePlaysOn) {
  BombGameManagerCasual& c = w.controller();
  w.CloseInstructions();
  w.TapEmpty();
  w.harness.TickSeconds(21.0);
  EXPECT_EQ(c.currentGameState(), GameState::ExtraEventTimeOut);
  EXPECT_TRUE(w.revive().shown);
  EXPECT_EQ(w.revive().placement, "revive");
  EXPECT_EQ(w.hud().gameOverCaption, "OUT OF TIME");

  // A revive granted within the second after the time-out keeps the bomb on screen.
  c.UseSecondChance(w.revive().bonus);
  w.harness.TickSeconds(1.5);
  EXPECT_EQ(c.currentGameState(), GameState::Ready);
  ASSERT_NE(c.currentBombObject(), nullptr);
  EXPECT_TRUE(c.currentBombObject()->activeSelf());
  EXPECT_EQ(w.hud().clock, "00:15");

  // The second time-out of the level is final.
  w.TapEmpty();
  w.harness.TickSeconds(16.0);
  EXPECT_EQ(c.currentGameState(), GameState::Transition);
  EXPECT_EQ(w.revive().timesShown, 1);
  EXPECT_EQ(w.user().GetUserModel().FailsCount, 1);
}

}  // namespace
}  // namespace game

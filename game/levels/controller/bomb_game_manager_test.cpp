// The level controller's level-wide rules on small bombs of tap-to-solve modules: the timer
// highlight, a time-out without a revive window, the stored counters and the bonus-time
// texts. The bomb's own rules (choice, judging, clock) are the round's tests.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "game/levels/controller/level_test_fixtures.h"

namespace game {
namespace {

using testing::BombGameManagerTest;
using testing::LevelTestWorld;

TEST_F(BombGameManagerTest, TheTimerHighlightCountsLevelsFromOne) {
  // Levels 2 to 6 highlight the timer: index 0 is level 1, index 1 is level 2.
  for (const auto& [index, highlighted] : {std::pair{0, false}, std::pair{1, true}}) {
    LevelTestWorld world("defuse-highlight");
    world.config->m_SelectTimerLevelsRange = {2, 6};
    world.levels->levels = {{1, {1}}, {2, {1}}};
    world.prefs->SetInt("PlayerOverallProgress", index);
    world.WriteBomb(1, 2);
    world.WriteScene();
    world.Load();
    world.harness.Tick(2);
    EXPECT_EQ(world.controller().currentLevel(), index);
    EXPECT_EQ(world.hud().timerHighlighted, highlighted) << "level index " << index;
  }
}

TEST_F(BombGameManagerTest, TheTimerHighlightOnTheSecondBombAndOnAReplayCountsLevelsFromOne) {
  // Level index 1 is level 2, the first highlighted one; level 1 (index 0) would not be.
  w.config->m_SelectTimerLevelsRange = {2, 6};
  w.levels->levels = {{1, {1}}, {2, {1, 2}}};
  w.prefs->SetInt("PlayerOverallProgress", 1);
  w.WriteBomb(1, 1);
  w.WriteBomb(2, 2, R"("modulesToSolve": 2)");
  w.WriteScene(/*withRevive=*/false);
  w.Load();
  w.harness.Tick(2);
  ASSERT_EQ(c().currentLevel(), 1);
  StartPlay();
  ASSERT_TRUE(w.TapModule(w.listed(0)));
  w.hud().timerHighlighted = false;
  w.harness.TickSeconds(3.0);
  ASSERT_EQ(c().CurrentLevelProgression(), 1);
  EXPECT_TRUE(w.hud().timerHighlighted) << "the second bomb";

  // The second bomb runs out of time; without a revive window the level is replayed.
  StartPlay();
  w.hud().timerHighlighted = false;
  w.harness.TickSeconds(35.0);
  ASSERT_EQ(c().CurrentLevelProgression(), 0);
  ASSERT_EQ(c().currentGameState(), GameState::Ready);
  EXPECT_TRUE(w.hud().timerHighlighted) << "the replay";
}

TEST_F(BombGameManagerTest, TheBombAmountIsTheLevelsBombsSoTheToolStaysAtEachStart) {
  Start(3, R"("modulesToSolve": 2)", 2.0F, /*withRevive=*/false);
  EXPECT_EQ(c().currentBombAmount(), 2);
  c().SetTool(Tool::Cutter);
  StartPlay();
  w.harness.TickSeconds(2.5);
  ASSERT_EQ(c().currentGameState(), GameState::Transition);
  w.harness.TickSeconds(2.5);
  ASSERT_EQ(c().currentGameState(), GameState::Ready) << "the lost level restarts";
  EXPECT_EQ(c().currentBombAmount(), 2);
  EXPECT_EQ(c().tool(), Tool::Cutter) << "the player keeps the tool in hand";
}

TEST_F(BombGameManagerTest, TheGameSceneBecomesActiveAndOwnsTheBombs) {
  // The game scene loads beside the loading scene, which was active until then.
  w.levels->levels = {{1, {1}}};
  w.WriteBomb(1, 2);
  w.WriteScene();
  engine::World& world = w.harness.world();
  engine::Scene* loading = world.CreateScene("Loading");
  ASSERT_TRUE(world.SetActiveScene(loading));
  w.harness.LoadScene("Level", engine::LoadSceneMode::Additive);
  w.harness.Tick(2);
  ASSERT_NE(world.activeScene(), nullptr);
  EXPECT_EQ(world.activeScene()->name(), "Level");
  ASSERT_NE(c().currentBombObject(), nullptr);
  EXPECT_EQ(c().currentBombObject()->scene(), world.activeScene()) << "the bomb belongs to the game scene";
}

TEST_F(BombGameManagerTest, WithoutAReviveWindowATimeOutEndsTheLevelAndItIsPlayedAgain) {
  Start(3, R"("modulesToSolve": 2)", 2.0F, /*withRevive=*/false);
  StartPlay();
  w.harness.TickSeconds(2.5);
  EXPECT_EQ(c().currentGameState(), GameState::Transition);
  EXPECT_EQ(w.user().GetUserModel().FailsCount, 1);
  w.harness.TickSeconds(2.5);
  EXPECT_EQ(c().currentGameState(), GameState::Ready) << "the lost level restarts at its first bomb";
  EXPECT_EQ(c().CurrentLevelProgression(), 0);
  ASSERT_NE(c().currentBombObject(), nullptr);
  EXPECT_FALSE(c().secondChanceUsed());
}

TEST_F(BombGameManagerTest, TheLevelCountersAreStored) {
  Start(3, R"("modulesToSolve": 2)", 2.0F);
  EXPECT_EQ(w.prefs->GetInt("attemptsCounter"), 1) << "one attempt started";
  EXPECT_EQ(w.prefs->GetInt("levelStartSessionCounter"), 1);
  StartPlay();
  w.harness.TickSeconds(2.5);
  c().UseSecondChance(10.0F);
  EXPECT_EQ(w.prefs->GetInt("reviveCounter"), 1);
  EXPECT_EQ(w.prefs->GetInt("reviveSessionCounter"), 1);
  EXPECT_EQ(w.prefs->GetInt("currentLevelProgression"), 0);
}

TEST_F(BombGameManagerTest, TheBonusTimeTextParameters) {
  Start(3, R"("modulesToSolve": 2)");
  struct Case {
    int duration;
    float multiplier;
    const char* name;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {30, 1.3F, "time_multiplier_value", "1"},
      {30, 2.0F, "time_multiplier_value", "2"},
      {600, 1.3F, "time_multiplier_minutes_value", "10"},
      {90, 1.3F, "time_multiplier_minutes_seconds_value", "01:30"},
      {3725, 1.3F, "time_multiplier_minutes_seconds_value", "01:02:05"},
      {30, 1.3F, "something_else", std::nullopt},
  };
  for (const Case& k : cases) {
    w.config->m_bonusConfig = {k.duration, k.multiplier};
    EXPECT_EQ(c().GetLocalizedParameter(k.name), k.expected) << k.name << " " << k.duration;
  }
}

}  // namespace
}  // namespace game

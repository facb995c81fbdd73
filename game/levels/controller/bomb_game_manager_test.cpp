// The level controller's rules on small bombs of tap-to-solve modules: which modules are
// drawn, how completions are judged, the clock, the instruction checks, and the faults the
// controller deliberately handles more soundly than a literal reading would.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/testing/log_capture.h"
#include "game/levels/controller/level_test_world.h"

namespace game {
namespace {

using testing::LevelTestWorld;

class BombGameManagerTest : public ::testing::Test {
 protected:
  /// A one-level game whose only bomb has `modules` modules and the given BombInfo fields.
  void Start(int modules, const std::string& fields, float timer = 30.0F, bool withRevive = true) {
    w.levels->levels = {{1, {1, 2}}};
    w.timers->DefaultTimer = timer;
    w.WriteBomb(1, modules, fields);
    w.WriteBomb(2, 2, R"("modulesToSolve": 2)");
    w.WriteScene(withRevive);
    w.Load();
    w.harness.Tick(2);
  }
  void StartPlay() {
    w.CloseInstructions();
    w.TapEmpty();
    ASSERT_EQ(c().currentGameState(), GameState::Play);
  }
  BombGameManagerCasual& c() { return w.controller(); }
  std::set<int> Chosen() { return {c().modulesOrder.begin(), c().modulesOrder.begin() + c().modulesToSolve}; }
  LevelTestWorld w{"defuse-controller"};
};

struct ChoiceCase {
  const char* name;
  int modules;
  const char* fields;
  int expectedToSolve;
  std::set<int> expectedChosen;  // empty: any
};

TEST_F(BombGameManagerTest, DrawsTheModulesToSolve) {
  const ChoiceCase cases[] = {
      {"zero asks for one, the first mandatory", 4, R"("modulesToSolve": 0, "mandatoryModulesID": [2])", 1, {2}},
      {"more than the bomb has asks for all", 3, R"("modulesToSolve": 9)", 3, {0, 1, 2}},
      {"the first mandatory ones only",
       6,
       R"("modulesToSolve": 3, "mandatoryModulesID": [5, 1, 4, 0, 2])",
       3,
       {5, 1, 4}},
      {"mandatory ones then random fill", 5, R"("modulesToSolve": 3, "mandatoryModulesID": [4])", 3, {}},
  };
  for (const ChoiceCase& k : cases) {
    LevelTestWorld world("defuse-choice");
    world.levels->levels = {{1, {1}}};
    world.WriteBomb(1, k.modules, k.fields);
    world.WriteScene();
    world.Load();
    world.harness.Tick(2);
    BombGameManagerCasual& controller = world.controller();
    EXPECT_EQ(controller.modulesToSolve, k.expectedToSolve) << k.name;
    std::set<int> chosen(controller.modulesOrder.begin(), controller.modulesOrder.begin() + controller.modulesToSolve);
    EXPECT_EQ(chosen.size(), static_cast<size_t>(k.expectedToSolve)) << k.name << ": chosen indices are distinct";
    if (!k.expectedChosen.empty()) {
      EXPECT_EQ(chosen, k.expectedChosen) << k.name;
    } else {
      EXPECT_TRUE(chosen.contains(4)) << k.name << ": the mandatory module is always drawn";
    }
    EXPECT_EQ(world.hud().cards.size(), static_cast<size_t>(k.expectedToSolve)) << k.name;
  }
}

TEST_F(BombGameManagerTest, AFixedOrderListsEveryModuleInIndexOrder) {
  Start(4, R"("modulesToSolve": 2, "fixedModuleOrder": true)");
  EXPECT_EQ(c().modulesOrder, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(c().modulesToSolve, 2);
}

TEST_F(BombGameManagerTest, ASecondReportOfAnAcceptedModuleCostsThePenalty) {
  Start(3, R"("modulesToSolve": 2, "m_PenaltyDeltaTime": 5)");
  StartPlay();
  ASSERT_TRUE(w.TapModule(w.listed(0)));
  EXPECT_EQ(c().solvedCount(), 1);
  const float before = c().m_TimeLeft;
  c().OnModuleCompleted(w.module(w.listed(0)));
  EXPECT_FLOAT_EQ(c().m_TimeLeft, before - 5.0F);
  EXPECT_EQ(c().solvedCount(), 1);
}

TEST_F(BombGameManagerTest, ThePenaltyBelowSixSecondsShowsTheClockAndFlashesOnce) {
  Start(3, R"("modulesToSolve": 2)", 7.0F);
  StartPlay();
  w.harness.TickSeconds(1.5);  // about 5.5 s left: the clock flashed on crossing 6 s
  ASSERT_TRUE(w.TapModule(w.decoys()[0]));
  EXPECT_EQ(w.hud().clock, "00:02");
  EXPECT_EQ(std::count(w.hud().clockTriggers.begin(), w.hud().clockTriggers.end(), "Flash"), 1);
}

TEST_F(BombGameManagerTest, ABombWithoutCountdownNeverCountsAndItsFirstMistakeEndsTheTime) {
  Start(3, R"("modulesToSolve": 2, "useExtraTime": false)");
  EXPECT_FALSE(w.hud().clockVisible);
  StartPlay();
  w.harness.TickSeconds(5.0);
  EXPECT_EQ(c().currentGameState(), GameState::Play);
  ASSERT_TRUE(w.TapModule(w.decoys()[0]));
  EXPECT_EQ(c().currentGameState(), GameState::ExtraEventTimeOut);
  EXPECT_TRUE(w.revive().shown);
}

TEST_F(BombGameManagerTest, ReopeningTheInstructionsCostsACheckAndClosingThemPausesTheClock) {
  Start(3, R"("modulesToSolve": 2)");
  StartPlay();
  EXPECT_EQ(w.hud().checks, 1);
  w.hud().reopen();
  EXPECT_TRUE(w.hud().panelVisible);
  EXPECT_TRUE(c().inGameInstructions());
  EXPECT_EQ(w.hud().checks, 0);

  w.CloseInstructions();
  EXPECT_EQ(c().currentGameState(), GameState::Ready);
  EXPECT_FALSE(c().inGameInstructions());
  const float left = c().m_TimeLeft;
  w.harness.TickSeconds(2.0);
  EXPECT_FLOAT_EQ(c().m_TimeLeft, left) << "the countdown waits for the next press";

  w.hud().reopen();
  EXPECT_FALSE(w.hud().panelVisible) << "no check left";
}

TEST_F(BombGameManagerTest, ACompletionReportedDuringTheReviveOfferIsJudgedWhenPlayResumes) {
  Start(3, R"("modulesToSolve": 2)", 3.0F);
  StartPlay();
  w.harness.TickSeconds(3.5);
  ASSERT_EQ(c().currentGameState(), GameState::ExtraEventTimeOut);
  // A module that finishes late (a hold released after the time-out) reports now.
  ModuleClass& late = w.module(w.listed(1));
  late.CompletedModule();
  EXPECT_FALSE(w.hud().cards[1].checked) << "nothing is judged outside play";

  c().UseSecondChance(10.0F);
  w.harness.Tick();
  w.TapEmpty();
  EXPECT_TRUE(w.hud().cards[1].checked);
  EXPECT_EQ(c().solvedCount(), 1);
  ASSERT_TRUE(w.TapModule(w.listed(0)));
  EXPECT_EQ(c().currentGameState(), GameState::Transition) << "the bomb can still be defused";
}

TEST_F(BombGameManagerTest, ABombWithoutModulesIsReportedAndCountsAsSolved) {
  engine::testing::LogCapture log;
  Start(0, R"("modulesToSolve": 1)");
  EXPECT_EQ(log.Count("has no modules"), 1);
  w.harness.TickSeconds(3.0);
  EXPECT_EQ(c().CurrentLevelProgression(), 1) << "the level moved on to its next bomb";
  EXPECT_EQ(c().bombModules().size(), 2U);
}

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
    EXPECT_EQ(world.controller().currentLevel, index);
    EXPECT_EQ(world.hud().timerHighlighted, highlighted) << "level index " << index;
  }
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
  EXPECT_FALSE(c().secondChanceUsed);
}

TEST_F(BombGameManagerTest, AHeldModuleStopsTheClock) {
  Start(3, R"("modulesToSolve": 2)");
  StartPlay();
  c().HoldModule(true);
  const float left = c().m_TimeLeft;
  w.harness.TickSeconds(1.0);
  EXPECT_FLOAT_EQ(c().m_TimeLeft, left);
  c().HoldModule(false);
  w.harness.TickSeconds(1.0);
  EXPECT_LT(c().m_TimeLeft, left);
}

TEST_F(BombGameManagerTest, AHandHintShowsAfterTheDelayWithoutATouch) {
  Start(3, R"("modulesToSolve": 2)");
  w.harness.TickSeconds(4.5);
  EXPECT_EQ(w.hintsShown(), 0);
  w.harness.TickSeconds(1.0);
  EXPECT_EQ(w.hintsShown(), 1) << "one hint after 5 s without a touch";

  StartPlay();
  EXPECT_EQ(w.hintsShown(), 0) << "the first press hides it";
  w.harness.TickSeconds(3.0);
  w.harness.PressAt({5.0F, 5.0F});  // a touch that is held keeps the hint away
  w.harness.TickSeconds(4.0);
  EXPECT_EQ(w.hintsShown(), 0);
  w.harness.ReleaseAt({5.0F, 5.0F});
  w.harness.TickSeconds(5.5);
  EXPECT_EQ(w.hintsShown(), 1);
  w.harness.TickSeconds(6.0);
  EXPECT_EQ(w.hintsShown(), 1) << "a hint stays on screen until the next touch";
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

// One bomb's round on small bombs of tap-to-solve modules: which modules are drawn, how
// completions are judged, the clock and its penalties, the instruction checks, and the
// faults the round deliberately handles more soundly than a literal reading would.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/testing/log_capture.h"
#include "game/levels/controller/level_test_fixtures.h"

namespace game {
namespace {

using testing::LevelTestWorld;
using testing::TapToSolveModule;

// The tests put a small bomb on the table, enter Play, then tap modules or let time pass, and read
// the outcome from the controller and from what the HUD was told to show. The fixture's Start and
// StartPlay cover tests on the usual setup, in that order because reports are judged only in Play.
// Tests that loop over cases or need their own level list build a LevelTestWorld instead.
class BombRoundTest : public testing::BombGameManagerTest {};

// One row of the drawing test. The fields text is a JSON fragment placed in the bomb's file, so
// each row changes only what it names.
struct ChoiceCase {
  const char* name;
  int modules;
  const char* fields;
  // The count after clamping to what the bomb has: asking for 0 gives 1, asking for 9 of 3 modules
  // gives 3.
  int expectedToSolve;
  std::set<int> expectedChosen;  // empty: any
};

TEST_F(BombRoundTest, DrawsTheModulesToSolve) {
  // In the third row five modules are mandatory but three are asked for, so 5, 1 and 4 are taken
  // in list order and 0 and 2 become decoys. In the last row module 4 is fixed and two more are
  // random, so no full set can be expected.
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
    // A new world for each row keeps one bomb's draw and cards out of the next.
    LevelTestWorld world("defuse-choice");
    world.levels->levels = {{1, {1}}};
    world.WriteBomb(1, k.modules, k.fields);
    world.WriteScene();
    world.Load();
    world.harness.Tick(2);
    BombGameManagerCasual& controller = world.controller();
    EXPECT_EQ(controller.modulesToSolve(), k.expectedToSolve) << k.name;
    // Entries past modulesToSolve are decoys. The order is shuffled, so the drawn part is compared
    // as a set.
    std::set<int> chosen(controller.modulesOrder().begin(),
                         controller.modulesOrder().begin() + controller.modulesToSolve());
    // A set drops repeats: an index drawn twice among three would leave a size of 2.
    EXPECT_EQ(chosen.size(), static_cast<size_t>(k.expectedToSolve)) << k.name << ": chosen indices are distinct";
    if (!k.expectedChosen.empty()) {
      EXPECT_EQ(chosen, k.expectedChosen) << k.name;
    } else {
      EXPECT_TRUE(chosen.contains(4)) << k.name << ": the mandatory module is always drawn";
    }
    // Decoys get no card, so the card count equals the modules to solve.
    EXPECT_EQ(world.hud().cards.size(), static_cast<size_t>(k.expectedToSolve)) << k.name;
  }
}

// The order covers the decoys too: 2 and 3 are still listed, though only 0 and 1 must be solved.
TEST_F(BombRoundTest, AFixedOrderListsEveryModuleInIndexOrder) {
  Start(4, R"("modulesToSolve": 2, "fixedModuleOrder": true)");
  EXPECT_EQ(c().modulesOrder(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(c().modulesToSolve(), 2);
}

TEST_F(BombRoundTest, ASecondReportOfAnAcceptedModuleCostsThePenalty) {
  Start(3, R"("modulesToSolve": 2, "m_PenaltyDeltaTime": 5)");
  StartPlay();
  ASSERT_TRUE(w.TapModule(w.listed(0)));
  EXPECT_EQ(c().solvedCount(), 1);
  const float before = c().timeLeft();
  // The second report goes straight to the controller, with no frame in between, so the clock can
  // differ only by the penalty of 5.
  c().OnModuleCompleted(w.module(w.listed(0)));
  EXPECT_FLOAT_EQ(c().timeLeft(), before - 5.0F);
  EXPECT_EQ(c().solvedCount(), 1);
}

TEST_F(BombRoundTest, ThePenaltyBelowSixSecondsShowsTheClockAndFlashesOnce) {
  Start(3, R"("modulesToSolve": 2)", 7.0F);
  StartPlay();
  w.harness.TickSeconds(1.5);  // about 5.5 s left: the clock flashed on crossing 6 s
  ASSERT_TRUE(w.TapModule(w.decoys()[0]));
  EXPECT_EQ(w.hud().clock, "00:02");
  EXPECT_EQ(std::count(w.hud().clockTriggers.begin(), w.hud().clockTriggers.end(), "Flash"), 1);
}

// With no countdown there are no seconds to take a penalty from, so the first wrong report reaches
// the time-end check at zero or below and brings the revive offer.
TEST_F(BombRoundTest, ABombWithoutCountdownNeverCountsAndItsFirstMistakeEndsTheTime) {
  Start(3, R"("modulesToSolve": 2, "useExtraTime": false)");
  EXPECT_FALSE(w.hud().clockVisible);
  StartPlay();
  w.harness.TickSeconds(5.0);
  EXPECT_EQ(c().currentGameState(), GameState::Play);
  ASSERT_TRUE(w.TapModule(w.decoys()[0]));
  EXPECT_EQ(c().currentGameState(), GameState::ExtraEventTimeOut);
  EXPECT_TRUE(w.revive().shown);
}

TEST_F(BombRoundTest, ReopeningTheInstructionsCostsACheckAndClosingThemPausesTheClock) {
  Start(3, R"("modulesToSolve": 2)");
  StartPlay();
  EXPECT_EQ(w.hud().checks, 1);
  w.hud().reopen();
  EXPECT_TRUE(w.hud().panelVisible);
  EXPECT_TRUE(c().inGameInstructions());
  EXPECT_EQ(w.hud().checks, 0);

  // Closing returns the level to Ready, not Play, so the clock stays still until a press.
  w.CloseInstructions();
  EXPECT_EQ(c().currentGameState(), GameState::Ready);
  EXPECT_FALSE(c().inGameInstructions());
  const float left = c().timeLeft();
  w.harness.TickSeconds(2.0);
  EXPECT_FLOAT_EQ(c().timeLeft(), left) << "the countdown waits for the next press";

  // The single check went on the first reopening, so this click leaves the panel closed.
  w.hud().reopen();
  EXPECT_FALSE(w.hud().panelVisible) << "no check left";
}

TEST_F(BombRoundTest, ACompletionReportedDuringTheReviveOfferIsJudgedWhenPlayResumes) {
  Start(3, R"("modulesToSolve": 2)", 3.0F);
  StartPlay();
  w.harness.TickSeconds(3.5);
  ASSERT_EQ(c().currentGameState(), GameState::ExtraEventTimeOut);
  // A module that finishes late (a hold released after the time-out) reports now.
  ModuleClass& late = w.module(w.listed(1));
  // The module marks itself completed here and will not report again, so the round has to keep
  // this report rather than drop it.
  late.CompletedModule();
  EXPECT_FALSE(w.hud().cards[1].checked) << "nothing is judged outside play";

  c().UseSecondChance(10.0F);
  w.harness.Tick();
  // The revive leaves the level in Ready; this press resumes Play, and the held report is judged
  // then.
  w.TapEmpty();
  EXPECT_TRUE(w.hud().cards[1].checked);
  EXPECT_EQ(c().solvedCount(), 1);
  // With the held report accepted, this is the second of two modules and completes the bomb.
  ASSERT_TRUE(w.TapModule(w.listed(0)));
  EXPECT_EQ(c().currentGameState(), GameState::Transition) << "the bomb can still be defused";
}

TEST_F(BombRoundTest, ABombWithoutModulesIsReportedAndCountsAsSolved) {
  engine::testing::LogCapture log;
  Start(0, R"("modulesToSolve": 1)");
  EXPECT_EQ(log.Count("has no modules"), 1);
  w.harness.TickSeconds(3.0);
  EXPECT_EQ(c().CurrentLevelProgression(), 1) << "the level moved on to its next bomb";
  // The first bomb had no modules, so these two belong to the next one.
  EXPECT_EQ(c().bombModules().size(), 2U);
}

TEST_F(BombRoundTest, AReviveSoonAfterTheTimeOutKeepsTheBombShown) {
  Start(3, R"("modulesToSolve": 2)", 2.0F);
  StartPlay();
  w.harness.TickSeconds(2.1);
  ASSERT_EQ(c().currentGameState(), GameState::ExtraEventTimeOut);
  // The revive comes before the bomb is hidden, one second after the time-out.
  w.harness.TickSeconds(0.3);
  c().UseSecondChance(10.0F);
  // Together with the 0.3 seconds above this runs past the one-second hiding delay, so a hide
  // still pending after the revive would show up here.
  w.harness.TickSeconds(1.5);
  ASSERT_NE(c().currentBombObject(), nullptr);
  EXPECT_TRUE(c().currentBombObject()->activeSelf());
}

TEST_F(BombRoundTest, AReviveOnABombWithoutCountdownShowsTheClockItCounts) {
  Start(3, R"("modulesToSolve": 2, "useExtraTime": false)");
  StartPlay();
  ASSERT_TRUE(w.TapModule(w.decoys()[0]));
  ASSERT_EQ(c().currentGameState(), GameState::ExtraEventTimeOut);
  c().UseSecondChance(15.0F);
  EXPECT_TRUE(w.hud().clockVisible);
  EXPECT_EQ(w.hud().clock, "00:15");
  w.harness.Tick();
  w.TapEmpty();
  w.harness.TickSeconds(2.0);
  // Two of the 15 seconds pass, leaving about 13; the bound of 14 allows for frame steps.
  EXPECT_LT(c().timeLeft(), 14.0F) << "the granted time counts";
  EXPECT_TRUE(w.hud().clockVisible);
}

TEST_F(BombRoundTest, ARefusedReviveTellsTheModulesOfTheGameOverOnTheirBomb) {
  Start(3, R"("modulesToSolve": 2)", 2.0F);
  StartPlay();
  w.harness.TickSeconds(2.5);
  ASSERT_EQ(c().currentGameState(), GameState::ExtraEventTimeOut);
  int modules = 0;
  for (ModuleClass* module : c().bombModules()) {
    // Only this module type adds to the counter compared below, so another type would make the
    // totals disagree.
    ASSERT_NE(dynamic_cast<TapToSolveModule*>(module), nullptr);
    ++modules;
  }
  // The counter is static and outlives the modules, which are gone after the refusal; only its
  // increase is meaningful.
  const int before = TapToSolveModule::gameOversEverywhere;
  c().RefuseSecondChance();
  // Every module heard of the game over once, before its bomb (and the module) went.
  EXPECT_EQ(TapToSolveModule::gameOversEverywhere - before, modules);
  EXPECT_EQ(c().currentBombObject(), nullptr) << "the bomb went after the game over";
}

TEST_F(BombRoundTest, TheTutorialStageNeverGoesBackAtTheHandOver) {
  // The hand-over on the third level's second bomb stores stage 2 for a player before it
  // when the bomb has no removable part to point at.
  for (const auto& [stored, expected] : {std::pair{1, 2}, std::pair{3, 3}}) {
    LevelTestWorld world("defuse-tutorial-stage");
    // A capture for each pass starts the warning count at zero.
    const engine::testing::LogCapture log(engine::log::Level::Warning);
    world.levels->levels = {{1, {1}}, {2, {1}}, {3, {1, 2}}};
    // Progress counts from zero, so 2 selects the third level, the one with two bombs.
    world.prefs->SetInt("PlayerOverallProgress", 2);
    world.prefs->SetInt(BombGameManager::kTutorialKey, stored);
    world.WriteBomb(1, 1);
    world.WriteBomb(2, 2);
    world.WriteScene();
    world.Load();
    world.harness.Tick(2);
    ASSERT_EQ(world.controller().currentLevel(), 2);
    world.CloseInstructions();
    world.TapEmpty();
    // Bomb 1 has one module, so a single tap completes it; the wait that follows covers the delay
    // before the second bomb is set up.
    ASSERT_TRUE(world.TapModule(world.listed(0)));
    world.harness.TickSeconds(3.0);
    ASSERT_EQ(world.controller().CurrentLevelProgression(), 1) << "the second bomb is on the table";
    EXPECT_EQ(world.prefs->GetInt(BombGameManager::kTutorialKey), expected) << "stored stage " << stored;
    // A second bomb without a removable part has nothing to point at: only a warning.
    EXPECT_EQ(log.Count("needs exactly one removable part"), 1);
  }
}

TEST_F(BombRoundTest, AHeldModuleStopsTheClock) {
  Start(3, R"("modulesToSolve": 2)");
  StartPlay();
  c().HoldModule(true);
  const float left = c().timeLeft();
  w.harness.TickSeconds(1.0);
  EXPECT_FLOAT_EQ(c().timeLeft(), left);
  c().HoldModule(false);
  w.harness.TickSeconds(1.0);
  EXPECT_LT(c().timeLeft(), left);
}


TEST_F(BombRoundTest, SettingUpABombEndsAHoldLeftByTheLastOne) {
  Start(3, R"("modulesToSolve": 2)");
  StartPlay();
  c().HoldModule(true);  // a holder that never let go
  // The hold flag belongs to the round, not to a bomb, so setup has to clear it or the next
  // countdown would never run.
  c().SetupNextBomb(0, false, true);
  EXPECT_FALSE(c().holdingModule()) << "the new bomb is not frozen";
}

}  // namespace
}  // namespace game

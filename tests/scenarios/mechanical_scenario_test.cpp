// The levels of the mechanical modules (gauge, pull pin, clock, hourglass) played like a
// player plays them, through the automation driver: read the cards, find each module by what
// it shows, work it the way its solve hint says (hold the gauge, drag the pin, step the clock
// to the card's hour and confirm, turn the bomb until the hourglass's finish chamber is the
// lower one and wait), and go on to the next bomb.
#include <string>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class MechanicalScenario : public scenarios::BombPlayer {
 protected:
  /// A later session that starts on level `number` (past the tutorial).
  void LaunchAtLevel(int number) {
    app = GameSession::Launch(7);
    Send({{"cmd", "prefs"}, {"key", "tutorial"}, {"value", 3}, {"type", "int"}});
    Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", number - 1}, {"type", "int"}});
    Send({{"cmd", "tick"}, {"seconds", 8.0}});
    ASSERT_NO_FATAL_FAILURE(PassMap());  // past the first levels the map opens first
    ASSERT_EQ(Level()["levelIndex"], number - 1);
    ASSERT_EQ(Level()["gameState"], "Ready");
  }

  /// The first unsolved module of `kind` on the bomb, as automation reports it.
  Json FirstOfKind(const std::string& kind) {
    const Json level = Level();
    for (const Json& m : level["modules"]) {
      if (m["kind"] == kind && !m["completed"].get<bool>()) return m;
    }
    return Json::object();
  }
};

TEST_F(MechanicalScenario, TheMechanicalLevelsArePlayedByReadingTheCardsAndEveryBombDefuses) {
  for (const int number : {18, 24, 30, 36}) {
    ASSERT_NO_FATAL_FAILURE(LaunchAtLevel(number));
    if (number == 18) {
      // The first bomb's gauge, held a second and let go, drains: no report, no penalty.
      CloseInstructions();
      const Json gauge = FirstOfKind("PressureMeter");
      ASSERT_TRUE(gauge.contains("view")) << Level()["modules"].dump();
      EXPECT_EQ(gauge["view"]["label"], "PSI");
      const std::string button = gauge["solve"]["steps"][0]["target"];
      Send({{"cmd", "press"}, {"object", button}});
      Send({{"cmd", "tick"}, {"seconds", 1.0}});
      const float timeHeld = Level()["timeLeft"].get<float>();
      const float held = ModuleState(gauge["path"])["view"]["fill"].get<float>();
      EXPECT_GT(held, 0.25F);
      Send({{"cmd", "tick"}, {"seconds", 0.5}});
      EXPECT_FLOAT_EQ(Level()["timeLeft"].get<float>(), timeHeld) << "the countdown stands still while held";
      Send({{"cmd", "release"}, {"object", button}});
      Send({{"cmd", "tick"}, {"seconds", 0.5}});
      const Json after = ModuleState(gauge["path"]);
      EXPECT_LT(after["view"]["fill"].get<float>(), held + 0.2F) << "let go, it drains";
      EXPECT_EQ(after["view"]["lamp"], "grey");
      EXPECT_FALSE(after["completed"].get<bool>());
    }
    const int bombs = Level()["bombs"].get<int>();
    EXPECT_GE(bombs, 2);
    EXPECT_TRUE(DefuseLevel()) << "level " << number;
    EXPECT_EQ(Progress(), number) << "level " << number << " is won";
    app.reset();
  }
}

TEST_F(MechanicalScenario, BallsThatFinishJustAfterTheTimeRunsOutAreJudgedWhenPlayResumes) {
  // Level 18's last bomb: an hourglass, a wire and a switch.
  ASSERT_NO_FATAL_FAILURE(LaunchAtLevel(18));
  for (int bomb = 0; bomb < 3; ++bomb) {
    ASSERT_TRUE(DefuseBomb());
    Send({{"cmd", "tick"}, {"seconds", 3.0}});
    CloseAd();
  }
  ASSERT_EQ(Level()["bombIndex"], 3);
  ASSERT_NO_FATAL_FAILURE(StartClock());
  ASSERT_FALSE(FirstOfKind("HourGlass").empty());
  // Turned over in the last half second: the balls roll on while the revive offer is open.
  Send({{"cmd", "tick"}, {"seconds", Level()["timeLeft"].get<double>() - 0.45}});
  Send({{"cmd", "drag"}, {"from", {540, 1600}}, {"to", {540, 1960}}, {"seconds", 0.4}, {"touch", true}});
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["level"]["gameState"] == "ExtraEventTimeOut"; }, 2.0));
  Send({{"cmd", "tick"}, {"seconds", 3.0}});
  const Json glass = FirstOfKind("HourGlass");
  const bool finishedOutsidePlay = glass.empty();
  ASSERT_TRUE(finishedOutsidePlay) << "the balls ran in during the offer: " << Level()["modules"].dump();
  const Json during = Level();
  for (const Json& card : during["cards"]) {
    if (card["kind"] == "HourGlass") {
      EXPECT_FALSE(card["checked"].get<bool>()) << "not judged outside Play";
    }
  }
  const Json revive = Send({{"cmd", "find"}, {"name", "ReviveButton"}});
  ASSERT_EQ(revive["count"], 1);
  Send({{"cmd", "tap"}, {"object", revive["objects"][0]["path"]}});
  Send({{"cmd", "tick"}});
  Send({{"cmd", "ad"}, {"action", "watch"}});
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  ASSERT_EQ(Level()["gameState"], "Ready");
  Send({{"cmd", "tap"}, {"at", {540, 1700}}});  // Play resumes
  Send({{"cmd", "tick"}});
  bool judged = false;
  const Json resumed = Level();
  for (const Json& card : resumed["cards"]) {
    if (card["kind"] == "HourGlass") judged = card["checked"].get<bool>();
  }
  EXPECT_TRUE(judged) << "the held report is judged: " << resumed["cards"].dump();
}

}  // namespace

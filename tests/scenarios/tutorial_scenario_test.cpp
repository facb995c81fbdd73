// The guided first steps on a fresh profile, played through the automation driver: the
// objective, then the hand on the wire, which ignores taps until the tutorial's button cuts
// it; once done the step never comes back; and on level 3 the second bomb points at its one
// removable part.
#include <fstream>
#include <string>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class TutorialScenario : public scenarios::BombPlayer {
 protected:
  void Relaunch() {
    app.reset();  // the previous session ends first
    app = GameSession::Launch(7);
    Send({{"cmd", "tick"}, {"seconds", 8.0}});
  }

  Json Pref(const std::string& key) { return Send({{"cmd", "prefs"}, {"key", key}})["value"]; }

  /// The path of the one module of kind `kind` on the bomb.
  std::string ModuleOfKind(const std::string& kind) {
    std::string path;
    const Json level = Level();
    for (const Json& m : level["modules"]) {
      if (m["kind"] == kind) {
        EXPECT_TRUE(path.empty()) << "one " << kind << " on the bomb";
        path = m["path"];
      }
    }
    return path;
  }
};

TEST_F(TutorialScenario, TheFirstLevelIsGuidedOnceAndLevelThreePointsAtTheRemovablePart) {
  app = GameSession::Launch(7);
  ASSERT_TRUE(TickUntil([](const Json& s) { return s.contains("level"); }, 8.0)) << "the game scene runs a level";
  ASSERT_EQ(Level()["levelIndex"], 0);

  // The objective first, over the first card.
  ASSERT_TRUE(TickUntil(
      [](const Json& s) { return s["tutorial"].is_object() && !s["tutorial"]["target"].get<std::string>().empty(); },
      5.0))
      << State().dump();
  Json tutorial = State()["tutorial"];
  EXPECT_EQ(tutorial["step"], 1);
  EXPECT_EQ(tutorial["text"], "Here s your objective.");
  EXPECT_NE(tutorial["target"].get<std::string>().find("Instructions"), std::string::npos)
      << "the first card is punched: " << tutorial.dump();
  EXPECT_FALSE(tutorial["live"].get<bool>());
  EXPECT_EQ(Pref("is_tutorial_active"), 1);
  // The player closes the instructions while the objective shows; a tap on the wire the
  // first card asks for does nothing.
  CloseInstructions();
  const std::string asked = ModuleFor(Level()["cards"][0], Level());
  ASSERT_FALSE(asked.empty());
  Send({{"cmd", "tap"}, {"object", asked}});
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  EXPECT_FALSE(ModuleState(asked)["completed"].get<bool>()) << "the wire ignores taps during the tutorial";
  EXPECT_NE(Level()["gameState"], "Transition");

  // Then the hand on the wire, and its tap area takes taps.
  ASSERT_TRUE(
      TickUntil([](const Json& s) { return s["tutorial"].is_object() && s["tutorial"]["live"].get<bool>(); }, 10.0));
  tutorial = State()["tutorial"];
  EXPECT_EQ(tutorial["text"], "Tap the wire to defuse it!");
  // The hand points at the wire of the first card (the bomb's other wires are decoys).
  const std::string wire = tutorial["target"];
  ASSERT_FALSE(ModuleState(wire).empty()) << "the hand points at a module of the bomb: " << tutorial.dump();
  EXPECT_TRUE(scenarios::Matches(Level()["cards"][0], ModuleState(wire))) << "the wire the first card asks for";

  EXPECT_EQ(wire, asked);
  EXPECT_FALSE(ModuleState(wire)["completed"].get<bool>());

  // The tutorial's button cuts it, and the level is won.
  Send({{"cmd", "tap"}, {"object", State()["tutorial"]["button"]}});
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  EXPECT_TRUE(ModuleState(wire)["completed"].get<bool>());
  EXPECT_TRUE(State()["tutorial"].is_null());
  EXPECT_EQ(Pref("tutorial"), 1);
  EXPECT_EQ(Pref("is_tutorial_active"), 0);
  // The bomb is defused; the level goes on to its end as usual.
  Send({{"cmd", "tick"}, {"seconds", 3.0}});
  CloseAd();
  for (int bomb = 0; bomb < 4 && !State()["result"].is_object() && Level()["gameState"] != "RankUp"; ++bomb) {
    ASSERT_TRUE(DefuseBomb());
    Send({{"cmd", "tick"}, {"seconds", 3.0}});
    CloseAd();
  }
  CollectReward(Reward::Decline);
  EXPECT_EQ(Progress(), 1);

  // The events of the first step reached the analytics queue.
  {
    std::ifstream events(data / "analytics" / "appmetrica.jsonl");
    const std::string all((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
    for (const char* name :
         {"\"tut_task_start\"", "\"tut_task_completed\"", "\"tut_wire_start\"", "\"tut_wire_completed\""}) {
      EXPECT_NE(all.find(name), std::string::npos) << name;
    }
  }

  // After a restart the step is gone for good.
  Relaunch();
  EXPECT_TRUE(State()["tutorial"].is_null());
  EXPECT_EQ(Send({{"cmd", "find"}, {"component", "Tutorial"}})["count"], 1) << "only the removable-part step is left";

  // An unreadable stored step is kept aside; a player past level 1 does not see step 1.
  Send({{"cmd", "prefs"}, {"key", "tutorial"}, {"value", -4}, {"type", "int"}});
  Relaunch();
  EXPECT_TRUE(State()["tutorial"].is_null());
  EXPECT_EQ(Pref("tutorial"), 1);
  EXPECT_FALSE(Pref("tutorial.unreadable").is_null()) << "the value found is kept aside";

  // Level 3's second bomb: the hand on its one removable part.
  ASSERT_EQ(PlayLevel(), 2);
  CloseInstructions();
  ASSERT_TRUE(DefuseBomb());
  Send({{"cmd", "tick"}, {"seconds", 3.0}});
  CloseAd();
  ASSERT_EQ(Level()["bombIndex"], 1);
  ASSERT_TRUE(
      TickUntil([](const Json& s) { return s["tutorial"].is_object() && s["tutorial"]["live"].get<bool>(); }, 4.0))
      << State().dump();
  tutorial = State()["tutorial"];
  EXPECT_EQ(tutorial["step"], 2);
  const std::string part = ModuleOfKind("RemovablePart");
  ASSERT_FALSE(part.empty());
  EXPECT_EQ(tutorial["target"], part);
  // Its button pulls the part for the player; the step is stored and the bomb played on.
  Send({{"cmd", "tap"}, {"object", tutorial["button"]}});
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  EXPECT_EQ(Pref("tutorial"), 2);
  EXPECT_TRUE(State()["tutorial"].is_null());
  EXPECT_TRUE(DefuseBomb());
}

}  // namespace

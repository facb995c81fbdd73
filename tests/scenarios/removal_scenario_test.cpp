// The removal levels (19, 25, 31, 37) played like a player plays them, through the automation
// driver: the card-reading player takes out batteries, pulls the parts the cards name (by
// colour, or a toy by its name), unscrews the plates first where a plate covers what a card
// asks for, and defuses every bomb. The only penalty is one deliberate tap on a decoy wire.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class RemovalScenario : public scenarios::BombPlayer {
 protected:
  /// A later session that starts on `levelNumber` (1-based), past the tutorial.
  void LaunchAt(int levelNumber) {
    app = GameSession::Launch(7);
    Send({{"cmd", "prefs"}, {"key", "tutorial"}, {"value", 3}, {"type", "int"}});
    Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", levelNumber - 1}, {"type", "int"}});
    Send({{"cmd", "tick"}, {"seconds", 8.0}});
    ASSERT_NO_FATAL_FAILURE(PassMap());  // later levels open on the map
    ASSERT_EQ(Level()["levelIndex"].get<int>(), levelNumber - 1);
  }

  /// Every module the bomb saw completed was one its cards asked for (but `decoy`).
  void ExpectOnlyAskedModulesCompleted(const Json& level, const std::string& decoy = "") {
    for (const Json& m : level["modules"]) {
      if (m["path"] == decoy || !m["completed"].get<bool>()) continue;
      EXPECT_TRUE(m["accepted"].get<bool>()) << m["path"] << " was completed without a card asking for it";
    }
  }

  /// Plays the bombs of the level on screen, checking each, and collects the reward.
  void PlayRemovalLevel(int levelNumber, const std::vector<int>& bombNumbers) {
    const int bombs = Level()["bombs"].get<int>();
    ASSERT_EQ(bombs, static_cast<int>(bombNumbers.size()));
    for (int bomb = 0; bomb < bombs; ++bomb) {
      SCOPED_TRACE("level " + std::to_string(levelNumber) + " bomb " + std::to_string(bomb + 1));
      ASSERT_EQ(Level()["bombIndex"].get<int>(), bomb);
      const std::string path = Level()["modules"][0]["path"];
      EXPECT_EQ(path.rfind("bomb_" + std::to_string(bombNumbers[static_cast<size_t>(bomb)]) + "/", 0), 0U)
          << "the level's own bomb: " << path;
      ASSERT_TRUE(DefuseBomb());
      ExpectOnlyAskedModulesCompleted(Level());
      EXPECT_EQ(Level()["gameState"], "Transition");
      Send({{"cmd", "tick"}, {"seconds", 3.0}});
      CloseAd();
    }
    CollectReward(Reward::Decline);
    EXPECT_EQ(Progress(), levelNumber);
  }

  /// The module of `kind` on the bomb on screen (null when there is none).
  static const Json* FirstOfKind(const Json& level, const std::string& kind) {
    for (const Json& m : level["modules"]) {
      if (m["kind"] == kind) return &m;
    }
    return nullptr;
  }
};

TEST_F(RemovalScenario, LevelNineteenMeetsEachRemovalKindAndOneDecoyCostsThePenalty) {
  ASSERT_NO_FATAL_FAILURE(LaunchAt(19));

  // Bomb 220: a battery pack; its wires are decoys. One deliberate wrong wire first.
  CloseInstructions();
  Json level = Level();
  const Json* pack = FirstOfKind(level, "Batteries");
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ((*pack)["view"]["batteries"], 3);
  EXPECT_EQ((*pack)["solve"]["steps"].size(), 3U) << "a tap for each battery";
  const std::string packPath = (*pack)["path"];
  const std::string decoy = Decoy(level);
  ASSERT_FALSE(decoy.empty());
  const float before = level["timeLeft"].get<float>();
  Send({{"cmd", "tap"}, {"object", decoy}});
  level = Level();
  EXPECT_NEAR(level["timeLeft"].get<float>(), before - 3.0F, 0.1F) << "the decoy costs the penalty";
  ASSERT_TRUE(DefuseBomb());
  level = Level();
  ExpectOnlyAskedModulesCompleted(level, decoy);
  EXPECT_EQ(ModuleState(packPath)["view"]["batteries"], 0);
  const float afterFirst = level["timeLeft"].get<float>();
  EXPECT_GT(afterFirst, before - 3.0F - 10.0F) << "no other penalty on the way";
  Send({{"cmd", "tick"}, {"seconds", 3.0}});
  CloseAd();

  // Bomb 221: the red plug its card names by colour.
  ASSERT_EQ(Level()["bombIndex"], 1);
  CloseInstructions();
  level = Level();
  ASSERT_EQ(level["cards"].size(), 1U);
  EXPECT_EQ(level["cards"][0]["kind"], "RemovablePart");
  EXPECT_EQ(level["cards"][0]["text"], "RED");
  ASSERT_TRUE(DefuseBomb());
  ExpectOnlyAskedModulesCompleted(Level());
  Send({{"cmd", "tick"}, {"seconds", 3.0}});
  CloseAd();

  // Bomb 222: the switch to flip sits behind a screw plate; the hint starts with its screws.
  ASSERT_EQ(Level()["bombIndex"], 2);
  CloseInstructions();
  level = Level();
  const Json* covered = FirstOfKind(level, "Switch");
  ASSERT_NE(covered, nullptr);
  ASSERT_TRUE(covered->contains("cover")) << covered->dump();
  EXPECT_EQ((*covered)["cover"]["view"]["plate"], "on");
  const Json& steps = (*covered)["solve"]["steps"];
  ASSERT_EQ(steps.size(), 12U) << "three taps on each of four screws: " << steps.dump();
  EXPECT_NE(steps[0]["target"].get<std::string>().find("screw_0"), std::string::npos);
  // A tap on the covered switch meets the plate: nothing happens.
  Send({{"cmd", "tap"}, {"object", (*covered)["path"]}});
  Send({{"cmd", "tick"}, {"seconds", 0.4}});
  EXPECT_FALSE(ModuleState((*covered)["path"])["completed"].get<bool>()) << "the plate is in the way";
  ASSERT_TRUE(DefuseBomb());
  const Json after = ModuleState((*covered)["path"]);
  EXPECT_EQ(after["cover"]["view"]["plate"], "off");
  EXPECT_TRUE(after["accepted"].get<bool>());
  ExpectOnlyAskedModulesCompleted(Level());
  EXPECT_EQ(Level()["gameState"], "Transition") << "the plate itself added no card and no penalty";
  Send({{"cmd", "tick"}, {"seconds", 3.0}});
  CloseAd();
  CollectReward(Reward::Decline);
  EXPECT_EQ(Progress(), 19);
}

TEST_F(RemovalScenario, LevelThreesSecondBombAsksForExactlyTheOneRemovablePartTheTutorialHandsOverTo) {
  Launch();
  PlayLevel();
  PlayLevel();
  ASSERT_EQ(Level()["levelIndex"], 2);
  ASSERT_TRUE(DefuseBomb());
  Send({{"cmd", "tick"}, {"seconds", 3.0}});
  CloseAd();
  const Json level = Level();
  std::string partPath;
  ASSERT_EQ(level["bombIndex"], 1);
  int parts = 0;
  for (const Json& m : level["modules"]) {
    if (m["kind"] != "RemovablePart") continue;
    ++parts;
    partPath = m["path"];
  }
  EXPECT_EQ(parts, 1) << "one removable part on bomb 5";
  int partCards = 0;
  for (const Json& card : level["cards"]) partCards += card["kind"] == "RemovablePart" ? 1 : 0;
  EXPECT_EQ(partCards, 1) << "and its card";
  const Json tutorial = State()["tutorial"];
  ASSERT_TRUE(tutorial.is_object()) << "the tutorial points at it";
  EXPECT_EQ(tutorial["target"], partPath);
  ASSERT_TRUE(DefuseBomb());
}

TEST_F(RemovalScenario, LevelsTwentyFiveThirtyOneAndThirtySevenAreDefusedByReadingTheCards) {
  const std::vector<std::pair<int, std::vector<int>>> levels = {
      {25, {223, 224}}, {31, {225, 226, 229}}, {37, {227, 228, 12}}};
  for (const auto& [levelNumber, bombNumbers] : levels) {
    SCOPED_TRACE(levelNumber);
    ASSERT_NO_FATAL_FAILURE(LaunchAt(levelNumber));
    ASSERT_NO_FATAL_FAILURE(PlayRemovalLevel(levelNumber, bombNumbers));
    app.reset();
  }
}

TEST_F(RemovalScenario, WithToolsOnTheScrewdriverIsTakenFromTheToolBarBeforeTheScrews) {
  // A copy of the game whose level controller asks for tools.
  contentDirectory = temp / "content";
  std::filesystem::copy(DEFUSE_CONTENT_DIR, contentDirectory, std::filesystem::copy_options::recursive);
  const std::filesystem::path scene = contentDirectory / "scenes" / "Bomb3D_Casual.json";
  std::stringstream text;
  text << std::ifstream(scene).rdbuf();
  std::string json = text.str();
  const std::string controller = R"({"type": "BombGameManagerCasual", )";
  ASSERT_NE(json.find(controller), std::string::npos);
  json.replace(json.find(controller), controller.size(), controller + R"("useTools": true, )");
  std::ofstream(scene) << json;

  ASSERT_NO_FATAL_FAILURE(LaunchAt(19));
  ASSERT_TRUE(Level()["useTools"].get<bool>());
  EXPECT_EQ(Level()["tool"], "Hand");
  for (int bomb = 0; bomb < 2; ++bomb) {  // the pack and the plug take the hand
    ASSERT_TRUE(DefuseBomb());
    Send({{"cmd", "tick"}, {"seconds", 3.0}});
    CloseAd();
  }
  CloseInstructions();
  const Json level = Level();
  const Json* covered = FirstOfKind(level, "Switch");
  ASSERT_NE(covered, nullptr);
  const Json& steps = (*covered)["solve"]["steps"];
  ASSERT_EQ(steps.size(), 13U) << steps.dump();
  EXPECT_NE(steps[0]["target"].get<std::string>().find("ToolSelection/Tools/Screwdriver"), std::string::npos)
      << "the screwdriver first: " << steps[0].dump();
  // The hand does nothing to a screw.
  Send({{"cmd", "tap"}, {"object", steps[1]["target"]}});
  Send({{"cmd", "tick"}, {"seconds", 0.4}});
  EXPECT_EQ(ModuleState((*covered)["path"])["cover"]["view"]["screws"][0], 3);
  ASSERT_TRUE(DefuseBomb());
  EXPECT_EQ(Level()["tool"], "Screwdriver");
  ExpectOnlyAskedModulesCompleted(Level());
  EXPECT_EQ(Level()["gameState"], "Transition");
}

}  // namespace

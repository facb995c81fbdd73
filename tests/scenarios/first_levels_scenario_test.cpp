// The first fifteen levels played like a player plays them, through the automation driver: read
// the instruction cards, find on the bomb the module each card describes, work it, and go on
// to the next bomb and level. A wrong wire costs the penalty.
#include <algorithm>
#include <fstream>
#include <string>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class FirstLevelsScenario : public scenarios::BombPlayer {};

TEST_F(FirstLevelsScenario, TheFirstFifteenLevelsArePlayedByReadingTheCards) {
  Launch();
  for (int level = 0; level < 15; ++level) {
    ASSERT_EQ(Level()["levelIndex"].get<int>(), level);
    EXPECT_EQ(PlayLevel(), level + 1) << "level " << level + 1 << " leads to the next one";
    EXPECT_EQ(Progress(), level + 1);
  }

  // Each stage of the level flow reached the analytics queue on disk.
  std::ifstream events(data / "analytics" / "appmetrica.jsonl");
  const std::string all((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
  // The remote configuration service is ready at every start now, so the start-up stage
  // reports its applied values rather than a failed initialisation.
  for (const char* name : {"\"level_start\"", "\"sublevel_start\"", "\"sublevel_complete\"", "\"level_completed\"",
                           "\"remote_config_applied\""}) {
    EXPECT_NE(all.find(name), std::string::npos) << name;
  }
}

TEST_F(FirstLevelsScenario, AWrongWireCostsThePenalty) {
  Launch();
  // The first bomb of the game has no countdown; play on to a bomb that has one.
  PlayLevel();
  CloseInstructions();
  const Json level = Level();
  const std::string decoy = Decoy(level);
  ASSERT_FALSE(decoy.empty()) << "level 2 shows a wire that no card lists";
  // The press on the wrong wire starts the clock, and its release cuts the wire.
  const float before = level["timeLeft"].get<float>();
  Send({{"cmd", "tap"}, {"object", decoy}});
  const Json after = Level();
  EXPECT_NEAR(after["timeLeft"].get<float>(), before - 3.0F, 0.1F);
  for (const Json& card : after["cards"]) EXPECT_FALSE(card["checked"].get<bool>());
}

TEST_F(FirstLevelsScenario, ARunOutClockOffersTheReviveAndAWatchedVideoPlaysOn) {
  Launch();
  PlayLevel();  // level 2's bombs have a countdown
  ASSERT_NO_FATAL_FAILURE(RunOutOfTime());
  const Json button = Send({{"cmd", "find"}, {"name", "ReviveButton"}});
  ASSERT_EQ(button["count"], 1);
  Send({{"cmd", "tap"}, {"object", button["objects"][0]["path"]}});
  Send({{"cmd", "tick"}});
  ASSERT_TRUE(State()["adShowing"].get<bool>()) << "the revive video plays";
  Send({{"cmd", "ad"}, {"action", "watch"}});
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  const Json level = Level();
  EXPECT_EQ(level["gameState"], "Ready") << "revived: the clock waits for the next press";
  EXPECT_NEAR(level["timeLeft"].get<float>(), 15.0F, 0.1F);
  EXPECT_EQ(level["bombIndex"], 0) << "the same bomb";
}

TEST_F(FirstLevelsScenario, AGameStartedAgainResumesAtTheLevelReached) {
  Launch();
  PlayLevel();
  ASSERT_NO_FATAL_FAILURE(StartClock());  // in the middle of level 2
  ASSERT_EQ(Level()["levelIndex"], 1);
  app.reset();  // the player quits

  Launch();
  EXPECT_EQ(Level()["levelIndex"], 1) << "the next run starts at level 2";
  EXPECT_EQ(Level()["bombIndex"], 0);
}

TEST_F(FirstLevelsScenario, AGameStartedAgainOnTheDrawnWireLevelDrawsTheWire) {
  // Started again on level 12, the game builds its bomb while the loading screen's camera
  // is still on: the drawn wire must see its presses from the camera showing the bomb then.
  Launch();
  Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", 11}, {"type", "int"}});
  app.reset();

  Launch();
  PassMap();
  ASSERT_EQ(Level()["levelIndex"], 11);
  const Json modules = Level()["modules"];
  ASSERT_TRUE(std::any_of(modules.begin(), modules.end(), [](const Json& m) { return m["kind"] == "WireDrawing"; }));
  EXPECT_EQ(PlayLevel(), 12) << "level 12 is won";
}

}  // namespace

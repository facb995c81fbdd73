// The game's screens as a player sees them in the first levels of a session, played through
// the automation driver: what the first press on the tutorial level does to the cards, the
// HUD around the cards, the first mistake's notification, and the victory flight of the
// coins from the profit counter to the coins panel.
#include <cmath>
#include <string>
#include <vector>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class ScreensScenario : public scenarios::BombPlayer {
 protected:
  /// The one object called `name`, or a failed test.
  Json Find(const std::string& name) {
    const Json found = Send({{"cmd", "find"}, {"name", name}});
    EXPECT_GE(found["count"].get<int>(), 1) << name;
    return found["count"].get<int>() >= 1 ? found["objects"][0] : Json::object();
  }
  float Alpha(const std::string& path) {
    return Send({{"cmd", "get"}, {"object", path}, {"component", "CanvasGroup"}, {"field", "alpha"}})["value"]
        .get<float>();
  }
  static Json Point(const Json& object) { return object["screen"]; }
  static float Distance(const Json& a, const Json& b) {
    const float dx = a[0].get<float>() - b[0].get<float>();
    const float dy = a[1].get<float>() - b[1].get<float>();
    return std::sqrt(dx * dx + dy * dy);
  }
};

TEST_F(ScreensScenario, OnTheTutorialLevelAPressOnTheBannerStartsPlayClosesTheCardsAndTheNextTapWorksAModule) {
  Launch();
  ASSERT_EQ(Level()["levelIndex"], 0);
  ASSERT_TRUE(Level()["instructionsOpen"].get<bool>());
  // The reopen button waits until the player has closed the cards.
  EXPECT_FALSE(Find("ReopenButton")["active"].get<bool>());

  // A press that the cards' touch area never sees: on the test banner.
  Send({{"cmd", "tap"}, {"object", Find("Strip")["path"]}});
  Json level = Level();
  EXPECT_EQ(level["gameState"], "Play");
  EXPECT_FALSE(level["instructionsOpen"].get<bool>()) << "the press that starts play also closes the cards";
  EXPECT_TRUE(Find("ReopenButton")["active"].get<bool>());

  // The very next tap on the listed module works it.
  const Json card = level["cards"][0];
  const std::string module = ModuleFor(card, level);
  ASSERT_FALSE(module.empty());
  const Json steps = ModuleState(module)["solve"]["steps"];
  ASSERT_FALSE(steps.empty());
  ASSERT_EQ(steps[0]["verb"], "tap");
  // On the tutorial level the wire waits for the tutorial: the next tap, where its hand
  // points, works it.
  ASSERT_TRUE(FollowTutorial());
  EXPECT_EQ(State()["tutorial"], nullptr);
  EXPECT_TRUE(ModuleState(module)["completed"].get<bool>() || Level()["gameState"] == "Transition")
      << "the first tap after the cards closed reaches the module: " << Level().dump();
}

TEST_F(ScreensScenario, TheFirstMistakeOfASessionShowsItsNotification) {
  Launch();
  PlayLevel();
  CloseInstructions();
  const std::string decoy = Decoy(Level());
  ASSERT_FALSE(decoy.empty()) << "level 2 shows a wire that no card lists";
  Send({{"cmd", "tap"}, {"object", decoy}});
  Send({{"cmd", "tick"}, {"seconds", 0.4}});  // past the fade-in
  const Json panel = Find("NotificationPanel");
  ASSERT_TRUE(panel["active"].get<bool>());
  EXPECT_EQ(Send({{"cmd", "text"}, {"object", panel["path"].get<std::string>() + "/Message"}})["text"], "MISTAKE");
  EXPECT_FLOAT_EQ(Alpha(panel["path"]), 1.0F) << "the first mistake's notification shows";
}

TEST_F(ScreensScenario, InTheFirstLevelsTheCoinsPanelLeavesTheClockFree) {
  Launch();
  for (int level = 0; level < 3; ++level) {
    ASSERT_EQ(Level()["levelIndex"], level);
    Send({{"cmd", "tick"}, {"seconds", 1.0}});
    const Json coins = Send({{"cmd", "find"}, {"name", "CoinsPanel"}});
    const bool shown = coins["count"].get<int>() > 0 && coins["objects"][0]["active"].get<bool>();
    EXPECT_FALSE(shown) << "level " << level + 1 << ": the coins panel is open over the clock";
    PlayLevel();
  }
}

TEST_F(ScreensScenario, TheVictoryCoinsLeaveTheProfitCounterStayOnScreenAndLandOnTheCoinsPanel) {
  Launch();
  ASSERT_TRUE(DefuseLevel());
  ASSERT_TRUE(TapResultButton("noThanks"));
  // The profit counter, where the player reads what the coins bring.
  const Json counter = Send({{"cmd", "get"}, {"object", Find("ProfitGroup")["path"].get<std::string>() + "/Amount"}});

  // Every frame of the flight each coin is on screen; at the start they sit at the counter.
  bool seen = false;
  std::vector<Json> last;
  for (int frame = 0; frame < 240; ++frame) {
    Send({{"cmd", "tick"}});
    const Json coins = Send({{"cmd", "find"}, {"component", "FlyItemToUI"}});
    if (coins["count"].get<int>() == 0) {
      if (seen) break;
      continue;
    }
    std::vector<Json> now;
    for (const Json& coin : coins["objects"]) {
      if (!coin["active"].get<bool>()) continue;
      const Json at = Point(coin);
      now.push_back(at);
      EXPECT_GE(at[0].get<float>(), 0.0F) << "frame " << frame;
      EXPECT_LE(at[0].get<float>(), 1080.0F) << "frame " << frame;
      EXPECT_GE(at[1].get<float>(), 0.0F) << "frame " << frame;
      EXPECT_LE(at[1].get<float>(), 1920.0F) << "frame " << frame;
    }
    if (!seen && !now.empty()) {
      for (const Json& at : now) {
        EXPECT_LT(Distance(at, Point(counter)), 200.0F) << "a coin starts away from the profit counter";
      }
    }
    seen = seen || !now.empty();
    if (!now.empty()) last = now;
  }
  ASSERT_TRUE(seen) << "the coins fly";
  const Json panel = Find("CoinsPanel");
  for (const Json& at : last) EXPECT_LT(Distance(at, Point(panel)), 200.0F) << "a coin lands away from the panel";

  // Whichever coin lands last, the counter ends at the balance before the panel leaves.
  std::string shown;
  for (int frame = 0; frame < 120; ++frame) {
    const Json balance = Send({{"cmd", "find"}, {"name", "Balance"}});
    if (balance["count"].get<int>() == 0 || !balance["objects"][0]["active"].get<bool>()) break;
    shown = Send({{"cmd", "text"}, {"object", balance["objects"][0]["path"]}})["text"];
    Send({{"cmd", "tick"}});
  }
  EXPECT_EQ(shown, "50");
}

TEST_F(ScreensScenario, InItsLastSecondsTheClockTurnsRed) {
  // A later session that starts on level 2, whose bombs have a countdown.
  app = GameSession::Launch(7);
  Send({{"cmd", "prefs"}, {"key", "tutorial"}, {"value", 3}, {"type", "int"}});
  Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", 1}, {"type", "int"}});
  Send({{"cmd", "tick"}, {"seconds", 8.0}});
  ASSERT_EQ(Level()["levelIndex"], 1);
  ASSERT_NO_FATAL_FAILURE(StartClock());
  const std::string digits = "Canvas/GameScreen/Screen/MainGameWindow/Clock/Time";
  auto color = [&] {
    return Send({{"cmd", "get"}, {"object", digits}, {"component", "Text"}, {"field", "color"}})["value"];
  };
  const Json calm = color();
  Send({{"cmd", "tick"}, {"seconds", Level()["timeLeft"].get<double>() - 7.0}});
  EXPECT_EQ(color(), calm) << "no warning before the last seconds";
  // A second into the warning it still shows.
  Send({{"cmd", "tick"}, {"seconds", 2.0}});
  bool warned = false;
  for (int frame = 0; frame < 60 && !warned; ++frame) {
    Send({{"cmd", "tick"}});
    const Json now = color();
    // Red ("#rrggbbaa"): the red channel high, the green one low.
    const std::string hex = now.get<std::string>();
    warned = hex.size() >= 7 && std::stoi(hex.substr(1, 2), nullptr, 16) > 0xc0 &&
             std::stoi(hex.substr(3, 2), nullptr, 16) < 0x80;
  }
  EXPECT_TRUE(warned) << "the clock gives no warning in its last seconds: " << color().dump();
}

}  // namespace

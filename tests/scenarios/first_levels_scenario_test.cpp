// The first fifteen levels played like a player plays them, through the automation driver: read
// the instruction cards, find on the bomb the module each card describes (its kind, its
// colour, its label or text — never the drawn order, which a player cannot see), tap it,
// and go on to the next bomb and level. A wrong wire costs the penalty.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

#include "tests/scenarios/game_session.h"

namespace {

using engine::Json;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

/// Whether a module's looks are what a card shows: same kind, the card's tint is the
/// module's colour, and the card's caption is one of the module's texts.
bool Matches(const Json& card, const Json& module) {
  if (card["kind"] != module["kind"]) return false;
  const Json& looks = module["looks"];
  if (card.contains("tint") && looks.contains("color") && card["tint"] != looks["color"]) return false;
  const std::string caption = Upper(card.value("text", ""));
  if (caption.empty()) return true;
  for (const char* key : {"text", "label", "colorName"}) {
    if (looks.contains(key) && Upper(looks[key].get<std::string>()) == caption) return true;
  }
  return false;
}

class FirstLevelsScenario : public scenarios::GameSession {
 protected:
  void Launch() {
    app = GameSession::Launch(7);
    Send({{"cmd", "tick"}, {"seconds", 8.0}});
    ASSERT_TRUE(State().contains("level")) << "the game scene runs a level";
  }

  Json Send(const Json& request) { return GameSession::Send(*app, request); }
  Json State() { return Send({{"cmd", "state"}}); }
  Json Level() { return State()["level"]; }

  /// Closes the instruction panel with a tap on its touch area, as a player does.
  void CloseInstructions() {
    if (!Level()["instructionsOpen"].get<bool>()) return;
    const Json found = Send({{"cmd", "find"}, {"name", "TouchScreen"}});
    ASSERT_GE(found["count"].get<int>(), 1);
    Send({{"cmd", "tap"}, {"object", found["objects"][0]["path"]}});
    ASSERT_FALSE(Level()["instructionsOpen"].get<bool>());
  }

  /// An interstitial between bombs is closed as soon as it allows.
  void CloseAd() {
    if (State().value("adShowing", false)) Send({{"cmd", "ad"}, {"action", "close"}});
  }

  /// The path of the one unsolved module that `card` describes.
  std::string ModuleFor(const Json& card, const Json& level) {
    std::vector<std::string> candidates;
    for (const Json& m : level["modules"]) {
      if (!m["completed"].get<bool>() && Matches(card, m)) candidates.push_back(m["path"]);
    }
    EXPECT_EQ(candidates.size(), 1U) << "card " << card.dump() << " must name exactly one module of "
                                     << level["modules"].dump();
    return candidates.empty() ? std::string() : candidates.front();
  }

  /// A module no card describes, or "" when every module is listed.
  static std::string Decoy(const Json& level) {
    for (const Json& m : level["modules"]) {
      const bool listed =
          std::any_of(level["cards"].begin(), level["cards"].end(), [&](const Json& card) { return Matches(card, m); });
      if (!listed && m["kind"] == "Wire") return m["path"];
    }
    return "";
  }

  [[nodiscard]] Json ModuleState(const std::string& path) {
    const Json level = Level();
    for (const Json& m : level["modules"]) {
      if (m["path"] == path) return m;
    }
    return Json::object();
  }

  /// Works one module the way its kind asks: a tap; a press held past the hold time; taps
  /// until a cover, a key's positions or a button's several looks are through; the drawn
  /// wire's close-up and a drag from one contact to the other; the social button's panel
  /// closed again.
  void Work(const std::string& path, const std::string& kind) {
    if (kind == "HoldButton") {
      // Held until its read-out says enough: no button of these levels asks for more than 3 s.
      Send({{"cmd", "press"}, {"object", path}});
      Send({{"cmd", "tick"}, {"seconds", 3.4}});
      Send({{"cmd", "release"}, {"object", path}});
      Send({{"cmd", "tick"}});
      return;
    }
    if (kind == "WireDrawing") {
      Send({{"cmd", "tap"}, {"object", path}});
      Send({{"cmd", "tick"}, {"seconds", 1.0}});
      Send({{"cmd", "drag"},
            {"fromObject", path + "/points/point_a"},
            {"toObject", path + "/points/point_b"},
            {"seconds", 0.6}});
      Send({{"cmd", "tick"}, {"seconds", 1.0}});
      return;
    }
    for (int press = 0; press < 4 && !ModuleState(path).value("completed", true); ++press) {
      Send({{"cmd", "tap"}, {"object", path}});
      Send({{"cmd", "tick"}, {"seconds", 0.4}});  // covers and looks change with a short animation
      const Json state = State();
      for (const Json& view : state["views"]) {
        if (view["id"] == "FollowInstagramPanel")
          Send({{"cmd", "tap"}, {"object", view["path"].get<std::string>() + "/Card/Close"}});
      }
    }
  }

  /// Solves the bomb on screen by its cards; returns false when it could not.
  bool DefuseBomb() {
    CloseInstructions();
    for (int guard = 0; guard < 20; ++guard) {
      const Json level = Level();
      const auto next = std::find_if(level["cards"].begin(), level["cards"].end(), [](const Json& c) {
        return !c["checked"].get<bool>() && !c["crate"].get<bool>();
      });
      if (next == level["cards"].end()) return true;
      const std::string path = ModuleFor(*next, level);
      if (path.empty()) return false;
      Work(path, (*next)["kind"]);
      const Json after = Level();
      if (after["gameState"] != "Play" && after["gameState"] != "Transition") {
        ADD_FAILURE() << "working " << path << " left the level in " << after["gameState"] << ": " << after.dump();
        return false;
      }
    }
    ADD_FAILURE() << "the bomb stays unsolved: " << State().dump();
    return false;
  }

  /// Plays the current level to its end; the level index that follows.
  int PlayLevel() {
    const int level = Level()["levelIndex"].get<int>();
    const int bombs = Level()["bombs"].get<int>();
    EXPECT_EQ(Send({{"cmd", "find"}, {"component", "BombInfo"}})["count"], 1) << "one bomb on the table";
    for (int bomb = 0; bomb < bombs; ++bomb) {
      EXPECT_EQ(Level()["bombIndex"].get<int>(), bomb);
      EXPECT_TRUE(DefuseBomb()) << "level " << level + 1 << " bomb " << bomb + 1;
      EXPECT_EQ(Level()["gameState"], "Transition") << "the last listed module defuses the bomb";
      Send({{"cmd", "tick"}, {"seconds", 3.0}});
      CloseAd();
    }
    Send({{"cmd", "tick"}, {"seconds", 3.0}});
    CloseAd();
    return Level()["levelIndex"].get<int>();
  }

  std::unique_ptr<engine::Application> app;
};

TEST_F(FirstLevelsScenario, TheFirstFifteenLevelsArePlayedByReadingTheCards) {
  Launch();
  for (int level = 0; level < 15; ++level) {
    ASSERT_EQ(Level()["levelIndex"].get<int>(), level);
    EXPECT_EQ(PlayLevel(), level + 1) << "level " << level + 1 << " leads to the next one";
    EXPECT_EQ(Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}})["value"], level + 1);
  }

  // Each stage of the level flow reached the analytics queue on disk.
  std::ifstream events(data / "analytics" / "appmetrica.jsonl");
  const std::string all((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
  for (const char* name : {"\"level_start\"", "\"sublevel_start\"", "\"sublevel_complete\"", "\"level_completed\"",
                           "\"firebase_init_failure\""}) {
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
  CloseInstructions();
  Send({{"cmd", "tap"}, {"at", {540, 1700}}});  // the first press, on the table
  ASSERT_EQ(Level()["gameState"], "Play");
  Send({{"cmd", "tick"}, {"seconds", Level()["timeLeft"].get<double>() + 0.5}});
  EXPECT_EQ(Level()["gameState"], "ExtraEventTimeOut");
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
  CloseInstructions();
  Send({{"cmd", "tap"}, {"at", {540, 1700}}});  // in the middle of level 2
  ASSERT_EQ(Level()["levelIndex"], 1);
  app.reset();  // the player quits

  Launch();
  EXPECT_EQ(Level()["levelIndex"], 1) << "the next run starts at level 2";
  EXPECT_EQ(Level()["bombIndex"], 0);
}

}  // namespace

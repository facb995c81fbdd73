// The slot machine and the moving key played through the whole game by the scenario player,
// on the levels that bring them (20, 26, 32, 38): it reads the cards and follows each
// module's own hint (the lever pulled and the reels waited for; the key module tapped, the
// key slid in small steps while the marks are watched and held once they are level). Every
// bomb is defused with no penalty. Also: a slot machine whose reels come to rest after the
// time ran out is judged once the revived bomb is played again, and a key close-up is
// dropped when the time runs out, so the revived bomb is neither zoomed in nor locked. And
// the drums (bomb 300) and keypad (bomb 307) fed by a slot machine take exactly its faces.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class SlotKeyScenario : public scenarios::BombPlayer {
 protected:
  /// A level past the length of the list is drawn at random, so these levels are reached as
  /// written only once the list holds every level before them (the other module groups' own
  /// levels). A copy of the content stands in for them with bomb 1 where a number is free.
  void SetUp() override {
    contentDirectory = temp / "content";
    std::filesystem::copy(DEFUSE_CONTENT_DIR, contentDirectory, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = contentDirectory / "config" / "levels_config.json";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    Json list = Json::parse(text.str(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    for (int number = 1; number <= 38; ++number) {
      const Json& levels = list["levels"];
      const bool listed =
          std::any_of(levels.begin(), levels.end(), [&](const Json& l) { return l["level_number"] == number; });
      if (!listed) list["levels"].push_back({{"level_number", number}, {"sub_levels", {1}}});
    }
    std::ofstream(file) << list.dump();
  }

  /// Starts the game at level `number` (1-based), as a player who has reached it.
  void LaunchAtLevel(int number) {
    if (!app) Launch();
    Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", number - 1}, {"type", "int"}});
    app.reset();
    app = GameSession::Launch(7);
    Send({{"cmd", "tick"}, {"seconds", 8.0}});
    ASSERT_NO_FATAL_FAILURE(PassMap());  // later levels open on the map
    ASSERT_TRUE(State().contains("level"));
    ASSERT_EQ(Level()["levelIndex"].get<int>(), number - 1);
  }

  /// The path of the first module of `kind` on the bomb, or "".
  std::string ModuleOfKind(const std::string& kind) {
    const Json level = Level();
    for (const Json& m : level["modules"]) {
      if (m["kind"] == kind) return m["path"];
    }
    return "";
  }

  /// Every module done on the bomb was one its cards asked for: no penalty.
  void ExpectNoPenalty(int level, int bomb) {
    const Json now = Level();
    for (const Json& m : now["modules"]) {
      if (m["completed"].get<bool>()) {
        EXPECT_TRUE(m["accepted"].get<bool>()) << "level " << level << " bomb " << bomb + 1 << ": " << m.dump();
      }
    }
  }

  /// Waits, clock running, until the time left is at most `seconds`.
  void RunClockDownTo(double seconds) {
    const double left = Level()["timeLeft"].get<double>();
    if (left > seconds) Send({{"cmd", "tick"}, {"seconds", left - seconds}});
  }

  /// Whether a card not yet checked asks for the module at `path`.
  bool Asked(const std::string& path) {
    const Json level = Level();
    const Json module = ModuleState(path);
    return std::any_of(level["cards"].begin(), level["cards"].end(), [&](const Json& c) {
      return !c["checked"].get<bool>() && !c["crate"].get<bool>() && scenarios::Matches(c, module);
    });
  }

  /// Whether the module's hint is a single wait.
  bool HintWaits(const std::string& path) {
    const Json steps = ModuleState(path)["solve"]["steps"];
    return steps.size() == 1U && steps[0]["verb"] == "wait";
  }

  /// Pulls the slot machine's lever and waits until its reels rest; returns the faces read
  /// left to right. On the way, while a reel still turns, the code module at `consumer` waits.
  std::string PullAndReadTheReels(const std::string& machine, const std::string& consumer) {
    const Json lever = ModuleState(machine)["solve"]["steps"][0];
    EXPECT_EQ(lever["verb"], "tap");
    Send({{"cmd", "tap"}, {"object", lever["target"]}});
    Send({{"cmd", "tick"}, {"seconds", 0.1}});
    EXPECT_TRUE(ModuleState(machine)["view"]["spinning"].get<bool>()) << "the lever spins the reels";
    for (double t = 0.0; t < 8.0 && ModuleState(machine)["view"]["spinning"].get<bool>(); t += 0.1) {
      Send({{"cmd", "tick"}, {"seconds", 0.1}});
      const Json m = ModuleState(machine);
      if (m["completed"].get<bool>() && m["view"]["spinning"].get<bool>()) {
        EXPECT_TRUE(HintWaits(consumer)) << "a reel still turns: " << ModuleState(consumer).dump();
        EXPECT_FALSE(ModuleState(consumer)["view"].contains("code"));
      }
    }
    const Json rested = ModuleState(machine);
    std::string faces;
    for (const Json& face : rested["view"]["faces"]) faces += face.get<std::string>();
    return faces;
  }

  /// Types `code` on the keypad at `path`, key by key.
  void TypeOn(const std::string& path, const std::string& code) {
    for (const char c : code) {
      Send({{"cmd", "tap"}, {"object", path + "/keys/key" + std::string(1, c)}});
      Send({{"cmd", "tick"}, {"seconds", 0.2}});
    }
  }

  void Revive() {
    const Json button = Send({{"cmd", "find"}, {"name", "ReviveButton"}});
    ASSERT_EQ(button["count"], 1);
    Send({{"cmd", "tap"}, {"object", button["objects"][0]["path"]}});
    Send({{"cmd", "tick"}});
    Send({{"cmd", "ad"}, {"action", "watch"}});
    Send({{"cmd", "tick"}, {"seconds", 0.5}});
    ASSERT_EQ(Level()["gameState"], "Ready");
  }
};

TEST_F(SlotKeyScenario, TheSlotMachineAndKeyLevelsArePlayedByTheCardsWithNoPenalty) {
  for (int number : {20, 26, 32, 38}) {
    ASSERT_NO_FATAL_FAILURE(LaunchAtLevel(number));
    const int bombs = Level()["bombs"].get<int>();
    bool sawSlot = false;
    bool sawKey = false;
    for (int bomb = 0; bomb < bombs; ++bomb) {
      ASSERT_EQ(Level()["bombIndex"].get<int>(), bomb) << "level " << number;
      const Json cards = Level()["cards"];
      sawSlot =
          sawSlot || std::any_of(cards.begin(), cards.end(), [](const Json& c) { return c["kind"] == "SlotMachine"; });
      sawKey =
          sawKey || std::any_of(cards.begin(), cards.end(), [](const Json& c) { return c["kind"] == "MovingKey"; });
      ASSERT_TRUE(DefuseBomb()) << "level " << number << " bomb " << bomb + 1;
      ExpectNoPenalty(number, bomb);
      const Json after = Level();
      for (const Json& m : after["modules"]) {
        if (m["kind"] == "SlotMachine" && m["accepted"].get<bool>()) {
          for (const Json& face : m["view"]["faces"]) {
            EXPECT_EQ(face.get<std::string>().size(), 1U) << m.dump();
          }
        }
        if (m["kind"] == "MovingKey") {
          EXPECT_FALSE(m["view"]["closeUp"].get<bool>()) << m.dump();
        }
      }
      EXPECT_EQ(Level()["gameState"], "Transition");
      Send({{"cmd", "tick"}, {"seconds", 3.0}});
      CloseAd();
    }
    EXPECT_TRUE(sawSlot || sawKey) << "level " << number << " asks for a slot machine or a key";
    ASSERT_NO_FATAL_FAILURE(CollectReward(Reward::Decline));
    EXPECT_EQ(Progress(), number) << "level " << number << " is won";
  }
}

// The reels still spin when the clock runs out; the first comes to rest under the revive
// offer. The completion is held and judged once the revived bomb is in play again.
TEST_F(SlotKeyScenario, AReelComingToRestAfterTheTimeRanOutIsJudgedWhenPlayResumes) {
  ASSERT_NO_FATAL_FAILURE(LaunchAtLevel(20));
  const std::string machine = ModuleOfKind("SlotMachine");
  ASSERT_FALSE(machine.empty());
  ASSERT_NO_FATAL_FAILURE(StartClock());
  RunClockDownTo(1.0);
  const Json hint = ModuleState(machine)["solve"]["steps"][0];
  ASSERT_EQ(hint["verb"], "tap");
  Send({{"cmd", "tap"}, {"object", hint["target"]}});
  Send({{"cmd", "tick"}, {"seconds", 1.5}});
  ASSERT_EQ(Level()["gameState"], "ExtraEventTimeOut");
  Send({{"cmd", "tick"}, {"seconds", 2.5}});
  ASSERT_TRUE(State()["revive"].is_object()) << "the offer is open";
  ASSERT_NO_FATAL_FAILURE(Revive());
  // The reels come to rest (under the offer, or once the game runs again) before play resumes.
  ASSERT_TRUE(TickUntil([&](const Json&) { return ModuleState(machine)["completed"].get<bool>(); }, 4.0));
  ASSERT_NE(Level()["gameState"], "Play");
  EXPECT_FALSE(ModuleState(machine)["accepted"].get<bool>()) << "held while the bomb is not in play";
  ASSERT_NO_FATAL_FAILURE(StartClock());
  Send({{"cmd", "tick"}});
  EXPECT_TRUE(ModuleState(machine)["accepted"].get<bool>()) << "judged once play resumed";
  EXPECT_NEAR(Level()["timeLeft"].get<double>(), 15.0, 0.5) << "no penalty";
  const Json level = Level();
  EXPECT_TRUE(std::any_of(level["cards"].begin(), level["cards"].end(),
                          [](const Json& c) { return c["kind"] == "SlotMachine" && c["checked"].get<bool>(); }));
}

// The time runs out in the key's close-up: the close-up is dropped, and the revived bomb is
// neither zoomed in nor locked: the key module is tapped again and solved.
TEST_F(SlotKeyScenario, TheKeysCloseUpIsDroppedWhenTheTimeRunsOutAndTheRevivedBombPlaysOn) {
  ASSERT_NO_FATAL_FAILURE(LaunchAtLevel(20));
  PlayLevel();  // bomb 300 and 301: level 20 won
  ASSERT_NO_FATAL_FAILURE(LaunchAtLevel(20));
  ASSERT_TRUE(DefuseBomb());  // the slot machine's bomb
  Send({{"cmd", "tick"}, {"seconds", 3.0}});
  CloseAd();
  ASSERT_EQ(Level()["bombIndex"], 1);
  const std::string key = ModuleOfKind("MovingKey");
  ASSERT_FALSE(key.empty());
  ASSERT_NO_FATAL_FAILURE(StartClock());
  Send({{"cmd", "tap"}, {"object", key}});
  Send({{"cmd", "tick"}, {"seconds", 1.0}});
  ASSERT_TRUE(ModuleState(key)["view"]["closeUp"].get<bool>());
  // The clock stands still while the key is held.
  const Json grab = ModuleState(key)["view"]["grab"];
  const double before = Level()["timeLeft"].get<double>();
  Send({{"cmd", "press"}, {"at", grab}});
  Send({{"cmd", "tick"}, {"seconds", 2.0}});
  EXPECT_TRUE(Level()["holding"].get<bool>());
  EXPECT_NEAR(Level()["timeLeft"].get<double>(), before, 0.05) << "held: the countdown waits";
  Send({{"cmd", "release"}, {"at", grab}});
  Send({{"cmd", "tick"}});
  EXPECT_FALSE(Level()["holding"].get<bool>());
  RunClockDownTo(0.0);
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  ASSERT_EQ(Level()["gameState"], "ExtraEventTimeOut");
  EXPECT_FALSE(ModuleState(key)["view"]["closeUp"].get<bool>()) << "dropped at the time-out";
  ASSERT_NO_FATAL_FAILURE(Revive());
  EXPECT_FALSE(ModuleState(key)["view"]["closeUp"].get<bool>());
  EXPECT_EQ(ModuleState(key)["solve"]["steps"][0]["verb"], "tap") << "worked from the start again";
  ASSERT_TRUE(DefuseBomb());
  ExpectNoPenalty(20, 1);
}

// Bomb 300: the drums print no code and wait for the slot machine; once its reels rest the
// drums are dialled to the faces: one number short stays locked, the faces open it.
TEST_F(SlotKeyScenario, TheDrumsFedByTheSlotMachineOpenOnTheFacesItShows) {
  ASSERT_NO_FATAL_FAILURE(LaunchAtLevel(20));
  const std::string machine = ModuleOfKind("SlotMachine");
  const std::string locks = ModuleOfKind("CylinderLocks");
  ASSERT_FALSE(machine.empty());
  ASSERT_FALSE(locks.empty()) << "bomb 300's drums";
  ASSERT_NO_FATAL_FAILURE(StartClock());
  const Json before = ModuleState(locks);
  EXPECT_EQ(before["view"]["clue"], "") << "no code printed on the drums";
  EXPECT_FALSE(before["view"].contains("code"));
  EXPECT_TRUE(HintWaits(locks)) << "nothing to dial before the lever: " << before.dump();

  const std::string faces = PullAndReadTheReels(machine, locks);
  ASSERT_EQ(faces.size(), 3U) << ModuleState(machine).dump();
  EXPECT_EQ(ModuleState(locks)["view"]["code"], faces);
  const Json steps = ModuleState(locks)["solve"]["steps"];
  ASSERT_FALSE(steps.empty());
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    ASSERT_EQ(steps[i]["verb"], "tap");
    Send({{"cmd", "tap"}, {"object", steps[i]["target"]}});
    Send({{"cmd", "tick"}, {"seconds", 0.4}});
  }
  EXPECT_FALSE(ModuleState(locks)["completed"].get<bool>()) << "a drum one number short of its face";
  const bool asked = Asked(locks);
  Send({{"cmd", "tap"}, {"object", steps.back()["target"]}});
  Send({{"cmd", "tick"}, {"seconds", 0.4}});
  const Json row = ModuleState(locks);
  ASSERT_TRUE(row["completed"].get<bool>()) << row.dump();
  EXPECT_EQ(row["accepted"].get<bool>(), asked);
  for (size_t i = 0; i < faces.size(); ++i) {
    EXPECT_EQ(row["view"]["drums"][i]["number"].get<int>(), faces[i] - '0') << "drum " << i;
  }
}

// Bomb 307 (bomb 304 is built alike): the keypad prints no code; once the reels rest it takes exactly their faces. Its
// own drawn code (not printed) and a code one digit off show "FAIL" at no cost.
TEST_F(SlotKeyScenario, TheKeypadFedByTheSlotMachineTakesExactlyTheFacesItShows) {
  ASSERT_NO_FATAL_FAILURE(LaunchAtLevel(38));
  const std::string machine = ModuleOfKind("SlotMachine");
  const std::string keypad = ModuleOfKind("Keypad");
  ASSERT_FALSE(machine.empty());
  ASSERT_FALSE(keypad.empty()) << "bomb 307's keypad";
  ASSERT_NO_FATAL_FAILURE(StartClock());
  EXPECT_EQ(ModuleState(keypad)["view"]["clue"], "") << "no code printed on the keypad";
  EXPECT_TRUE(HintWaits(keypad)) << "nothing to type before the lever: " << ModuleState(keypad).dump();
  const std::string own = Send({{"cmd", "text"}, {"object", keypad + "/clue/text"}}).value("text", "");
  ASSERT_EQ(own.size(), 4U) << "the keypad's own code, drawn but not printed";

  const std::string faces = PullAndReadTheReels(machine, keypad);
  ASSERT_EQ(faces.size(), 3U) << ModuleState(machine).dump();
  EXPECT_EQ(ModuleState(keypad)["view"]["code"], faces);
  std::string off = faces;
  off[1] = static_cast<char>('1' + (off[1] - '1' + 1) % 4);  // another of the four keys
  const double timeBefore = Level()["timeLeft"].get<double>();
  for (const std::string& wrong : {off, own.substr(0, faces.size())}) {
    if (wrong == faces) continue;
    TypeOn(keypad, wrong);
    const Json k = ModuleState(keypad);
    EXPECT_EQ(k["view"]["display"], "FAIL") << wrong << " " << k.dump();
    EXPECT_FALSE(k["completed"].get<bool>());
  }
  EXPECT_LT(timeBefore - Level()["timeLeft"].get<double>(), 2.0) << "a wrong code costs no time";
  const bool asked = Asked(keypad);
  TypeOn(keypad, faces);
  const Json k = ModuleState(keypad);
  EXPECT_EQ(k["view"]["display"], "OK");
  ASSERT_TRUE(k["completed"].get<bool>()) << k.dump();
  EXPECT_EQ(k["accepted"].get<bool>(), asked);
}

}  // namespace

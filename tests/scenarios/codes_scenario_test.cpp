// The keypad and lock-drum levels (17, 23, 29, 35) played through the automation driver by
// the card-reading player: on each bomb it first types a wrong code on the keypad a card
// asks for ("FAIL", no penalty), then solves every card by the modules' own hints (the
// printed clue typed, each drum turned to its printed digit). And a drum turn that ends
// just after the time ran out counts once the revived play resumes.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class CodesScenario : public scenarios::BombPlayer {
 protected:
  /// A later session that starts on level `number` (past the map), run with `seed`.
  void LaunchAt(int number, uint64_t seed = 7) {
    app.reset();  // the previous session ends first
    app = GameSession::Launch(seed);
    Send({{"cmd", "prefs"}, {"key", "tutorial"}, {"value", 3}, {"type", "int"}});
    Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", number - 1}, {"type", "int"}});
    Send({{"cmd", "tick"}, {"seconds", 8.0}});
    ASSERT_NO_FATAL_FAILURE(PassMap());  // later levels open on the map
    ASSERT_EQ(Level()["levelIndex"], number - 1);
  }

  /// The first unchecked card of `kind` ("" when there is none).
  static const Json* CardOf(const Json& level, const std::string& kind) {
    const Json& cards = level["cards"];
    const auto it = std::find_if(cards.begin(), cards.end(),
                                 [&](const Json& c) { return c["kind"] == kind && !c["checked"].get<bool>(); });
    return it == cards.end() ? nullptr : &*it;
  }

  /// On the keypad a card asks for, a code other than the printed one, digit by digit.
  void TypeAWrongCodeFirst() {
    const Json level = Level();
    const Json* card = CardOf(level, "Keypad");
    if (!card) return;
    const std::string path = ModuleFor(*card, level);
    const std::string clue = ModuleState(path)["view"]["clue"];
    ASSERT_FALSE(clue.empty()) << "the code is printed on the bomb";
    const double before = Level()["timeLeft"].get<double>();
    double ticked = 0.0;
    for (const char c : clue) {
      const char other = static_cast<char>('1' + (c - '1' + 1) % 4);  // another key of the four
      Send({{"cmd", "tap"}, {"object", path + "/keys/key" + std::string(1, other)}});
      Send({{"cmd", "tick"}, {"seconds", 0.2}});
      ticked += 0.2;
    }
    const Json keypad = ModuleState(path);
    EXPECT_EQ(keypad["view"]["display"], "FAIL") << keypad.dump();
    EXPECT_FALSE(keypad["completed"].get<bool>());
    // The taps' own frames pass as well; a penalty would take seconds more.
    EXPECT_LT(before - Level()["timeLeft"].get<double>(), ticked + 0.5) << "a wrong code costs no time";
    ++wrongCodes;
  }

  int wrongCodes = 0;
};

TEST_F(CodesScenario, TheCardReadingPlayerDefusesEveryBombOfTheCodeLevels) {
  const std::map<int, std::vector<int>> levels = {
      {17, {200, 201}}, {23, {202, 203, 4}}, {29, {204, 205}}, {35, {203, 205, 202}}};
  for (const auto& [number, bombs] : levels) {
    SCOPED_TRACE("level " + std::to_string(number));
    ASSERT_NO_FATAL_FAILURE(LaunchAt(number));
    ASSERT_EQ(Level()["bombs"].get<size_t>(), bombs.size());
    for (size_t bomb = 0; bomb < bombs.size(); ++bomb) {
      ASSERT_EQ(Level()["bombIndex"].get<size_t>(), bomb);
      const Json table = Send({{"cmd", "find"}, {"component", "BombInfo"}});
      ASSERT_EQ(table["count"], 1);
      EXPECT_EQ(table["objects"][0]["path"], "bomb_" + std::to_string(bombs[bomb])) << "the level's own bombs";
      ASSERT_NO_FATAL_FAILURE(StartClock());
      ASSERT_NO_FATAL_FAILURE(TypeAWrongCodeFirst());
      ASSERT_TRUE(DefuseBomb()) << "bomb " << bomb + 1;
      EXPECT_EQ(Level()["gameState"], "Transition") << "the last listed module defuses the bomb";
      Send({{"cmd", "tick"}, {"seconds", 3.0}});
      CloseAd();
    }
    EXPECT_TRUE(TickUntil([](const Json& s) { return s["result"].is_object(); }, 6.0)) << "the level is won";
  }
  EXPECT_EQ(wrongCodes, 6) << "every asked keypad saw a wrong code first";
}

// The codes come from the game's seeded generator: a run with the same --seed prints the
// same codes again.
TEST_F(CodesScenario, TheSameSeedPrintsTheSameCodes) {
  auto clue = [&](const char* kind) -> std::string {
    const Json level = Level();
    for (const Json& m : level["modules"]) {
      if (m["kind"] == kind) return m["view"]["clue"];
    }
    return "";
  };
  std::vector<std::string> runs;
  for (const uint64_t seed : {11U, 11U, 12U, 13U}) {
    ASSERT_NO_FATAL_FAILURE(LaunchAt(23, seed));  // bomb 202: a keypad and a row of drums
    runs.push_back(clue("Keypad") + "/" + clue("CylinderLocks"));
    EXPECT_EQ(runs.back().size(), 8U) << runs.back();
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_TRUE(runs[2] != runs[0] || runs[3] != runs[0]) << "other seeds, other codes";
}

TEST_F(CodesScenario, ADrumTurnEndingAfterTheTimeRanOutCountsWhenTheRevivedPlayResumes) {
  ASSERT_NO_FATAL_FAILURE(LaunchAt(17));
  ASSERT_NO_FATAL_FAILURE(StartClock());
  ASSERT_TRUE(DefuseBomb());
  Send({{"cmd", "tick"}, {"seconds", 3.0}});
  CloseAd();
  ASSERT_EQ(Level()["bombIndex"], 1) << "bomb 201: lock drums and a switch";

  ASSERT_NO_FATAL_FAILURE(StartClock());
  Json level = Level();
  const Json* drumsCard = CardOf(level, "CylinderLocks");
  ASSERT_NE(drumsCard, nullptr);
  const Json drumsCardCopy = *drumsCard;
  const std::string drums = ModuleFor(drumsCardCopy, level);
  for (const Json& card : level["cards"]) {
    if (card["kind"] != "CylinderLocks") Work(ModuleFor(card, level), card);
  }
  // Every drum but the last step.
  const Json steps = ModuleState(drums)["solve"]["steps"];
  ASSERT_FALSE(steps.empty());
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    Send({{"cmd", "tap"}, {"object", steps[i]["target"]}});
    Send({{"cmd", "tick"}, {"seconds", 0.4}});
  }
  // The last turn starts a tenth of a second before the end of the time and ends after it.
  Send({{"cmd", "tick"}, {"seconds", Level()["timeLeft"].get<double>() - 0.1}});
  ASSERT_EQ(Level()["gameState"], "Play");
  Send({{"cmd", "tap"}, {"object", steps.back()["target"]}});
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  ASSERT_EQ(Level()["gameState"], "ExtraEventTimeOut");
  EXPECT_TRUE(ModuleState(drums)["completed"].get<bool>()) << "the turn ended after the time-out";
  EXPECT_FALSE(CardOf(Level(), "CylinderLocks") == nullptr) << "its card is not ticked outside Play";

  const Json button = Send({{"cmd", "find"}, {"name", "ReviveButton"}});
  ASSERT_EQ(button["count"], 1);
  Send({{"cmd", "tap"}, {"object", button["objects"][0]["path"]}});
  Send({{"cmd", "tick"}});
  Send({{"cmd", "ad"}, {"action", "watch"}});
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  ASSERT_EQ(Level()["gameState"], "Ready") << "revived";
  EXPECT_FALSE(ModuleState(drums)["accepted"].get<bool>());
  ASSERT_NO_FATAL_FAILURE(CloseInstructions());
  Send({{"cmd", "tap"}, {"at", {540, 1700}}});  // the first press: Play resumes
  Send({{"cmd", "tick"}});
  EXPECT_TRUE(ModuleState(drums)["accepted"].get<bool>()) << "judged once Play resumed";
  EXPECT_EQ(Level()["gameState"], "Transition") << "and it defused the bomb";
}

}  // namespace

// The parking boards played through the automation driver on the levels that bring them
// (21, 27, 33, 39): the scenario player reads the cards and follows each module's hint; on
// each board it first swipes one car whose lanes it sees taken (the car shakes, nothing is
// charged), leaves the close-up and comes back to the board as it left it. Every bomb
// defuses without a penalty. Then the ends of the close-up: time running out zooms out at
// once, and a push of the button whose completion lands after the time ran out is judged
// when the revive resumes Play.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class ParkingScenario : public scenarios::BombPlayer {
 protected:
  /// The levels between these boards' levels belong to other kinds of module and may not be
  /// written yet; the controller reads a level list with gaps as ending early, so a copy of
  /// the content fills each missing number up to 40 with a stand-in (bomb 1).
  void SetUp() override {
    const std::filesystem::path copy = temp / "content";
    std::filesystem::copy(DEFUSE_CONTENT_DIR, copy, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = copy / "config/levels_config.json";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string levels = text.str();
    std::set<int> numbers;
    const std::regex numbered("\"level_number\": ([0-9]+)");
    for (auto it = std::sregex_iterator(levels.begin(), levels.end(), numbered); it != std::sregex_iterator(); ++it) {
      numbers.insert(std::stoi((*it)[1]));
    }
    std::string fillers;
    for (int n = 1; n <= 40; ++n) {
      if (!numbers.contains(n)) fillers += "    {\"level_number\": " + std::to_string(n) + ", \"sub_levels\": [1]},\n";
    }
    const std::string head = "\"levels\": [\n";
    const size_t at = levels.find(head);
    ASSERT_NE(at, std::string::npos);
    levels.insert(at + head.size(), fillers);
    std::ofstream(file, std::ios::trunc) << levels;
    contentDirectory = copy;
  }

  void LaunchAtLevel(int number) {
    app = GameSession::Launch(7);
    Send({{"cmd", "prefs"}, {"key", "tutorial"}, {"value", 3}, {"type", "int"}});
    Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", number - 1}, {"type", "int"}});
    Send({{"cmd", "tick"}, {"seconds", 8.0}});
    ASSERT_NO_FATAL_FAILURE(PassMap());  // later levels open on the map
    ASSERT_EQ(Level()["levelIndex"], number - 1);
  }

  Json View(const std::string& path) { return ModuleState(path)["view"]; }

  /// Whether a block of the board as shown covers `cell` (the block `except` left out).
  static bool Covered(const Json& blocks, size_t except, int cell) {
    for (size_t i = 0; i < blocks.size(); ++i) {
      if (i == except) continue;
      for (const Json& c : blocks[i]["cells"]) {
        if (c.get<int>() == cell) return true;
      }
    }
    return false;
  }
  /// Whether a car's way out towards index 0 (or away from it) is free, read off the board.
  static bool LaneFree(const Json& view, size_t index, bool towardZero) {
    const Json& blocks = view["blocks"];
    const bool vertical = blocks[index]["axis"] == "Vertical";
    const int length = vertical ? view["cells"].get<int>() : view["rows"].get<int>();
    for (const Json& c : blocks[index]["cells"]) {
      const int cell = c.get<int>();
      const int along = vertical ? cell / 100 : cell % 100;
      const int across = vertical ? cell % 100 : cell / 100;
      const int from = towardZero ? 0 : along;
      const int to = towardZero ? along - 1 : length - 1;
      for (int a = from; a <= to; ++a) {
        if (Covered(blocks, index, vertical ? a * 100 + across : across * 100 + a)) return false;
      }
    }
    return true;
  }

  /// One swipe of a car whose both ways out are taken: it shakes, and nothing is charged.
  void SwipeABlockedCar(const std::string& path) {
    const Json view = View(path);
    const Json& blocks = view["blocks"];
    for (size_t i = 0; i < blocks.size(); ++i) {
      if (blocks[i]["obstacle"].get<bool>() || LaneFree(view, i, true) || LaneFree(view, i, false)) continue;
      const std::string border = path + (blocks[i]["axis"] == "Vertical" ? "/borders/top" : "/borders/left");
      const double before = Level()["timeLeft"].get<double>();
      Send({{"cmd", "drag"}, {"fromObject", blocks[i]["path"]}, {"toObject", border}, {"seconds", 0.3}});
      EXPECT_TRUE(View(path)["blocks"][i]["shaking"].get<bool>()) << "the boxed-in car shakes";
      Send({{"cmd", "tick"}, {"seconds", 0.5}});
      const Json after = View(path);
      EXPECT_EQ(after["blocks"].size(), blocks.size());
      EXPECT_EQ(after["blocks"][i]["cells"], blocks[i]["cells"]);
      EXPECT_GT(Level()["timeLeft"].get<double>(), before - 1.5) << "no penalty for a refused move";
      EXPECT_FALSE(ModuleState(path)["completed"].get<bool>());
      ++blockedSwipes;
      return;
    }
  }

  /// Taps the cover the way the hint says until the close-up is there (the press that
  /// starts the clock is not yet a tap on the bomb).
  void Open(const std::string& path) {
    for (int tap = 0; tap < 3 && !View(path)["closeUp"].get<bool>(); ++tap) {
      const Json hint = ModuleState(path)["solve"]["steps"];
      ASSERT_FALSE(hint.empty());
      Follow(hint[0], Json::object());
      Send({{"cmd", "tick"}, {"seconds", 0.6}});
    }
    ASSERT_TRUE(View(path)["closeUp"].get<bool>()) << Level()["gameState"] << " " << ModuleState(path).dump();
  }

  /// Opens the board by its hint, swipes a boxed-in car, leaves the close-up with a press
  /// beside the bomb and checks the board is kept; the hint then finishes it.
  void PlayBoard(const std::string& path, const Json& card) {
    ASSERT_NO_FATAL_FAILURE(Open(path));
    SwipeABlockedCar(path);
    const Json kept = View(path)["blocks"];
    Send({{"cmd", "tap"}, {"at", {1060, 40}}});
    Send({{"cmd", "tick"}, {"seconds", 0.6}});
    ASSERT_FALSE(View(path)["closeUp"].get<bool>()) << "a press beside the bomb leaves the close-up";
    EXPECT_TRUE(View(path)["cover"].get<bool>());
    EXPECT_EQ(View(path)["blocks"], kept) << "the board stays as it was";
    ++detours;
    Work(path, card);
    EXPECT_TRUE(ModuleState(path)["completed"].get<bool>()) << ModuleState(path).dump();
  }

  /// Every completed module of the bomb was asked for: nothing was charged.
  void ExpectNoPenalty() {
    const Json level = Level();
    for (const Json& m : level["modules"]) {
      if (m["completed"].get<bool>()) {
        EXPECT_TRUE(m["accepted"].get<bool>()) << m["path"] << " cost a penalty";
      }
    }
  }

  bool DefuseBombWithBoards() {
    CloseInstructions();
    for (int guard = 0; guard < 20; ++guard) {
      const Json level = Level();
      const auto next = std::find_if(level["cards"].begin(), level["cards"].end(), [](const Json& c) {
        return !c["checked"].get<bool>() && !c["crate"].get<bool>();
      });
      if (next == level["cards"].end()) return true;
      const std::string path = ModuleFor(*next, level);
      if (path.empty()) return false;
      if ((*next)["kind"] == "ParkingJam") {
        PlayBoard(path, *next);
        ++boards;
      } else {
        Work(path, *next);
      }
      if (::testing::Test::HasFatalFailure()) return false;
      ExpectNoPenalty();
      const std::string state = Level()["gameState"];
      if (state != "Play" && state != "Transition") {
        ADD_FAILURE() << "working " << path << " left the level in " << state;
        return false;
      }
    }
    return false;
  }

  /// Clears the board by its hint up to the push button (which it leaves unpressed).
  void ClearCars(const std::string& path) {
    for (int round = 0; round < 20 && !View(path)["pushButton"]["shown"].get<bool>(); ++round) {
      const Json steps = ModuleState(path)["solve"]["steps"];
      for (const Json& step : steps) Follow(step, Json::object());
    }
    ASSERT_TRUE(View(path)["pushButton"]["shown"].get<bool>()) << View(path).dump();
  }

  std::string Board() {
    const Json level = Level();
    for (const Json& m : level["modules"]) {
      if (m["kind"] == "ParkingJam") return m["path"];
    }
    return "";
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

  int boards = 0;
  int blockedSwipes = 0;
  int detours = 0;
};

TEST_F(ParkingScenario, TheBotPlaysTheParkingLevelsAndEveryBombDefusesWithoutAPenalty) {
  for (const int number : {21, 27, 33, 39}) {
    SCOPED_TRACE("level " + std::to_string(number));
    ASSERT_NO_FATAL_FAILURE(LaunchAtLevel(number));
    const int bombs = Level()["bombs"].get<int>();
    for (int bomb = 0; bomb < bombs; ++bomb) {
      ASSERT_TRUE(DefuseBombWithBoards()) << "bomb " << bomb + 1;
      EXPECT_EQ(Level()["gameState"], "Transition") << "the last listed module defuses the bomb";
      Send({{"cmd", "tick"}, {"seconds", 3.0}});
      CloseAd();
    }
    ASSERT_TRUE(TickUntil([](const Json& s) { return s["result"].is_object(); }, 6.0)) << "the level is won";
    EXPECT_TRUE(State()["result"]["victory"].get<bool>());
    app.reset();
  }
  EXPECT_GE(boards, 7) << "the boards are asked on most of these bombs";
  EXPECT_GE(blockedSwipes, 5) << "most boards start with a car boxed in";
  EXPECT_EQ(detours, boards);
}

TEST_F(ParkingScenario, TimeRunningOutDropsTheCloseUpAndTheReviveStartsAtRest) {
  ASSERT_NO_FATAL_FAILURE(LaunchAtLevel(21));
  CloseInstructions();
  const std::string path = Board();
  ASSERT_FALSE(path.empty()) << Level().dump();
  ASSERT_NO_FATAL_FAILURE(Open(path));
  Send({{"cmd", "tick"}, {"seconds", Level()["timeLeft"].get<double>() + 0.5}});
  ASSERT_EQ(Level()["gameState"], "ExtraEventTimeOut");
  EXPECT_FALSE(View(path)["closeUp"].get<bool>()) << "zoomed out at once";
  ASSERT_NO_FATAL_FAILURE(Revive());
  EXPECT_FALSE(View(path)["closeUp"].get<bool>());
  EXPECT_TRUE(View(path)["cover"].get<bool>());
  EXPECT_EQ(ModuleState(path)["solve"]["steps"][0]["verb"], "tap") << "the board starts from its cover again";
}

TEST_F(ParkingScenario, APushWhoseCompletionLandsAfterTheTimeRanOutIsJudgedWhenPlayResumes) {
  ASSERT_NO_FATAL_FAILURE(LaunchAtLevel(21));
  CloseInstructions();
  const std::string path = Board();
  ASSERT_FALSE(path.empty()) << Level().dump();
  ASSERT_NO_FATAL_FAILURE(Open(path));
  ASSERT_NO_FATAL_FAILURE(ClearCars(path));
  // Pressed with less time left than the way back takes.
  Send({{"cmd", "tick"}, {"seconds", Level()["timeLeft"].get<double>() - 0.25}});
  ASSERT_EQ(Level()["gameState"], "Play");
  Send({{"cmd", "tap"}, {"object", View(path)["pushButton"]["path"]}});
  Send({{"cmd", "tick"}, {"seconds", 1.0}});
  ASSERT_EQ(Level()["gameState"], "ExtraEventTimeOut");
  EXPECT_TRUE(ModuleState(path)["completed"].get<bool>()) << "the report came after the time ran out";
  EXPECT_FALSE(ModuleState(path)["accepted"].get<bool>()) << "and is held";
  ASSERT_NO_FATAL_FAILURE(Revive());
  ASSERT_NO_FATAL_FAILURE(StartClock());
  Send({{"cmd", "tick"}});
  EXPECT_TRUE(ModuleState(path)["accepted"].get<bool>()) << "judged once Play resumes";
  const Json cards = Level()["cards"];
  EXPECT_TRUE(std::any_of(cards.begin(), cards.end(),
                          [](const Json& c) { return c["kind"] == "ParkingJam" && c["checked"].get<bool>(); }));
}

}  // namespace

#pragma once
// Test helper: a player of the whole game. It reads the instruction cards, finds on the bomb
// the module each card describes (its kind, its colour, its label or text — never the drawn
// order, which a player cannot see), works it the way the module says a player works it (its
// solve hint), and passes the result screens and the map by their buttons, all through the
// automation driver. It knows no kind of module by name, so a new kind brings its own hint.
#include <algorithm>
#include <array>
#include <cmath>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "tests/scenarios/game_session.h"

namespace scenarios {

using engine::Json;

inline std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

/// Whether a module's looks are what a card shows: same kind, the card's tint is the
/// module's colour, and the card's caption is one of the module's texts.
inline bool Matches(const Json& card, const Json& module) {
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

/// The game played like a player plays it: cards read, modules found by what they look
/// like and worked, result screens and the map passed through their buttons.
class BombPlayer : public scenarios::GameSession {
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
    // The modules that open a crate are the crate's, not the bomb's.
    for (const Json& crate : level.value("crates", Json::array())) {
      for (const Json& m : crate["openers"]) {
        if (m["path"] == path) return m;
      }
    }
    return Json::object();
  }

  /// Whether a crate card's entry names a module: same kind, and the module's caption is
  /// one of the entry's words (grouped switches share an entry: "ARM FUSE POWER").
  static bool EntryNames(const Json& entry, const Json& module) {
    if (entry["kind"] != module["kind"]) return false;
    const std::string words = " " + Upper(entry.value("text", "")) + " ";
    const Json& looks = module["looks"];
    for (const char* key : {"label", "text", "colorName"}) {
      if (looks.contains(key) && words.find(" " + Upper(looks[key].get<std::string>()) + " ") != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  /// Opens a closed crate when the cards ask for it: the modules a shown crate card lists
  /// first; with no crate card, a crate opened directly (a module on it) once the next card
  /// names nothing in sight. True when it worked a module.
  bool OpenCrate(const Json& level) {
    const Json crates = level.value("crates", Json::array());
    for (const Json& card : level["cards"]) {
      if (!card["crate"].get<bool>() || card["hidden"].get<bool>()) continue;
      for (const Json& entry : card.value("entries", Json::array())) {
        for (const Json& crate : crates) {
          if (crate["open"].get<bool>()) continue;
          for (const Json& m : crate["openers"]) {
            if (m["completed"].get<bool>() || !EntryNames(entry, m)) continue;
            Work(m["path"], entry);
            return true;
          }
        }
      }
    }
    const auto next = std::find_if(level["cards"].begin(), level["cards"].end(),
                                   [](const Json& c) { return !c["checked"].get<bool>() && !c["crate"].get<bool>(); });
    if (next == level["cards"].end()) return false;
    const bool inSight = std::any_of(level["modules"].begin(), level["modules"].end(),
                                     [&](const Json& m) { return !m["completed"].get<bool>() && Matches(*next, m); });
    if (inSight) return false;
    for (const Json& crate : crates) {
      if (crate["open"].get<bool>()) continue;
      for (const Json& m : crate["openers"]) {
        if (m["completed"].get<bool>()) continue;
        Work(m["path"], Json::object());
        return true;
      }
    }
    return false;
  }

  /// The text a read-out shows now, in upper case.
  std::string Readout(const std::string& path) {
    return Upper(Send({{"cmd", "text"}, {"object", path}}).value("text", std::string()));
  }

  /// Whether a step's stop sign shows: its read-out reads the step's text, or the text of the
  /// card being followed. A step without a read-out has no sign but the gesture itself.
  bool SignShows(const Json& step, const Json& card) {
    const std::string readout = step.value("readout", "");
    if (readout.empty()) return true;
    const std::string wanted = step.value("untilCard", false) ? card.value("text", "") : step.value("until", "");
    return Readout(readout) == Upper(wanted);
  }

  /// One gesture of a module's solve hint, the way a player makes it.
  void Follow(const Json& step, const Json& card) {
    const std::string verb = step["verb"];
    const std::string target = step["target"];
    if (verb == "wait") {
      Send({{"cmd", "tick"}, {"seconds", 0.25}});  // the module is moving on screen
    } else if (verb == "turn") {
      TurnBomb(step.value("to", "up"));
    } else if (verb == "drag") {
      Send({{"cmd", "drag"}, {"fromObject", target}, {"toObject", step["to"]}, {"seconds", 0.6}});
      Send({{"cmd", "tick"}, {"seconds", 1.0}});
    } else if (verb == "slide") {
      Slide();
    } else if (verb == "hold") {
      ASSERT_FALSE(step.value("readout", "").empty()) << "a hold needs a sign to stop on: " << step.dump();
      Send({{"cmd", "press"}, {"object", target}});
      for (double held = 0.0; held < 10.0 && !SignShows(step, card); held += 0.1) {
        Send({{"cmd", "tick"}, {"seconds", 0.1}});
      }
      Send({{"cmd", "release"}, {"object", target}});
      Send({{"cmd", "tick"}});
    } else {
      ASSERT_EQ(verb, "tap") << step.dump();
      // Once without a stop sign; with one, again and again until it shows.
      const bool withSign = !step.value("readout", "").empty();
      for (int tap = 0; tap < 20 && !(withSign && SignShows(step, card)); ++tap) {
        Send({{"cmd", "tap"}, {"object", target}});
        Send({{"cmd", "tick"}, {"seconds", 0.4}});  // looks change with a short animation
        if (!withSign) break;
      }
    }
  }

  /// Turns the bomb with a touch drag of 200 pixels the way `direction` says ("up", "down",
  /// "left", "right"), made on the table above the bomb, where no module is.
  void TurnBomb(const std::string& direction) {
    const Json dir = direction == "down"    ? Json::array({0, -200})
                     : direction == "left"  ? Json::array({-200, 0})
                     : direction == "right" ? Json::array({200, 0})
                                            : Json::array({0, 200});
    const Json from = Json::array({540 - dir[0].get<int>() / 2, 1700 - dir[1].get<int>() / 2});
    const Json to = Json::array({540 + dir[0].get<int>() / 2, 1700 + dir[1].get<int>() / 2});
    Send({{"cmd", "drag"}, {"from", from}, {"to", to}, {"seconds", 0.5}, {"touch", true}});
    Send({{"cmd", "tick"}, {"seconds", 0.25}});
  }

  /// Works one module the way it says a player works it (its "solve" hint, told from what
  /// the module shows: taps, a hold until its read-out says so, a drag, a wait while it
  /// moves), reading the hint again after each round until the module is done.
  void Work(const std::string& path, const Json& card) {
    m_working = path;
    for (int round = 0; round < 12; ++round) {
      const Json module = ModuleState(path);
      if (module.value("completed", true)) return;
      const Json steps = module["solve"]["steps"];
      if (steps.empty()) return;
      for (const Json& step : steps) {
        Follow(step, card);
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }

  /// The stored tutorial stage (0 on a fresh profile).
  int TutorialStage() {
    const Json value = Send({{"cmd", "prefs"}, {"key", "tutorial"}})["value"];
    return value.is_number() ? value.get<int>() : 0;
  }

  /// Follows the tutorial when it asks: waits until its tap area takes taps and taps it, as a
  /// player does where the hand points. On the first bomb of a fresh profile it waits for
  /// the step to come. True when it tapped.
  bool FollowTutorial() {
    const Json level = Level();
    const bool firstSteps = level["levelIndex"] == 0 && level["bombIndex"] == 0 && TutorialStage() == 0;
    if (!firstSteps && !State()["tutorial"].is_object()) return false;
    const bool live =
        TickUntil([](const Json& s) { return s["tutorial"].is_object() && s["tutorial"]["live"].get<bool>(); }, 12.0);
    if (!live) return false;
    Send({{"cmd", "tap"}, {"object", State()["tutorial"]["button"]}});
    Send({{"cmd", "tick"}, {"seconds", 0.5}});
    return true;
  }

  /// Solves the bomb on screen by its cards; returns false when it could not.
  bool DefuseBomb() {
    // The tutorial's hand may point before the instructions are closed.
    FollowTutorial();
    CloseInstructions();
    for (int guard = 0; guard < 20; ++guard) {
      if (FollowTutorial()) continue;
      const Json level = Level();
      if (OpenCrate(level)) {
        Send({{"cmd", "tick"}, {"seconds", 1.0}});  // the lid swings away, the step cards come in
        continue;
      }
      const auto next = std::find_if(level["cards"].begin(), level["cards"].end(), [](const Json& c) {
        return !c["checked"].get<bool>() && !c["crate"].get<bool>();
      });
      if (next == level["cards"].end()) return true;
      const std::string path = ModuleFor(*next, level);
      if (path.empty()) return false;
      Work(path, *next);
      const Json after = Level();
      if (after["gameState"] != "Play" && after["gameState"] != "Transition") {
        ADD_FAILURE() << "working " << path << " left the level in " << after["gameState"] << ": " << after.dump();
        return false;
      }
    }
    ADD_FAILURE() << "the bomb stays unsolved: " << State().dump();
    return false;
  }

  /// Plays every bomb of the current level; true when all were defused.
  bool DefuseLevel() {
    const int level = Level()["levelIndex"].get<int>();
    const int bombs = Level()["bombs"].get<int>();
    EXPECT_EQ(Send({{"cmd", "find"}, {"component", "BombInfo"}})["count"], 1) << "one bomb on the table";
    for (int bomb = 0; bomb < bombs; ++bomb) {
      EXPECT_EQ(Level()["bombIndex"].get<int>(), bomb);
      if (!DefuseBomb()) {
        ADD_FAILURE() << "level " << level + 1 << " bomb " << bomb + 1;
        return false;
      }
      EXPECT_EQ(Level()["gameState"], "Transition") << "the last listed module defuses the bomb";
      Send({{"cmd", "tick"}, {"seconds", 3.0}});
      CloseAd();
    }
    return true;
  }

  /// Ticks until `ready` holds (checked every 0.25 s); false after `seconds`.
  template <typename Ready>
  bool TickUntil(Ready ready, double seconds) {
    for (double t = 0.0; t <= seconds; t += 0.25) {
      if (ready(State())) return true;
      Send({{"cmd", "tick"}, {"seconds", 0.25}});
    }
    return ready(State());
  }

  /// Waits for the result screen's button `name` and taps it; false when it never came.
  bool TapResultButton(const std::string& name) {
    const bool shown =
        TickUntil([&](const Json& s) { return s["result"].is_object() && s["result"]["buttons"].contains(name); }, 8.0);
    if (!shown) {
      ADD_FAILURE() << "no result button " << name << ": " << State()["result"].dump();
      return false;
    }
    Send({{"cmd", "tap"}, {"object", State()["result"]["buttons"][name]}});
    return true;
  }

  enum class Reward { Decline, Watch };

  /// Leaves the victory panel the way `choice` says (a level without a multiplier offer only
  /// has its continue button), waits for the coins to land and passes the map.
  void CollectReward(Reward choice) {
    ASSERT_TRUE(TickUntil([](const Json& s) { return s["result"].is_object(); }, 6.0)) << "the result screen opens";
    ASSERT_TRUE(State()["result"]["victory"].get<bool>());
    const bool offered = State()["result"]["multiplier"].get<int>() >= 2;
    if (!offered) {
      ASSERT_TRUE(TapResultButton("menu"));
    } else if (choice == Reward::Watch) {
      ASSERT_TRUE(TapResultButton("multiplier"));
      Send({{"cmd", "tick"}});
      ASSERT_TRUE(State()["adShowing"].get<bool>()) << "the multiplier video plays";
      Send({{"cmd", "ad"}, {"action", "watch"}});
    } else {
      ASSERT_TRUE(TapResultButton("noThanks"));
    }
    ASSERT_TRUE(TickUntil([](const Json& s) { return s["result"].is_null(); }, 8.0))
        << "the coins land: " << State()["result"].dump() << State()["level"]["gameState"];
    PassMap();
  }

  /// Taps the map's play button when the lobby opened the map.
  void PassMap() {
    Send({{"cmd", "tick"}, {"seconds", 0.5}});
    const Json s = State();
    if (!s["map"].is_object()) return;
    ASSERT_TRUE(s["map"]["buttons"].contains("play")) << s["map"].dump();
    Send({{"cmd", "tap"}, {"object", s["map"]["buttons"]["play"]}});
    Send({{"cmd", "tick"}, {"seconds", 0.5}});
    EXPECT_TRUE(State()["map"].is_null());
  }

  /// Plays the current level to its end and declines the multiplier; the level index that
  /// follows.
  int PlayLevel() {
    if (DefuseLevel()) CollectReward(Reward::Decline);
    CloseAd();
    return Level()["levelIndex"].get<int>();
  }

  /// Closes the instructions and makes the first press, on the table: the clock starts.
  void StartClock() {
    CloseInstructions();
    Send({{"cmd", "tap"}, {"at", {540, 1700}}});
    ASSERT_EQ(Level()["gameState"], "Play");
  }

  /// Starts the clock and lets it run out: the revive offer opens.
  void RunOutOfTime() {
    ASSERT_NO_FATAL_FAILURE(StartClock());
    Send({{"cmd", "tick"}, {"seconds", Level()["timeLeft"].get<double>() + 0.5}});
    ASSERT_EQ(Level()["gameState"], "ExtraEventTimeOut");
    ASSERT_TRUE(State()["revive"].is_object()) << "the revive window opens";
  }

  [[nodiscard]] double Coins() { return State()["coins"].get<double>(); }
  [[nodiscard]] int Progress() {
    const Json value = Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}})["value"];
    return value.is_number() ? value.get<int>() : 0;
  }

  /// Whether the marks a module's view shows ("rods") stand level: all the same screen
  /// height within a pixel, or all turned green.
  static bool MarksLevel(const Json& view) {
    const Json& rods = view.value("rods", Json::array());
    if (rods.empty()) return false;
    bool green = true;
    double low = rods[0]["y"].get<double>();
    double high = low;
    for (const Json& rod : rods) {
      green = green && rod["color"] == "#00ff00";
      low = std::min(low, rod["y"].get<double>());
      high = std::max(high, rod["y"].get<double>());
    }
    return green || high - low <= 1.0;
  }

  /// Slides the grip of the module being worked in small steps along its slide (the
  /// module's view: where the grip is, where the slide is and its two ends on screen),
  /// first to the end farther away, then to the other, looking at the marks after each
  /// step; once they stand level it keeps the part held until the module is done.
  void Slide() {
    const Json view = ModuleState(m_working)["view"];
    ASSERT_TRUE(view.contains("grab") && view.contains("slideEnds") && view.contains("slideAt")) << view.dump();
    const std::array<double, 2> grab = {view["grab"][0].get<double>(), view["grab"][1].get<double>()};
    const std::array<double, 2> at = {view["slideAt"][0].get<double>(), view["slideAt"][1].get<double>()};
    auto distanceTo = [&](const Json& end) { return std::abs(end[0].get<double>() - at[0]); };
    const Json& ends = view["slideEnds"];
    const bool firstFar = distanceTo(ends[0]) >= distanceTo(ends[1]);
    std::array<double, 2> pointer = grab;
    Send({{"cmd", "press"}, {"at", {pointer[0], pointer[1]}}});
    Send({{"cmd", "tick"}});
    for (const Json& end : {ends[firstFar ? 0 : 1], ends[firstFar ? 1 : 0]}) {
      const std::array<double, 2> goal = {grab[0] + end[0].get<double>() - at[0], grab[1] + end[1].get<double>() - at[1]};
      for (int step = 0; step < 400; ++step) {
        const Json module = ModuleState(m_working);
        if (module.value("completed", false) || !module["view"].value("closeUp", false)) break;
        if (MarksLevel(module["view"])) {
          // Level: keep holding while the lock opens.
          for (int wait = 0; wait < 12 && !ModuleState(m_working).value("completed", false); ++wait) {
            Send({{"cmd", "tick"}, {"seconds", 0.25}});
          }
          Send({{"cmd", "release"}, {"at", {pointer[0], pointer[1]}}});
          Send({{"cmd", "tick"}});
          return;
        }
        const double dx = goal[0] - pointer[0];
        const double dy = goal[1] - pointer[1];
        const double length = std::hypot(dx, dy);
        if (length < 0.5) break;
        const double move = std::min(3.0, length);
        pointer = {pointer[0] + dx / length * move, pointer[1] + dy / length * move};
        Send({{"cmd", "move"}, {"at", {pointer[0], pointer[1]}}});
        Send({{"cmd", "tick"}});
      }
    }
    Send({{"cmd", "release"}, {"at", {pointer[0], pointer[1]}}});
    Send({{"cmd", "tick"}});
  }

  std::unique_ptr<engine::Application> app;
  /// The module Work is working now.
  std::string m_working;
};

}  // namespace scenarios

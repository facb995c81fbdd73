/*
 * Plays the game through its automation driver as a person would: it reads the state as JSON,
 * picks the module a card describes, and sends taps, drags and holds until the card is done.
 * DefuseLevel runs DefuseBomb for each bomb, DefuseBomb hands one module at a time to Work, and
 * Work carries out the module's own solve steps through Follow. CollectReward then leads through
 * the result screen to the next level. Game time moves by the ticks sent here, so a gesture is
 * usually followed by one. Failures go to the report callback, and fatal ones also set a flag that
 * stops Work.
 */
#include "game/player/scenario_player.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/runtime/automation_driver.h"
#include "game/player/card_matching.h"

namespace game::player {

using engine::Json;

// For failures the run can outlive: it reports and hands the condition back, so the caller decides
// whether to go on.
bool ScenarioPlayer::Expect(bool holds, const std::string& message) {
  if (!holds && m_report) m_report(false, message);
  return holds;
}

// For failures that make further play pointless. The flag ends Work between steps, while the count
// lets RunOutOfTime tell a new failure from an earlier one.
bool ScenarioPlayer::Require(bool holds, const std::string& message) {
  if (!holds) {
    m_stopped = true;
    ++m_fatalCount;
    if (m_report) m_report(true, message);
  }
  return holds;
}

// One request is one line of JSON, and so is its answer. A refused request is reported with both
// texts, but its answer is still returned and the run goes on.
Json ScenarioPlayer::Send(const Json& request) {
  Json answer = Json::parse(m_app->automation().HandleLine(request.dump()));
  Expect(answer["ok"].is_boolean() && answer["ok"].get<bool>(), request.dump() + " -> " + answer.dump());
  return answer;
}

void ScenarioPlayer::CloseInstructions() {
  if (!Level()["instructionsOpen"].get<bool>()) return;
  const Json found = Send({{"cmd", "find"}, {"name", "TouchScreen"}});
  if (!Require(found["count"].get<int>() >= 1, "no TouchScreen to close the instructions with")) return;
  Pace({Gesture::Kind::Tap, found["objects"][0]["path"], "", std::nullopt});
  Send({{"cmd", "tap"}, {"object", found["objects"][0]["path"]}});
  // Reads the level again, since the tap being accepted does not prove that the panel closed.
  Require(!Level()["instructionsOpen"].get<bool>(), "the instructions stay open after a tap");
}

void ScenarioPlayer::CloseAd() {
  if (State().value("adShowing", false)) Send({{"cmd", "ad"}, {"action", "close"}});
}

// Completed modules are left out, so a card is matched only against work still to do. Two open
// modules that fit the same card are reported as ambiguous and the first is used; with none, the
// result is empty and the caller has to check for that.
std::string ScenarioPlayer::ModuleFor(const Json& card, const Json& level) {
  std::vector<std::string> candidates;
  for (const Json& m : level["modules"]) {
    if (!m["completed"].get<bool>() && Matches(card, m)) candidates.push_back(m["path"]);
  }
  Expect(candidates.size() == 1U,
         "card " + card.dump() + " must name exactly one module of " + level["modules"].dump());
  return candidates.empty() ? std::string() : candidates.front();
}

// Finds a wire that no card matches, for cutting on purpose. Checked cards count as well, so a
// wire whose card is already done is not offered; an empty path means there is none.
std::string ScenarioPlayer::Decoy(const Json& level) {
  for (const Json& m : level["modules"]) {
    const bool listed =
        std::any_of(level["cards"].begin(), level["cards"].end(), [&](const Json& card) { return Matches(card, m); });
    if (!listed && m["kind"] == "Wire") return m["path"];
  }
  return "";
}

// Looks the module up afresh on every call, because its state changes with each gesture. An
// unknown path gives an empty object, which Work takes as completed and Slide as not completed.
Json ScenarioPlayer::ModuleState(const std::string& path) {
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

// Works at most one crate opener per call and returns true when it did, which does not promise
// that the crate is open. Openers named by a visible crate card go first. Without such a card, an
// opener is tried only if the next open card's module is nowhere on the bomb, since it may then be
// inside a crate.
bool ScenarioPlayer::OpenCrate(const Json& level) {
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
  // The next card can be worked without a crate, so closed crates are left alone for now.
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

std::string ScenarioPlayer::Readout(const std::string& path) {
  return Upper(Send({{"cmd", "text"}, {"object", path}}).value("text", std::string()));
}

// A step without a readout counts as satisfied, so the hold and tap branches check for a readout
// before they rely on this. The wanted text is the card's caption or the step's own fixed text,
// compared without case.
bool ScenarioPlayer::SignShows(const Json& step, const Json& card) {
  const std::string readout = step.value("readout", "");
  if (readout.empty()) return true;
  const std::string wanted = step.value("untilCard", false) ? card.value("text", "") : step.value("until", "");
  return Readout(readout) == Upper(wanted);
}

// Turns one solve step into driver requests. The pace is told before the gesture is sent, so any
// time it spends falls before the action. The ticks afterwards let animations run, so that the
// next step reads a settled state.
void ScenarioPlayer::Follow(const Json& step, const Json& card) {
  const std::string verb = step["verb"];
  const std::string target = step["target"];
  if (verb == "wait") {
    Pace({Gesture::Kind::Wait, target, "", std::nullopt});
    Send({{"cmd", "tick"}, {"seconds", 0.25}});  // the module is moving on screen
  } else if (verb == "turn") {
    TurnBomb(step.value("to", "up"));
  } else if (verb == "drag") {
    Pace({Gesture::Kind::Drag, target, step["to"].get<std::string>(), std::nullopt});
    Send({{"cmd", "drag"}, {"fromObject", target}, {"toObject", step["to"]}, {"seconds", 0.6}});
    Send({{"cmd", "tick"}, {"seconds", 1.0}});
  } else if (verb == "slide") {
    Slide();
  } else if (verb == "hold") {
    if (!Require(!step.value("readout", "").empty(), "a hold needs a sign to stop on: " + step.dump())) return;
    Pace({Gesture::Kind::Hold, target, "", std::nullopt});
    Send({{"cmd", "press"}, {"object", target}});
    // The sign is read after every 0.1 seconds, so the release comes soon after the wanted text
    // shows. The limit of 10 seconds ends a hold whose sign never comes, and the release is sent
    // in that case too.
    for (double held = 0.0; held < 10.0 && !SignShows(step, card); held += 0.1) {
      Send({{"cmd", "tick"}, {"seconds", 0.1}});
    }
    Send({{"cmd", "release"}, {"object", target}});
    Send({{"cmd", "tick"}});
  } else {
    if (!Require(verb == "tap", "a step of an unknown verb: " + step.dump())) return;
    // Once without a stop sign; with one, again and again until it shows.
    const bool withSign = !step.value("readout", "").empty();
    // The sign is checked before each tap, so one that already shows the wanted text gets no tap
    // that would move it on. A sign that never matches ends the loop after 20 taps.
    for (int tap = 0; tap < 20 && !(withSign && SignShows(step, card)); ++tap) {
      Pace({Gesture::Kind::Tap, target, "", std::nullopt});
      Send({{"cmd", "tap"}, {"object", target}});
      Send({{"cmd", "tick"}, {"seconds", 0.4}});  // looks change with a short animation
      if (!withSign) break;
    }
  }
}

// Drags across a point low on the screen, half of the way on each side of it. For "left" the
// offset is (-200, 0), so the drag runs from (640, 1700) to (440, 1700). Any word other than down,
// left or right turns up, from (540, 1600) to (540, 1800).
void ScenarioPlayer::TurnBomb(const std::string& direction) {
  const Json dir = direction == "down"    ? Json::array({0, -200})
                   : direction == "left"  ? Json::array({-200, 0})
                   : direction == "right" ? Json::array({200, 0})
                                          : Json::array({0, 200});
  const Json from = Json::array({540 - dir[0].get<int>() / 2, 1700 - dir[1].get<int>() / 2});
  const Json to = Json::array({540 + dir[0].get<int>() / 2, 1700 + dir[1].get<int>() / 2});
  Pace({Gesture::Kind::Turn, "", "", std::array<double, 2>{from[0].get<double>(), from[1].get<double>()}});
  Send({{"cmd", "drag"}, {"from", from}, {"to", to}, {"seconds", 0.5}, {"touch", true}});
  Send({{"cmd", "tick"}, {"seconds", 0.25}});
}

// Repeats the module's steps until it is completed, has no steps left or 12 rounds have passed.
// The steps are read again each round, because a module may ask for something else once the
// earlier ones are done. Slide has no path parameter and takes it from m_working, so that is set
// first.
void ScenarioPlayer::Work(const std::string& path, const Json& card) {
  m_working = path;
  for (int round = 0; round < 12; ++round) {
    const Json module = ModuleState(path);
    if (module.value("completed", true)) return;
    const Json steps = module["solve"]["steps"];
    if (steps.empty()) return;
    for (const Json& step : steps) {
      Follow(step, card);
      if (m_stopped) return;
    }
  }
}

int ScenarioPlayer::TutorialStage() {
  const Json value = Send({{"cmd", "prefs"}, {"key", "tutorial"}})["value"];
  return value.is_number() ? value.get<int>() : 0;
}

// Makes at most one tutorial tap and returns true if it did, so DefuseBomb calls it again on each
// pass. On the first bomb of the first level it waits up to 12 seconds for the pointer even if no
// tutorial shows yet; elsewhere it returns at once unless one is present.
bool ScenarioPlayer::FollowTutorial() {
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

bool ScenarioPlayer::OnlyWaits(const std::string& path) {
  const Json steps = ModuleState(path)["solve"]["steps"];
  // The test for empty steps matters, because all_of is true for an empty list and a module
  // without steps would pass as a waiting one.
  return !steps.empty() && std::all_of(steps.begin(), steps.end(), [](const Json& s) { return s["verb"] == "wait"; });
}

bool ScenarioPlayer::DefuseBomb() {
  // The tutorial's hand may point before the instructions are closed.
  FollowTutorial();
  CloseInstructions();
  // Tutorial taps, crate openings and cards share these 20 passes, so a bomb that makes no
  // progress ends in a report and not in an endless loop.
  for (int guard = 0; guard < 20; ++guard) {
    if (FollowTutorial()) continue;
    const Json level = Level();
    if (OpenCrate(level)) {
      Send({{"cmd", "tick"}, {"seconds", 1.0}});  // the lid swings away, the step cards come in
      continue;
    }
    const auto open = [](const Json& c) { return !c["checked"].get<bool>() && !c["crate"].get<bool>(); };
    auto next = std::find_if(level["cards"].begin(), level["cards"].end(), open);
    // Crate cards are not counted here: the bomb is done once every other card is checked.
    if (next == level["cards"].end()) return true;
    // A module that can only wait (a keypad or drums whose code another module on a later
    // card has not shown yet) comes after the cards a player can work now.
    for (auto c = next; c != level["cards"].end(); ++c) {
      if (!open(*c)) continue;
      const std::string candidate = ModuleFor(*c, level);
      if (!candidate.empty() && !OnlyWaits(candidate)) {
        next = c;
        break;
      }
    }
    if (m_pace != nullptr) m_pace->BeforeCard(*next);
    const std::string path = ModuleFor(*next, level);
    if (path.empty()) return false;
    Work(path, *next);
    const Json after = Level();
    // Transition is accepted because the last module moves the game there; the next pass then
    // finds no open card and returns true.
    if (after["gameState"] != "Play" && after["gameState"] != "Transition") {
      Expect(false, "working " + path + " left the level in " + after["gameState"].dump() + ": " + after.dump());
      return false;
    }
  }
  Expect(false, "the bomb stays unsolved: " + State().dump());
  return false;
}

bool ScenarioPlayer::DefuseLevel() {
  const int level = Level()["levelIndex"].get<int>();
  const int bombs = Level()["bombs"].get<int>();
  Expect(Send({{"cmd", "find"}, {"component", "BombInfo"}})["count"] == 1, "one bomb on the table");
  for (int bomb = 0; bomb < bombs; ++bomb) {
    const Json index = Level()["bombIndex"];
    Expect(index == bomb, "bomb index " + index.dump() + ", expected " + std::to_string(bomb));
    if (!DefuseBomb()) {
      Expect(false, "level " + std::to_string(level + 1) + " bomb " + std::to_string(bomb + 1));
      return false;
    }
    const Json state = Level()["gameState"];
    Expect(state == "Transition", "the last listed module defuses the bomb (state " + state.dump() + ")");
    // Gives the change to the next bomb time to finish before its index is read, and an ad shown
    // in between is closed so it can't cover the table.
    Send({{"cmd", "tick"}, {"seconds", 3.0}});
    CloseAd();
  }
  return true;
}

// Checks before each quarter-second tick and once more at the end, so a state that is already
// right costs no time. With 4.0 seconds it makes at most 17 ticks, 4.25 seconds in all.
bool ScenarioPlayer::TickUntil(const std::function<bool(const Json&)>& ready, double seconds) {
  for (double t = 0.0; t <= seconds; t += 0.25) {
    if (ready(State())) return true;
    Send({{"cmd", "tick"}, {"seconds", 0.25}});
  }
  return ready(State());
}

bool ScenarioPlayer::TapResultButton(const std::string& name) {
  // The button may come in after the panel, so its name is awaited and not just the result.
  const bool shown =
      TickUntil([&](const Json& s) { return s["result"].is_object() && s["result"]["buttons"].contains(name); }, 8.0);
  if (!shown) {
    Expect(false, "no result button " + name + ": " + State()["result"].dump());
    return false;
  }
  Send({{"cmd", "tap"}, {"object", State()["result"]["buttons"][name]}});
  return true;
}

bool ScenarioPlayer::CloseGiftWindow() {
  // A gift window that opened after the victory is closed by its close button, its gifts
  // left; the victory panel follows.
  Send({{"cmd", "tick"}});
  if (!State()["rewards"]["gifts"].is_object()) return true;
  if (!Require(TickUntil([](const Json& s) { return s["rewards"]["gifts"]["buttons"].contains("close"); }, 4.0),
               "the gift window's close button: " + State()["rewards"].dump())) {
    return false;
  }
  Send({{"cmd", "tap"}, {"object", State()["rewards"]["gifts"]["buttons"]["close"]}});
  return Require(TickUntil([](const Json& s) { return s["rewards"]["gifts"].is_null(); }, 3.0),
                 "the gift window closes");
}

bool ScenarioPlayer::PassWheel() {
  // A fortune wheel on the victory panel: a free one is spun (it has no other way out), a
  // paid one closed by its no-thanks button; the panel's buttons follow.
  Send({{"cmd", "tick"}});
  if (!State()["rewards"]["wheel"].is_object()) return true;
  if (!Require(TickUntil(
                   [](const Json& s) {
                     const Json& b = s["rewards"]["wheel"]["buttons"];
                     return s["rewards"]["wheel"].is_null() || b.contains("close") ||
                            (!s["rewards"]["wheel"]["adIcon"].get<bool>() && b.contains("spin"));
                   },
                   4.0),
               "the wheel's buttons: " + State()["rewards"].dump())) {
    return false;
  }
  const Json wheel = State()["rewards"]["wheel"];
  if (wheel.is_object()) {
    Send({{"cmd", "tap"},
          {"object", wheel["buttons"].contains("close") ? wheel["buttons"]["close"] : wheel["buttons"]["spin"]}});
  }
  return Require(TickUntil([](const Json& s) { return s["rewards"]["wheel"].is_null(); }, 8.0),
                 "the wheel goes away: " + State()["rewards"].dump());
}

// Follows the order in which the windows cover each other: gifts, then the wheel, then the panel's
// own buttons. Each stage returns on failure, since the next would tap something still covered.
void ScenarioPlayer::CollectReward(Reward choice) {
  if (!Require(TickUntil([](const Json& s) { return s["result"].is_object(); }, 6.0), "the result screen opens")) {
    return;
  }
  if (!CloseGiftWindow() || !PassWheel()) return;
  if (!Require(State()["result"]["victory"].get<bool>(), "the result screen shows a victory")) return;
  // A multiplier below 2 means there is nothing to choose, so the menu button is used whatever
  // `choice` says.
  const bool offered = State()["result"]["multiplier"].get<int>() >= 2;
  if (!offered) {
    if (!Require(TapResultButton("menu"), "the result screen's menu button")) return;
  } else if (choice == Reward::Watch) {
    if (!Require(TapResultButton("multiplier"), "the result screen's multiplier button")) return;
    Send({{"cmd", "tick"}});
    if (!Require(State()["adShowing"].get<bool>(), "the multiplier video plays")) return;
    Send({{"cmd", "ad"}, {"action", "watch"}});
  } else {
    if (!Require(TapResultButton("noThanks"), "the result screen's no-thanks button")) return;
  }
  if (!Require(TickUntil([](const Json& s) { return s["result"].is_null(); }, 8.0),
               "the coins land: " + State()["result"].dump() + State()["level"]["gameState"].dump())) {
    return;
  }
  PassMap();
}

// No map is a normal outcome and returns quietly; only a map without a play button is fatal.
void ScenarioPlayer::PassMap() {
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  const Json s = State();
  if (!s["map"].is_object()) return;
  if (!Require(s["map"]["buttons"].contains("play"), "the map has a play button: " + s["map"].dump())) return;
  Send({{"cmd", "tap"}, {"object", s["map"]["buttons"]["play"]}});
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  Expect(State()["map"].is_null(), "the map closes after play");
}

int ScenarioPlayer::PlayLevel() {
  if (DefuseLevel()) CollectReward(Reward::Decline);
  CloseAd();
  // Read after the attempt whether or not it succeeded, so the result is the level the game stands
  // on now.
  return Level()["levelIndex"].get<int>();
}

void ScenarioPlayer::StartClock() {
  CloseInstructions();
  Pace({Gesture::Kind::Tap, "", "", std::array<double, 2>{540, 1700}});
  Send({{"cmd", "tap"}, {"at", {540, 1700}}});
  const Json state = Level()["gameState"];
  Require(state == "Play", "the first press starts play (state " + state.dump() + ")");
}

void ScenarioPlayer::RunOutOfTime() {
  // Compares counts and not the stop flag, which an earlier failure may have set already.
  const int before = m_fatalCount;
  StartClock();
  if (m_fatalCount != before) return;
  // Half a second past the remaining time, so the clock has surely passed zero when the state is
  // read.
  Send({{"cmd", "tick"}, {"seconds", Level()["timeLeft"].get<double>() + 0.5}});
  const Json state = Level()["gameState"];
  if (!Require(state == "ExtraEventTimeOut", "the clock runs out (state " + state.dump() + ")")) return;
  Require(State()["revive"].is_object(), "the revive window opens");
}

int ScenarioPlayer::Progress() {
  const Json value = Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}})["value"];
  return value.is_number() ? value.get<int>() : 0;
}

// Holds the grip and drags it towards one end, then the other, until the marks stand level. It
// stops early if the module completes or its close-up ends, and releases the pointer on each way
// out after the press.
void ScenarioPlayer::Slide() {
  const Json view = ModuleState(m_working)["view"];
  if (!Require(view.contains("grab") && view.contains("slideEnds") && view.contains("slideAt"),
               "a slide's view shows its grip and ends: " + view.dump())) {
    return;
  }
  const std::array<double, 2> grab = {view["grab"][0].get<double>(), view["grab"][1].get<double>()};
  const std::array<double, 2> at = {view["slideAt"][0].get<double>(), view["slideAt"][1].get<double>()};
  auto distanceTo = [&](const Json& end) { return std::abs(end[0].get<double>() - at[0]); };
  const Json& ends = view["slideEnds"];
  // The farther end goes first, judged by x alone. With the slide at 100 and ends at 300 and 900,
  // the second end is tried first.
  const bool firstFar = distanceTo(ends[0]) >= distanceTo(ends[1]);
  std::array<double, 2> pointer = grab;
  Pace({Gesture::Kind::Slide, m_working, "", pointer});
  Send({{"cmd", "press"}, {"at", {pointer[0], pointer[1]}}});
  Send({{"cmd", "tick"}});
  for (const Json& end : {ends[firstFar ? 0 : 1], ends[firstFar ? 1 : 0]}) {
    // The pointer holds the grip, not the slide's reference point, so the goal keeps their offset.
    // With the grip at x 500, the slide at 480 and an end at 300, the pointer goes to 320.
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
      // Three pixels per frame, with the marks read between moves, so a level position is less
      // likely to be skipped. The 400 steps cover up to 1200 pixels for each end.
      const double move = std::min(3.0, length);
      pointer = {pointer[0] + dx / length * move, pointer[1] + dy / length * move};
      Send({{"cmd", "move"}, {"at", {pointer[0], pointer[1]}}});
      Send({{"cmd", "tick"}});
    }
  }
  Send({{"cmd", "release"}, {"at", {pointer[0], pointer[1]}}});
  Send({{"cmd", "tick"}});
}

}  // namespace game::player

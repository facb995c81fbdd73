/*
 * Plays one level in a headless game and measures every bomb it reaches. PlayLevelAtPace sets the
 * progress so that the wanted level comes up, then lets the scenario player defuse bomb after bomb
 * while a PaceModel spends time through hooks. The hooks and the bomb loop share the counters for
 * consumed countdown and revives, which are reset for each bomb. The first bomb that fails ends
 * the play, and the rows gathered until then are returned.
 */
#include "apps/defuse-content/balance_play.h"

#include <stdlib.h>  // mkdtemp

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/runtime/automation_driver.h"
#include "game/player/headless_game.h"
#include "game/player/scenario_player.h"

namespace game::balance {

using engine::Json;

namespace {

/// A data folder of its own for one play, removed afterwards.
struct ScratchFolder {
  // Empty when the temporary folder could not be made; callers must check this before use.
  std::filesystem::path path;
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "defuse-balance-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so it needs a mutable string.
    if (::mkdtemp(pattern.data()) != nullptr) path = std::filesystem::path(pattern) / "data";
  }
  ~ScratchFolder() {
    // Removes the parent, which is the folder mkdtemp made. The error code overload keeps a failed
    // removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path.parent_path(), ignored);
  }
  // A copy would remove the same folder a second time, possibly while the other is still in use.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

// The set both sorts the kinds and drops repeats.
std::vector<std::string> KindsOn(const Json& level) {
  std::set<std::string> kinds;
  for (const Json& m : level.value("modules", Json::array())) kinds.insert(m["kind"].get<std::string>());
  for (const Json& crate : level.value("crates", Json::array())) {
    for (const Json& m : crate.value("openers", Json::array())) kinds.insert(m["kind"].get<std::string>());
  }
  return {kinds.begin(), kinds.end()};
}

/// Every card asks for one module; a crate's card asks for its openers.
int MandatoryOn(const Json& level) {
  int count = 0;
  for (const Json& card : level.value("cards", Json::array())) {
    // Two plain cards and a crate card with three entries make 5.
    count += card.value("crate", false) ? static_cast<int>(card.value("entries", Json::array()).size()) : 1;
  }
  return count;
}

// Leaves defused false and the countdown negative, so the report counts the level as failed but
// draws no bars from this row.
BombFigures Refused(int level, uint64_t seed, const std::string& problem) {
  BombFigures row;
  row.level = level;
  row.bomb = 1;
  row.seed = seed;
  row.problem = problem;
  return row;
}

}  // namespace

std::vector<BombFigures> PlayLevelAtPace(const std::string& contentDirectory, int level, uint64_t seed,
                                         const PaceConstants& constants) {
  // Declared before the game so that it is destroyed after it; the folder must outlive the game
  // that uses it.
  ScratchFolder data;
  if (data.path.empty()) return {Refused(level, seed, "no temporary folder to play in")};
  auto app = player::LaunchHeadlessGame({contentDirectory, data.path.string(), seed});
  if (!app) return {Refused(level, seed, "the game did not start")};

  std::vector<std::string> failures;
  player::ScenarioPlayer player(*app, [&](bool /*fatal*/, const std::string& message) {
    // Only the first message ends up in a row, so a long run of follow-up failures need not be
    // stored.
    if (failures.size() < 4) failures.push_back(message);
  });
  auto quiet = [&](const Json& request) { return Json::parse(app->automation().HandleLine(request.dump())); };

  player.Send({{"cmd", "prefs"}, {"key", "tutorial"}, {"value", 3}, {"type", "int"}});
  // Progress counts from 0 while level counts from 1: level 5 is stored as 4, and the levelIndex
  // check below expects the same 4.
  player.Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", level - 1}, {"type", "int"}});
  player.Send({{"cmd", "tick"}, {"seconds", 8.0}});
  player.PassMap();
  const Json start = player.Level();
  if (!start.is_object() || start.value("levelIndex", -1) != level - 1) {
    return {Refused(level, seed, "no level " + std::to_string(level) + " to play")};
  }

  // The countdown consumed so far on this bomb, and where the running stretch of it began (a
  // revive starts a new stretch with the time it gives).
  double consumed = 0.0;
  double stretchStart = 0.0;
  int revives = 0;
  // Takes the revive if the countdown has run out and the button is offered, and returns whether
  // it did. The hooks call it after each tick so that the defusing can go on within the same
  // attempt.
  auto reviveIfOut = [&]() {
    const Json s = player.State();
    if (s["level"].is_object() && s["level"]["gameState"] == "ExtraEventTimeOut" && s["revive"].is_object() &&
        s["revive"]["buttons"].contains("revive")) {
      // The stretch ran down to zero, so all of it was consumed. This must be added before
      // stretchStart is overwritten below.
      consumed += stretchStart;
      player.Send({{"cmd", "tap"}, {"object", s["revive"]["buttons"]["revive"]}});
      player.Send({{"cmd", "tick"}});
      if (player.State().value("adShowing", false)) player.Send({{"cmd", "ad"}, {"action", "watch"}});
      player.Send({{"cmd", "tick"}, {"seconds", 1.0}});
      stretchStart = std::max(0.0, player.Level().value("timeLeft", 0.0));
      ++revives;
      return true;
    }
    return false;
  };

  PaceModel::Hooks hooks;
  hooks.tick = [&](double seconds) {
    quiet({{"cmd", "tick"}, {"seconds", seconds}});
    reviveIfOut();
  };
  hooks.screenPoint = [&](const std::string& path, std::array<double, 2>& point) {
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
    // Several objects may share a name, hence the comparison of full paths.
    const std::string name = path.substr(path.rfind('/') + 1);
    const Json found = quiet({{"cmd", "find"}, {"name", name}});
    for (const Json& o : found.value("objects", Json::array())) {
      if (o.value("path", "") == path && o.contains("screen")) {
        point = {o["screen"][0].get<double>(), o["screen"][1].get<double>()};
        return true;
      }
    }
    return false;
  };
  hooks.decoy = [&]() {
    const std::string decoy = player::ScenarioPlayer::Decoy(player.Level());
    if (decoy.empty()) return false;
    quiet({{"cmd", "tap"}, {"object", decoy}});
    quiet({{"cmd", "tick"}, {"seconds", 0.4}});
    reviveIfOut();
    return true;
  };
  PaceModel pace(constants, seed, hooks);
  player.SetPace(&pace);

  const double coinsBefore = player.Coins();
  const int bombs = start.value("bombs", 0);
  std::vector<BombFigures> rows;
  for (int bomb = 0; bomb < bombs; ++bomb) {
    BombFigures row;
    row.level = level;
    row.bomb = bomb + 1;
    row.seed = seed;
    const Json before = player.Level();
    if (!before.is_object() || before.value("bombIndex", -1) != bomb) {
      row.problem = "bomb " + std::to_string(bomb + 1) + " never came on the table";
      rows.push_back(row);
      return rows;
    }
    row.countdownSeconds = before.value("timeLeft", -1.0);
    row.kinds = KindsOn(before);
    row.mandatoryModules = MandatoryOn(before);
    row.readingSeconds = constants.readCardSeconds * static_cast<double>(before.value("cards", Json::array()).size());
    const double timeBefore = player.State().value("time", 0.0);
    consumed = 0.0;
    // A bomb without countdown reads as -1 and starts at 0 here.
    stretchStart = std::max(0.0, row.countdownSeconds);
    revives = 0;
    const int mistakesBefore = pace.Mistakes();
    pace.Rest();
    failures.clear();

    bool defused = player.DefuseBomb();
    // Tries again only after a revive, at most three times; messages from the interrupted attempt
    // are dropped so they don't become the row's problem.
    for (int retry = 0; !defused && retry < 3 && reviveIfOut(); ++retry) {
      failures.clear();
      defused = player.DefuseBomb();
    }
    const Json afterState = player.State();
    // Falls back to an empty object because value() throws on JSON that is not an object.
    const Json after = afterState["level"].is_object() ? afterState["level"] : Json::object();
    const bool lost = afterState["result"].is_object() && !afterState["result"].value("victory", false);
    defused = defused && !lost && after.value("gameState", "") == "Transition";
    if (lost && failures.empty()) failures.push_back("the level was lost (the countdown ran out past the revive)");
    if (row.HasCountdown()) {
      // With a countdown of 60 s that runs out, a revive that gives 30 s and 12 s left at the end,
      // this is 60 + 30 - 12 = 78 s. Slack is then 60 - 78 = -18 s.
      row.solveSeconds = consumed + stretchStart - std::max(0.0, after.value("timeLeft", 0.0));
    } else {
      row.solveSeconds = player.State().value("time", 0.0) - timeBefore;
    }
    // The pace model counts over the whole level, so the bomb's share is a difference.
    row.mistakes = pace.Mistakes() - mistakesBefore;
    row.revives = revives;
    row.defused = defused;
    if (!defused) {
      row.problem = failures.empty() ? "left in " + after.value("gameState", std::string("?")) : failures.front();
      rows.push_back(row);
      return rows;  // the level ends here
    }
    rows.push_back(row);
    player.Send({{"cmd", "tick"}, {"seconds", 3.0}});
    player.CloseAd();
  }
  player.SetPace(nullptr);
  player.CollectReward(player::ScenarioPlayer::Reward::Decline);
  // Measured after the reward is collected, and put on the last row only, so summing a level's
  // rows counts the pay once.
  if (!rows.empty()) rows.back().coins = player.Coins() - coinsBefore;
  if (rows.empty()) rows.push_back(Refused(level, seed, "the level has no bomb"));
  return rows;
}

}  // namespace game::balance

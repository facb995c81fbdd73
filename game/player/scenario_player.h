#pragma once
// A player of the whole game. It reads the instruction cards, finds on the bomb the module
// each card describes (its kind, its colour, its label or text — never the drawn order, which
// a player cannot see), works it the way the module says a player works it (its solve hint),
// and passes the result screens and the map by their buttons, all through the automation
// driver. It knows no kind of module by name, so a new kind brings its own hint. The scenario
// tests and the balancing report (`defuse-content balance`) play with it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/serialize.h"
#include "engine/runtime/application.h"
#include "game/player/i_player_pace.h"

namespace game::player {

class ScenarioPlayer {
 public:
  using Json = engine::Json;
  /// Told of every expectation that did not hold. A fatal one ends the gesture or step the
  /// player was making (the player stops; `Stopped()` says so from then on).
  using Report = std::function<void(bool fatal, const std::string& message)>;

  ScenarioPlayer() = default;
  ScenarioPlayer(engine::Application& app, Report report) : m_app(&app), m_report(std::move(report)) {}

  /// The game played from now on (a later launch is a new application).
  void Bind(engine::Application& app) { m_app = &app; }
  void SetReport(Report report) { m_report = std::move(report); }
  /// The pace told of every card and gesture, or none (the default: as fast as the game allows).
  void SetPace(IPlayerPace* pace) { m_pace = pace; }
  /// Whether a fatal expectation failed.
  [[nodiscard]] bool Stopped() const { return m_stopped; }

  /// One automation command; a refused one is reported.
  Json Send(const Json& request);
  Json State() { return Send({{"cmd", "state"}}); }
  Json Level() { return State()["level"]; }

  /// Closes the instruction panel with a tap on its touch area, as a player does.
  void CloseInstructions();
  /// An interstitial between bombs is closed as soon as it allows.
  void CloseAd();
  /// The path of the one unsolved module that `card` describes.
  std::string ModuleFor(const Json& card, const Json& level);
  /// A module no card describes, or "" when every module is listed.
  static std::string Decoy(const Json& level);
  /// A module's state, on the bomb or on one of its crates.
  [[nodiscard]] Json ModuleState(const std::string& path);
  /// Opens a closed crate when the cards ask for it: the modules a shown crate card lists
  /// first; with no crate card, a crate opened directly (a module on it) once the next card
  /// names nothing in sight. True when it worked a module.
  bool OpenCrate(const Json& level);
  /// The text a read-out shows now, in upper case.
  std::string Readout(const std::string& path);
  /// Whether a step's stop sign shows: its read-out reads the step's text, or the text of the
  /// card being followed. A step without a read-out has no sign but the gesture itself.
  bool SignShows(const Json& step, const Json& card);
  /// One gesture of a module's solve hint, the way a player makes it.
  void Follow(const Json& step, const Json& card);
  /// Turns the bomb with a touch drag of 200 pixels the way `direction` says ("up", "down",
  /// "left", "right"), made on the table above the bomb, where no module is.
  void TurnBomb(const std::string& direction);
  /// Works one module the way it says a player works it (its "solve" hint, told from what the
  /// module shows: taps, a hold until its read-out says so, a drag, a wait while it moves),
  /// reading the hint again after each round until the module is done.
  void Work(const std::string& path, const Json& card);
  /// Solves the bomb on screen by its cards; returns false when it could not.
  bool DefuseBomb();
  /// Plays every bomb of the current level; true when all were defused.
  bool DefuseLevel();
  /// Ticks until `ready` holds (checked every 0.25 s); false after `seconds`.
  bool TickUntil(const std::function<bool(const Json&)>& ready, double seconds);
  /// Waits for the result screen's button `name` and taps it; false when it never came.
  bool TapResultButton(const std::string& name);

  enum class Reward { Decline, Watch };
  /// Leaves the victory panel the way `choice` says (a level without a multiplier offer only
  /// has its continue button), waits for the coins to land and passes the map.
  void CollectReward(Reward choice);
  /// A gift window open after a victory is closed (its gifts left); false when it would not.
  bool CloseGiftWindow();
  /// A wheel on the victory panel is spun when free, closed when paid; false when it would not go.
  bool PassWheel();
  /// The stored tutorial stage (0 on a fresh profile).
  int TutorialStage();
  /// Follows the tutorial when it asks: waits until its tap area takes taps and taps it, as a
  /// player does where the hand points. On the first bomb of a fresh profile it waits for
  /// the step to come. True when it tapped.
  bool FollowTutorial();
  /// Whether the module's hint is nothing but waiting.
  bool OnlyWaits(const std::string& path);
  /// Taps the map's play button when the lobby opened the map.
  void PassMap();
  /// Plays the current level to its end and declines the multiplier; the level index that
  /// follows.
  int PlayLevel();
  /// Closes the instructions and makes the first press, on the table: the clock starts.
  void StartClock();
  /// Starts the clock and lets it run out: the revive offer opens.
  void RunOutOfTime();
  [[nodiscard]] double Coins() { return State()["coins"].get<double>(); }
  [[nodiscard]] int Progress();
  /// Slides the grip of the module being worked in small steps along its slide (the module's
  /// view: where the grip is, where the slide is and its two ends on screen), first to the end
  /// farther away, then to the other, looking at the marks after each step; once they stand
  /// level it keeps the part held until the module is done.
  void Slide();

 private:
  /// Reports `message` when `holds` is false; returns `holds`.
  bool Expect(bool holds, const std::string& message);
  /// Like Expect, but a failure stops the player.
  bool Require(bool holds, const std::string& message);
  void Pace(const Gesture& gesture) {
    if (m_pace != nullptr) m_pace->BeforeGesture(gesture);
  }

  engine::Application* m_app = nullptr;
  Report m_report;
  IPlayerPace* m_pace = nullptr;
  bool m_stopped = false;
  int m_fatalCount = 0;
  /// The module Work is working now.
  std::string m_working;
};

}  // namespace game::player

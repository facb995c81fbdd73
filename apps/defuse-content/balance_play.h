#pragma once
// `defuse-content balance`: one level played headless by the scenario player at a human's
// pace (apps/defuse-content/pace_model.h), one row of figures per bomb.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/defuse-content/pace_model.h"

namespace game::balance {

/// What one bomb of one level cost the player on one seed.
struct BombFigures {
  int level = 0;  ///< 1-based
  int bomb = 0;   ///< 1-based
  uint64_t seed = 0;
  /// Reading the cards before the first press, while the countdown waits, seconds.
  double readingSeconds = 0.0;
  /// Countdown consumed from the first press to the last accepted module, seconds (on a bomb
  /// without countdown: the game time that passed instead).
  double solveSeconds = 0.0;
  /// The bomb's countdown, seconds; negative: the bomb has none.
  double countdownSeconds = -1.0;
  int mistakes = 0;
  int revives = 0;
  /// Coins the level paid (on the level's last bomb; 0 on the others).
  double coins = 0.0;
  /// The module kinds on the bomb (its crates' openers too), sorted, each once.
  std::vector<std::string> kinds;
  /// The modules a card asks for (decoys are not counted).
  int mandatoryModules = 0;
  /// The report's flags on the row's level ("solve-jump", or "solve-jump(accepted)" when the
  /// allow list accepts it), filled in once every level is played.
  std::vector<std::string> flags;
  bool defused = false;
  /// Why the bomb was not defused ("" when it was).
  std::string problem;

  [[nodiscard]] bool HasCountdown() const { return countdownSeconds >= 0.0; }
  [[nodiscard]] double Slack() const { return countdownSeconds - solveSeconds; }
};

/// Plays level `level` (1-based) of the content in `contentDirectory` from a fresh data folder
/// with the game seeded by `seed`; one row per bomb, or one row with the problem when the
/// level could not be played at all.
std::vector<BombFigures> PlayLevelAtPace(const std::string& contentDirectory, int level, uint64_t seed,
                                         const PaceConstants& pace);

}  // namespace game::balance

#pragma once
// A human's pace for the balancing report: what a player spends reading the cards, moving a
// finger from one target to the next, and now and then tapping the wrong module. It spends that
// time in the game (it ticks the game before each gesture), so the game's own countdown
// measures the cost; holds and drags take the time the modules ask for, since the player makes
// them in game time anyway.
#include <array>
#include <cstdint>
#include <functional>
#include <random>

#include "game/player/i_player_pace.h"

namespace game::balance {

/// The pace model's constants (docs/balance.md explains where they come from).
struct PaceConstants {
  /// Reading one card before the first press (the countdown waits then), seconds.
  double readCardSeconds = 2.0;
  /// Finding the module a card names on the bomb once play runs, seconds per card.
  double findModuleSeconds = 0.6;
  /// Fitts's law for a move to a target: a + b · log2(1 + distance / width), seconds.
  double fittsA = 0.20;
  double fittsB = 0.15;
  /// The width of a target a finger hits, pixels (on the game's 1080 × 1920 screen).
  double targetWidthPixels = 90.0;
  /// The chance, per card followed, of a tap on a module no card lists (0 .. 1).
  double mistakeRate = 0.0;
};

/// The pace spent into a running game. `tick(seconds)` advances the game; `screenPoint(path)`
/// is an object's point on screen (false when it has none); `decoy()` taps a module no card
/// lists and says whether there was one.
class PaceModel : public player::IPlayerPace {
 public:
  struct Hooks {
    std::function<void(double seconds)> tick;
    std::function<bool(const std::string& path, std::array<double, 2>& point)> screenPoint;
    std::function<bool()> decoy;
  };

  PaceModel(const PaceConstants& constants, uint64_t seed, Hooks hooks);

  /// The seconds a move of `distance` pixels to a target takes.
  [[nodiscard]] double MoveSeconds(double distance) const;

  void BeforeCard(const engine::Json& card) override;
  void BeforeGesture(const player::Gesture& gesture) override;

  /// Taps on a decoy made so far.
  [[nodiscard]] int Mistakes() const { return m_mistakes; }
  /// Back to the finger's rest at the middle of the screen (a new bomb).
  void Rest() { m_finger = {540.0, 960.0}; }

 private:
  PaceConstants m_constants;
  std::mt19937_64 m_random;
  Hooks m_hooks;
  std::array<double, 2> m_finger{540.0, 960.0};
  int m_mistakes = 0;
};

}  // namespace game::balance

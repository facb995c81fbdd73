#pragma once
// What the scenario player tells about its own pace: each gesture before it is made and each
// card before it is followed. A test plays without a pace (as fast as the game allows); the
// balancing report (`defuse-content balance`) lets its pace model spend a human's time there.
#include <array>
#include <optional>
#include <string>

#include "engine/core/serialize.h"

namespace game::player {

/// One gesture the player is about to make.
struct Gesture {
  enum class Kind { Tap, Drag, Hold, Turn, Slide, Wait };
  Kind kind = Kind::Tap;
  /// The object tapped, pressed or dragged from ("" when `at` names a screen point).
  std::string object;
  /// Where a drag ends (an object path), for drags.
  std::string toObject;
  /// A screen point in pixels, when the gesture is made on one.
  std::optional<std::array<double, 2>> at;
};

class IPlayerPace {
 public:
  virtual ~IPlayerPace() = default;
  /// Before the player follows `card` (reads it, finds its module on the bomb).
  virtual void BeforeCard(const engine::Json& card) = 0;
  /// Before the player makes `gesture`.
  virtual void BeforeGesture(const Gesture& gesture) = 0;
};

}  // namespace game::player

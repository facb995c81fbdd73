#pragma once

#include <cstdint>

#include "game/app/profile/utc_clock.h"

namespace engine {
class World;
}

namespace game {

/// The one UTC wall clock the workshop reads "now" from. It starts at the system's time
/// (or at a time it is given) and from then on moves with the world's unscaled time: with
/// a window that is real time, headless it is the frames ticked, so a scripted play is
/// repeatable. Tests and the automation driver set it, advance it and turn it back.
class WallClock : public UtcClock {
 public:
  /// Without a world the clock moves with the system's clock from where it was set.
  explicit WallClock(const engine::World* world = nullptr);

  [[nodiscard]] int64_t NowTicks() const override;
  /// From now on the clock reads `ticks` (moving on from there).
  void Set(int64_t ticks);
  /// Moves the clock by `seconds` (negative: back). Saturates at 0 and the stored maximum.
  void Advance(double seconds);

 private:
  [[nodiscard]] double ElapsedSeconds() const;

  const engine::World* m_world;
  int64_t m_originTicks = 0;
  double m_originSeconds = 0;
};

}  // namespace game

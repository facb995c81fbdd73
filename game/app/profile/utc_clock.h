#pragma once

#include <cstdint>

namespace game {

/// "Now" in UTC for the profile's timed state. Times are 64-bit counts of 100-nanosecond
/// ticks since 0001-01-01 00:00 UTC, the unit the stored document uses, so stored end times
/// compare with "now" directly. Tests substitute a clock they set by hand.
class UtcClock {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  /// Ticks from 0001-01-01 to the Unix epoch (1970-01-01).
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  virtual ~UtcClock() = default;
  [[nodiscard]] virtual int64_t NowTicks() const = 0;

  /// The system's wall clock.
  static const UtcClock& System();
};

}  // namespace game

#pragma once

#include <cstdint>

namespace game {

/// A bonus-time period: while it lasts, every countdown gets AddPercentes percent more time.
struct TimeBonus {
  /// Extra percent of countdown time (a 130 % multiplier is stored as 30).
  float AddPercentes = 0;
  /// When the period ends: 100-nanosecond ticks since 0001-01-01 UTC (see UtcClock).
  int64_t EndTime = 0;
};

}  // namespace game

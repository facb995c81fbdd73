/*
 * Adds the system clock's time since the Unix epoch, cast to 100-nanosecond ticks, to the fixed
 * epoch offset; one Unix second gives 621'355'968'010'000'000. System() shares one instance, built
 * on first use.
 */
#include "game/app/profile/utc_clock.h"

#include <chrono>

namespace game {

namespace {
class SystemUtcClock final : public UtcClock {
 public:
  [[nodiscard]] int64_t NowTicks() const override {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    const auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return kUnixEpochTicks + sinceEpoch.count();
  }
};
}  // namespace

const UtcClock& UtcClock::System() {
  static const SystemUtcClock clock;
  return clock;
}

}  // namespace game

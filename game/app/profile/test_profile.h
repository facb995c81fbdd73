#pragma once
// Helpers shared by the profile tests.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "game/app/profile/utc_clock.h"

namespace game::testing {

/// A clock that stands still until the test moves it.
class ManualUtcClock : public UtcClock {
 public:
  // 2026-01-01 00:00 UTC.
  static constexpr int64_t kStart = kUnixEpochTicks + int64_t{1767225600} * kTicksPerSecond;

  [[nodiscard]] int64_t NowTicks() const override { return now; }
  void AdvanceSeconds(double seconds) { now += static_cast<int64_t>(seconds * kTicksPerSecond); }

  int64_t now = kStart;
};

/// Captures error log lines while alive.
class ErrorLog {
 public:
  ErrorLog() {
    engine::log::SetSink([this](engine::log::Level level, std::string_view message) {
      if (level == engine::log::Level::Error) lines.emplace_back(message);
    });
  }
  ~ErrorLog() { engine::log::SetSink({}); }
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;

  std::vector<std::string> lines;
};

}  // namespace game::testing

#pragma once

#include <cstdint>
#include <string>

namespace engine {
class PlayerPrefs;
}

namespace game {

/// A counter kept as an integer preference within a documented range [min, max].
///
/// A stored value outside the range, or one that is no whole number, is unreadable: the
/// row as found is copied once to "<key>.unreadable", the fault is logged, and the counter
/// goes on from the nearer end of its range (the lower end for a value that is no number),
/// which is also stored so that the next read finds a valid value. Counting up stops at
/// `max`; it never wraps.
class StoredCounter {
 public:
  /// The value stored under `key`; `absent` when nothing is stored there.
  [[nodiscard]] static int64_t Read(engine::PlayerPrefs& prefs, const std::string& key, int64_t min, int64_t max,
                                    int64_t absent);
  /// `value` plus one, held at `max`.
  [[nodiscard]] static int64_t Next(int64_t value, int64_t max) { return value < max ? value + 1 : max; }
};

}  // namespace game

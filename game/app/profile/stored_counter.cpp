/*
 * Reads an integer preference, brings it into its range and repairs the stored row on the way. A
 * missing row or a valid one is answered without writing.
 */
#include "game/app/profile/stored_counter.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/unreadable_copies.h"

namespace game {

int64_t StoredCounter::Read(engine::PlayerPrefs& prefs, const std::string& key, int64_t min, int64_t max,
                            int64_t absent) {
  const engine::PlayerPrefs::IntReading stored = prefs.ReadInt(key);
  using Status = engine::PlayerPrefs::IntReading::Status;
  if (stored.status == Status::Absent) return absent;
  const bool integer = stored.status == Status::Integer;
  // For a range of 0 to 10, a stored 12 gives 10 and -1 gives 0; a row that is no whole number
  // gives 0.
  const int64_t value = integer ? std::clamp(stored.value, min, max) : min;
  if (integer && value == stored.value) return value;
  const std::string aside = key + UnreadableCopies::kSuffix;
  // If the copy fails, the caller still gets the clamped value but the row stays, so the next read
  // logs the fault again.
  const bool kept = prefs.CopyOnce(key, aside);
  // Replaced only once the value found is safe aside.
  if (kept) prefs.SetInt(key, value);
  engine::log::Error("The stored \"{0}\" ({1}) lies outside {2}…{3}; it counts as {4}, {5}", key,
                     integer ? std::to_string(stored.value) : std::string("no whole number"), min, max, value,
                     kept ? "and the value found is kept under \"" + aside + "\""
                          : std::string("and it could not be kept aside, so it stays where it is"));
  return value;
}

}  // namespace game

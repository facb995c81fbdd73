/*
 * Serves counters from a cached int per key, using StoredCounter for the range check on a read and
 * for the capped step of an increment.
 */
#include "game/app/profile/progress_counters.h"

#include "engine/storage/player_prefs.h"
#include "game/app/profile/stored_counter.h"

namespace game {

ProgressCounters::ProgressCounters(engine::PlayerPrefs& prefs) : m_prefs(prefs) {}

int ProgressCounters::Get(Counter& counter) {
  if (counter.cached == 0) counter.cached = static_cast<int>(StoredCounter::Read(m_prefs, counter.key, 0, kMax, 0));
  return counter.cached;
}

void ProgressCounters::Set(Counter& counter, int value) {
  counter.cached = value;
  m_prefs.SetInt(counter.key, value);
}

void ProgressCounters::Add(Counter& counter) {
  // Starts from Get, so a counter not read yet counts from its stored value: a stored 4 becomes 5,
  // not 1.
  Set(counter, static_cast<int>(StoredCounter::Next(Get(counter), kMax)));
}

}  // namespace game

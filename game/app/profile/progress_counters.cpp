#include "game/app/profile/progress_counters.h"

#include "engine/storage/player_prefs.h"

namespace game {

ProgressCounters::ProgressCounters(engine::PlayerPrefs& prefs) : m_prefs(prefs) {}

int ProgressCounters::Get(Counter& counter) {
  if (counter.cached == 0) counter.cached = static_cast<int>(m_prefs.GetInt(counter.key, 0));
  return counter.cached;
}

void ProgressCounters::Set(Counter& counter, int value) {
  counter.cached = value;
  m_prefs.SetInt(counter.key, value);
}

}  // namespace game

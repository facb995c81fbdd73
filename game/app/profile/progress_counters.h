#pragma once

#include <string>

namespace engine {
class PlayerPrefs;
}

namespace game {

/// The four level-flow counters kept as separate integer preferences beside the profile:
/// "currentLevelProgression", "reviveCounter", "reviveSessionCounter" and
/// "attemptsCounter".
///
/// Each is cached. A cached 0 means "not read yet", so a counter whose stored value is 0 is
/// read from the preferences again on every access (and one written meanwhile by someone
/// else is seen), while any other cached value is served from memory. Every assignment
/// writes the preference at once.
class ProgressCounters {
 public:
  static constexpr const char* kCurrentLevelProgressionKey = "currentLevelProgression";
  static constexpr const char* kReviveCounterKey = "reviveCounter";
  static constexpr const char* kReviveSessionCounterKey = "reviveSessionCounter";
  static constexpr const char* kAttemptsCounterKey = "attemptsCounter";

  explicit ProgressCounters(engine::PlayerPrefs& prefs);

  /// Index of the bomb reached within the current level.
  [[nodiscard]] int GetCurrentLevelProgression() { return Get(m_currentLevelProgression); }
  void SetCurrentLevelProgression(int value) { Set(m_currentLevelProgression, value); }
  /// Second chances used on the current level.
  [[nodiscard]] int GetReviveCounter() { return Get(m_reviveCounter); }
  void SetReviveCounter(int value) { Set(m_reviveCounter, value); }
  /// Second chances used in total.
  [[nodiscard]] int GetReviveSessionCounter() { return Get(m_reviveSessionCounter); }
  void SetReviveSessionCounter(int value) { Set(m_reviveSessionCounter, value); }
  /// Attempts at the current level.
  [[nodiscard]] int GetAttemptsCounter() { return Get(m_attemptsCounter); }
  void SetAttemptsCounter(int value) { Set(m_attemptsCounter, value); }

 private:
  struct Counter {
    const char* key;
    int cached = 0;
  };
  int Get(Counter& counter);
  void Set(Counter& counter, int value);

  engine::PlayerPrefs& m_prefs;
  Counter m_currentLevelProgression{kCurrentLevelProgressionKey};
  Counter m_reviveCounter{kReviveCounterKey};
  Counter m_reviveSessionCounter{kReviveSessionCounterKey};
  Counter m_attemptsCounter{kAttemptsCounterKey};
};

}  // namespace game

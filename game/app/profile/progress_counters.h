#pragma once

#include <limits>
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
///
/// Each counter lies in 0…`kMax`: a stored value outside (or one that is no whole number)
/// is kept aside as unreadable and counts as the nearer end of the range, and counting up
/// stops at `kMax`.
class ProgressCounters {
 public:
  static constexpr const char* kCurrentLevelProgressionKey = "currentLevelProgression";
  static constexpr const char* kReviveCounterKey = "reviveCounter";
  static constexpr const char* kReviveSessionCounterKey = "reviveSessionCounter";
  static constexpr const char* kAttemptsCounterKey = "attemptsCounter";

  static constexpr int kMax = std::numeric_limits<int>::max();

  explicit ProgressCounters(engine::PlayerPrefs& prefs);

  /// Index of the bomb reached within the current level.
  [[nodiscard]] int GetCurrentLevelProgression() { return Get(m_currentLevelProgression); }
  void SetCurrentLevelProgression(int value) { Set(m_currentLevelProgression, value); }
  void AddCurrentLevelProgression() { Add(m_currentLevelProgression); }
  /// Second chances used on the current level.
  [[nodiscard]] int GetReviveCounter() { return Get(m_reviveCounter); }
  void SetReviveCounter(int value) { Set(m_reviveCounter, value); }
  void AddRevive() { Add(m_reviveCounter); }
  /// Second chances used in total.
  [[nodiscard]] int GetReviveSessionCounter() { return Get(m_reviveSessionCounter); }
  void SetReviveSessionCounter(int value) { Set(m_reviveSessionCounter, value); }
  void AddSessionRevive() { Add(m_reviveSessionCounter); }
  /// Attempts at the current level.
  [[nodiscard]] int GetAttemptsCounter() { return Get(m_attemptsCounter); }
  void SetAttemptsCounter(int value) { Set(m_attemptsCounter, value); }
  void AddAttempt() { Add(m_attemptsCounter); }

 private:
  struct Counter {
    const char* key;
    int cached = 0;
  };
  int Get(Counter& counter);
  void Set(Counter& counter, int value);
  void Add(Counter& counter);

  engine::PlayerPrefs& m_prefs;
  Counter m_currentLevelProgression{kCurrentLevelProgressionKey};
  Counter m_reviveCounter{kReviveCounterKey};
  Counter m_reviveSessionCounter{kReviveSessionCounterKey};
  Counter m_attemptsCounter{kAttemptsCounterKey};
};

}  // namespace game

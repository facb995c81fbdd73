#pragma once
// Per-bomb countdowns. A bomb whose number has no entry gets the default countdown.

#include <string>
#include <vector>

#include "game/app/remote/i_remote_config.h"

namespace game {

class LevelsTimersConfig : public IRemoteConfig {
 public:
  static constexpr const char* kTimersKey = "config_sublevels_timers";

  struct LevelItem {
    /// The bomb's number (its sub-level index on the bomb template).
    int sublevel_number = 0;
    /// Seconds.
    float timer = 0;

    /// "[sublevel_number=12 timer=45]".
    [[nodiscard]] std::string ToString() const;

    template <typename T>
    static void DescribeFields(T& t) {
      t("sublevel_number", &LevelItem::sublevel_number)("timer", &LevelItem::timer);
    }
  };

  std::vector<LevelItem> levelsTimers;
  float DefaultTimer = 30;

  /// The countdown in seconds of the bomb numbered `sublevelNumber`: the first matching
  /// entry, else `DefaultTimer`.
  [[nodiscard]] float GetTimer(int sublevelNumber) const;

  /// Replaces `levelsTimers` from a JSON array of {"sublevel_number", "timer"} objects;
  /// every timer must be above zero.
  RemoteText::Result SetTimersFromRemote(std::string_view text);

  /// Logs the list as JSON and returns that text.
  std::string ToJson() const;  // NOLINT(modernize-use-nodiscard): logging is the point

  [[nodiscard]] std::vector<std::string> RemoteKeys() const override;
  RemoteText::Result SetRemote(std::string_view key, std::string_view text) override;
  [[nodiscard]] std::string RemoteValue(std::string_view key) const override;

  template <typename T>
  static void DescribeFields(T& t) {
    t("levelsTimers", &LevelsTimersConfig::levelsTimers)("DefaultTimer", &LevelsTimersConfig::DefaultTimer);
  }
};

}  // namespace game

#pragma once
// General tuning of the bomb levels: the random levels after the configured list, the
// revive offer, hints, the timer highlight and the bonus-time offer.

#include <string>
#include <vector>

#include "game/app/remote/i_remote_config.h"

namespace game {

class Config : public IRemoteConfig {
 public:
  static constexpr const char* kUseAllSubLevelsKey = "use_all_sublevels_for_randomizing";
  static constexpr const char* kAdditionalTimeKey = "additional_time";
  /// The largest bonus-time multiplier a remote value may set (ten times the countdown).
  static constexpr double kMaxBonusMultiplier = 10.0;

  /// A pair of integers.
  struct Vector2Int {
    int x = 0;
    int y = 0;

    template <typename T>
    static void DescribeFields(T& t) {
      t("x", &Vector2Int::x)("y", &Vector2Int::y);
    }
  };

  /// The bonus-time offer: extra seconds and the speed-up shown with them.
  struct BonusConfig {
    int duration = 30;
    float multiplier = 1.3F;

    template <typename T>
    static void DescribeFields(T& t) {
      t("duration", &BonusConfig::duration)("multiplier", &BonusConfig::multiplier);
    }
  };

  /// After the last configured level, draw bombs from the whole catalogue rather than
  /// from the bombs the configured levels use.
  bool useAllSubLevelsForRandomizing = true;
  /// Seconds the revive offer lasts.
  float m_ReviveTimerDuration = 5;
  /// Seconds granted by a revive after the time ran out.
  float m_ReviveTimeOutBonusTime = 15;
  /// Seconds granted by a revive after a failed step.
  float m_ReviveFailStepBonusTime = 10;
  /// Seconds before the revive offer shows its no-thanks button.
  float m_ReviveShowNoThanksBtnDelay = 2;
  /// Bombs per level after the last configured level.
  int m_BombsCount = 3;
  /// Seconds without a touch before a hand hint is shown.
  float m_TutorAutoShowHintDelay = 5;
  /// 1-based level numbers, both inclusive, on which the game screen highlights its timer.
  Vector2Int m_SelectTimerLevelsRange{2, 6};
  /// First 1-based level number on which the bonus-time offer may be shown.
  int m_minStartLevelForBonusTimeRv = 10;
  BonusConfig m_bonusConfig;

  [[nodiscard]] float BonusTimePercent() const { return m_bonusConfig.multiplier * 100.0F; }
  [[nodiscard]] int BonusTimeDurationSeconds() const { return m_bonusConfig.duration; }
  /// Whether the level with 1-based number `levelNumber` highlights the timer. Callers
  /// holding a 0-based level index pass index + 1.
  [[nodiscard]] bool IsTimerHighlightLevel(int levelNumber) const {
    return levelNumber >= m_SelectTimerLevelsRange.x && levelNumber <= m_SelectTimerLevelsRange.y;
  }

  /// "True"/"False" in any letter case.
  RemoteText::Result SetUseAllSubLevelsFromRemote(std::string_view text);
  /// A JSON object {"duration": whole seconds above 0, "multiplier": above 0}.
  RemoteText::Result SetBonusConfigFromRemote(std::string_view text);

  [[nodiscard]] std::vector<std::string> RemoteKeys() const override;
  RemoteText::Result SetRemote(std::string_view key, std::string_view text) override;
  [[nodiscard]] std::string RemoteValue(std::string_view key) const override;

  template <typename T>
  static void DescribeFields(T& t) {
    t("useAllSubLevelsForRandomizing", &Config::useAllSubLevelsForRandomizing)("m_ReviveTimerDuration",
                                                                               &Config::m_ReviveTimerDuration)(
        "m_ReviveTimeOutBonusTime", &Config::m_ReviveTimeOutBonusTime)("m_ReviveFailStepBonusTime",
                                                                       &Config::m_ReviveFailStepBonusTime)(
        "m_ReviveShowNoThanksBtnDelay", &Config::m_ReviveShowNoThanksBtnDelay)("m_BombsCount", &Config::m_BombsCount)(
        "m_TutorAutoShowHintDelay", &Config::m_TutorAutoShowHintDelay)("m_SelectTimerLevelsRange",
                                                                       &Config::m_SelectTimerLevelsRange)(
        "m_minStartLevelForBonusTimeRv", &Config::m_minStartLevelForBonusTimeRv)("m_bonusConfig",
                                                                                 &Config::m_bonusConfig);
  }
};

}  // namespace game

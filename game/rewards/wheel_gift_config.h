#pragma once
// Which victories show the fortune wheel, the gifts each wheel carries with their weights
// and forced spins, and how many spins a free and a paid wheel allow.

#include <string>
#include <vector>

#include "game/app/remote/i_remote_config.h"

namespace game {

/// One gift of a wheel: drawn by `weight` when `wheel_step_for_reward` is 0, else won on
/// exactly that spin while it is still on the wheel.
struct WheelGiftData {
  int weight = 0;
  int wheel_step_for_reward = 0;
  std::string gift_id;

  [[nodiscard]] std::string ToString() const;
  template <typename T>
  static void DescribeFields(T& t) {
    t("weight", &WheelGiftData::weight)("wheel_step_for_reward", &WheelGiftData::wheel_step_for_reward)(
        "gift_id", &WheelGiftData::gift_id);
  }
};

struct PostLevelWheels {
  int level_number = 0;
  bool is_free = false;
  std::vector<WheelGiftData> gifts;

  [[nodiscard]] std::string ToString() const;
  template <typename T>
  static void DescribeFields(T& t) {
    t("level_number", &PostLevelWheels::level_number)("is_free", &PostLevelWheels::is_free)("gifts",
                                                                                            &PostLevelWheels::gifts);
  }
};

class WheelGiftConfig : public IRemoteConfig {
 public:
  static constexpr const char* kPostLevelsWheelsKey = "config_postlevel_wheels";
  static constexpr const char* kSpinCountKey = "wheel_spin_count";
  static constexpr const char* kShowIntervalKey = "wheel_show_in_random_levels";
  static constexpr int kMaxLevelNumber = 1000000;
  static constexpr int kMaxSpins = 100;
  static constexpr int kMaxWeight = 1000000;
  static constexpr int kMaxGifts = 16;

  std::vector<PostLevelWheels> postLevelsWheels;
  int m_openWheelLevel = 5;
  int m_maxTurnWheelCountFree = 1;
  int m_maxTurnWheelCount = 3;
  int showIntervalInRandomLevels = 4;

  /// The largest configured level number; 0 when no wheel is configured.
  [[nodiscard]] int TriggerLevel() const;
  /// Whether the victory of 1-based level `level` shows a wheel; never without wheels.
  [[nodiscard]] bool HasWheelForLevel(int level) const;

  /// Why a list of wheels is unusable ("" when it is usable): level numbers within
  /// 1…kMaxLevelNumber, 1…kMaxGifts gifts, weights within 0…kMaxWeight, forced spins within
  /// 0…kMaxSpins, a gift name on every gift.
  [[nodiscard]] static std::string CheckWheels(const std::vector<PostLevelWheels>& wheels);

  [[nodiscard]] std::vector<std::string> RemoteKeys() const override;
  RemoteText::Result SetRemote(std::string_view key, std::string_view text) override;
  [[nodiscard]] std::string RemoteValue(std::string_view key) const override;

  template <typename T>
  static void DescribeFields(T& t) {
    t("postLevelsWheels", &WheelGiftConfig::postLevelsWheels)("m_openWheelLevel", &WheelGiftConfig::m_openWheelLevel)(
        "m_maxTurnWheelCountFree", &WheelGiftConfig::m_maxTurnWheelCountFree)(
        "m_maxTurnWheelCount", &WheelGiftConfig::m_maxTurnWheelCount)("showIntervalInRandomLevels",
                                                                      &WheelGiftConfig::showIntervalInRandomLevels);
  }
};

}  // namespace game

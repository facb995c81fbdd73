#pragma once
// The look of each visual setting on the HUD: the clock background, the progress-bar
// prefab and the tint of the instruction cards. The level map will extend this asset with
// its own per-setting art; the HUD reads only the fields below.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/levels/config/level_settings_config.h"

namespace game {

struct MapSettingsInfo {
  LevelSettingsConfig::SettingType m_settingType = LevelSettingsConfig::SettingType::Default;
  /// The clock background: a sprite (empty for a plain plate) tinted by the colour.
  std::string m_timerImage;
  engine::Color m_timerColor{0.12F, 0.14F, 0.19F, 0.94F};
  /// The progress-bar prefab instantiated under the HUD's level-map root.
  engine::Ref<engine::Object> m_levelMap;
  /// The plate colour of the instruction cards in this setting.
  engine::Color m_instructionCardColor = engine::Color::White();

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_settingType", &MapSettingsInfo::m_settingType)("m_timerImage", &MapSettingsInfo::m_timerImage)(
        "m_timerColor", &MapSettingsInfo::m_timerColor)("m_levelMap", &MapSettingsInfo::m_levelMap)(
        "m_instructionCardColor", &MapSettingsInfo::m_instructionCardColor);
  }
};

/// Data asset (content/config/map_settings_info_config.json).
struct MapSettingsInfoConfig {
  static constexpr const char* kResourcePath = "config/map_settings_info_config";

  std::vector<MapSettingsInfo> m_settings;

  /// The look of `type`; a setting without an entry of its own takes the Default one, and
  /// an asset without a Default entry its first. Null only when the asset is empty.
  [[nodiscard]] const MapSettingsInfo* GetSettings(LevelSettingsConfig::SettingType type) const;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_settings", &MapSettingsInfoConfig::m_settings);
  }
};

}  // namespace game

/*
 * Picks the HUD look for a level setting in one pass over the asset's entries, with a fallback
 * when none matches.
 */
#include "game/screens/hud/map_settings_info_config.h"

#include "engine/content/asset_registry.h"

namespace game {

DEFUSE_ASSET_TYPE(MapSettingsInfoConfig)

const MapSettingsInfo* MapSettingsInfoConfig::GetSettings(LevelSettingsConfig::SettingType type) const {
  const MapSettingsInfo* fallback = nullptr;
  for (const MapSettingsInfo& info : m_settings) {
    if (info.m_settingType == type) return &info;
    // Only remembered here, since an exact match may still follow.
    if (!fallback && info.m_settingType == LevelSettingsConfig::SettingType::Default) fallback = &info;
  }
  if (fallback) return fallback;
  return m_settings.empty() ? nullptr : &m_settings.front();
}

}  // namespace game

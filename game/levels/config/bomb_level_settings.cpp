/*
 * Chooses the body template for a level's setting, either at random or by a pinned variant number.
 */
#include "game/levels/config/bomb_level_settings.h"

namespace game {

DEFUSE_COMPONENT_TYPE(BombLevelSettings)

engine::Object* BombLevelSettings::GetBomb(LevelSettingsConfig::SettingType type, engine::Random& random) const {
  if (!m_getAllRandom) {
    for (const BombLevelAdvancedSettings& pinned : m_advancedSettings) {
      // The first matching pin is final: if its number is out of range the result is nullptr, not
      // a random draw.
      if (pinned.m_type == type) return m_settings.GetBomb(type, pinned.m_getNumber);
    }
  }
  return m_settings.GetBomb(type, random);
}

engine::Object* BombLevelSettings::GetBomb(LevelSettingsConfig::SettingType type) const {
  return GetBomb(type, m_random);
}

}  // namespace game

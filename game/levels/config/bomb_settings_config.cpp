/*
 * Looks up the variants of a visual setting and hands out one of them, by random draw or by
 * number. Both ways start from Find, so a second item for the same setting is never reached.
 */
#include "game/levels/config/bomb_settings_config.h"

#include "engine/content/asset_registry.h"

namespace game {

DEFUSE_ASSET_TYPE(BombSettingsConfig)

const BombSettingsConfig::BombSettingItem* BombSettingsConfig::Find(LevelSettingsConfig::SettingType type) const {
  for (const BombSettingItem& item : m_items) {
    if (item.m_type == type) return &item;
  }
  return nullptr;
}

engine::Object* BombSettingsConfig::GetBomb(LevelSettingsConfig::SettingType type, engine::Random& random) const {
  const BombSettingItem* item = Find(type);
  if (!item || item->m_bombs.empty()) return nullptr;
  // The upper bound must be exclusive: three variants ask for Range(0, 3), and index 3 would be
  // past the end.
  return item->m_bombs[static_cast<size_t>(random.Range(0, static_cast<int>(item->m_bombs.size())))].get();
}

engine::Object* BombSettingsConfig::GetBomb(LevelSettingsConfig::SettingType type) const {
  return GetBomb(type, m_random);
}

engine::Object* BombSettingsConfig::GetBomb(LevelSettingsConfig::SettingType type, int number) const {
  const BombSettingItem* item = Find(type);
  // Checked before the subtraction below, since number 0 would become a huge index when cast to
  // size_t.
  if (!item || number < 1 || number > static_cast<int>(item->m_bombs.size())) return nullptr;
  return item->m_bombs[static_cast<size_t>(number - 1)].get();
}

}  // namespace game

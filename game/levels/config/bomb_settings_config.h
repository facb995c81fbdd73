#pragma once
// Themed variants of one bomb body: for each visual setting, the body templates that may
// replace the body's placeholder on a bomb of a level in that setting.

#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "game/levels/config/level_settings_config.h"

namespace game {

class BombSettingsConfig {
 public:
  struct BombSettingItem {
    LevelSettingsConfig::SettingType m_type = LevelSettingsConfig::SettingType::Default;
    /// Body templates ("@bombs/bodies/...").
    std::vector<engine::Ref<engine::Object>> m_bombs;

    template <typename T>
    static void DescribeFields(T& t) {
      t("m_type", &BombSettingItem::m_type)("m_bombs", &BombSettingItem::m_bombs);
    }
  };

  std::vector<BombSettingItem> m_items;

  /// The first item of the setting, or nullptr.
  [[nodiscard]] const BombSettingItem* Find(LevelSettingsConfig::SettingType type) const;
  /// A uniformly drawn variant of the setting; nullptr when it has none.
  [[nodiscard]] engine::Object* GetBomb(LevelSettingsConfig::SettingType type, engine::Random& random) const;
  /// The same, drawing from this object's own generator.
  [[nodiscard]] engine::Object* GetBomb(LevelSettingsConfig::SettingType type) const;
  /// Variant `number` (1-based) of the setting; nullptr when the number is out of range.
  [[nodiscard]] engine::Object* GetBomb(LevelSettingsConfig::SettingType type, int number) const;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_items", &BombSettingsConfig::m_items);
  }

 private:
  mutable engine::Random m_random;
};

}  // namespace game

#pragma once
// One replaceable body part of a bomb template: the placeholder body and the themed
// variants that replace it when the bomb is assembled for a level of some setting.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "game/levels/config/bomb_settings_config.h"

namespace game {

class BombLevelSettings : public engine::Component {
  DEFUSE_COMPONENT(BombLevelSettings)

 public:
  /// Pins one setting to a fixed variant instead of a random one.
  struct BombLevelAdvancedSettings {
    LevelSettingsConfig::SettingType m_type = LevelSettingsConfig::SettingType::Default;
    /// 1-based variant number.
    int m_getNumber = 1;

    template <typename T>
    static void DescribeFields(T& t) {
      t("m_type", &BombLevelAdvancedSettings::m_type)("m_getNumber", &BombLevelAdvancedSettings::m_getNumber);
    }
  };

  /// The placeholder body in the bomb.
  engine::Ref<engine::Object> m_targetBomb;
  BombSettingsConfig m_settings;
  /// Every setting draws a random variant, whatever the advanced settings say.
  bool m_getAllRandom = true;
  std::vector<BombLevelAdvancedSettings> m_advancedSettings;

  /// The body template for a level of setting `type`: a random variant, or the pinned one
  /// when random choice is off and an advanced setting names `type`. Nullptr when the
  /// setting has no (such) variant.
  [[nodiscard]] engine::Object* GetBomb(LevelSettingsConfig::SettingType type, engine::Random& random) const;
  [[nodiscard]] engine::Object* GetBomb(LevelSettingsConfig::SettingType type) const;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_targetBomb", &BombLevelSettings::m_targetBomb)("m_settings", &BombLevelSettings::m_settings)(
        "m_getAllRandom", &BombLevelSettings::m_getAllRandom)("m_advancedSettings",
                                                              &BombLevelSettings::m_advancedSettings);
  }

 private:
  mutable engine::Random m_random;
};

}  // namespace game

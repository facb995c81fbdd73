#pragma once

#include "engine/core/component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

/// The backdrop particles behind a reward: the usual effect, swapped for the character
/// effect while a character reward is on display.
class CharacterGiftBackgroundFx : public engine::Component {
  DEFUSE_COMPONENT(CharacterGiftBackgroundFx)

 public:
  engine::Ref<engine::ParticleSystem> m_defaultFx;
  engine::Ref<engine::ParticleSystem> m_characterFx;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_defaultFx", &CharacterGiftBackgroundFx::m_defaultFx)("m_characterFx",
                                                              &CharacterGiftBackgroundFx::m_characterFx);
  }

  void Show();
  /// Restarts the usual effect from empty and stops the character effect.
  void Hide();
  void OnEnable() override { Hide(); }
};

}  // namespace game

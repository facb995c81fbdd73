#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Graphic;
}

namespace game {

/// The backdrop behind a reward: tinted in the character colour while a character reward
/// is on display and back to its usual colour afterwards. The background should be a
/// child of this object, since with `m_changeActive` hiding deactivates it.
class CharacterGiftBackgroundImage : public engine::Component {
  DEFUSE_COMPONENT(CharacterGiftBackgroundImage)

 public:
  /// Hiding deactivates the background instead of tinting it back.
  bool m_changeActive = false;
  engine::Ref<engine::Graphic> m_background;
  engine::Color m_characterBackColor = engine::Color::White();
  engine::Color m_defaultBackColor = engine::Color::White();

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_changeActive", &CharacterGiftBackgroundImage::m_changeActive)("m_background",
                                                                       &CharacterGiftBackgroundImage::m_background)(
        "m_characterBackColor", &CharacterGiftBackgroundImage::m_characterBackColor)(
        "m_defaultBackColor", &CharacterGiftBackgroundImage::m_defaultBackColor);
  }

  /// Tints to the character colour over `duration` seconds; negative: at once.
  void Show(float duration);
  /// Back to the usual colour over `duration` seconds; negative: at once.
  void Hide(float duration);

  /// The colour the background had when it was last shown or this became active is the
  /// usual colour; the backdrop starts hidden.
  void OnEnable() override;

 private:
  engine::Routine Tween(engine::Color from, engine::Color to, float duration);
  void SetColor(engine::Color color);
  void StartTween(engine::Color from, engine::Color to, float duration);

  engine::RoutineHandle m_tween;
};

}  // namespace game

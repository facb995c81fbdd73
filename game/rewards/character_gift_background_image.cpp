/*
 * Blends a background graphic between its usual and character colours, or switches its object on
 * and off. Both directions pass through one tween handle, so a new request replaces the running
 * blend.
 */
#include "game/rewards/character_gift_background_image.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"

namespace game {

DEFUSE_COMPONENT_TYPE(CharacterGiftBackgroundImage)

void CharacterGiftBackgroundImage::OnEnable() {
  // Recorded before Hide, which paints this colour back onto the graphic.
  if (engine::Graphic* background = m_background.get()) m_defaultBackColor = background->color;
  Hide(-1);
}

void CharacterGiftBackgroundImage::SetColor(engine::Color color) {
  if (engine::Graphic* background = m_background.get()) background->color = color;
}

void CharacterGiftBackgroundImage::StartTween(engine::Color from, engine::Color to, float duration) {
  // Stopped even for an immediate change, or the old blend would overwrite the new colour on its
  // next frame.
  StopRoutine(m_tween);
  if (duration <= 0.0F) {
    SetColor(to);
    return;
  }
  m_tween = StartRoutine(Tween(from, to, duration));
}

engine::Routine CharacterGiftBackgroundImage::Tween(engine::Color from, engine::Color to, float duration) {
  float timer = 0.0F;
  while (timer < duration) {
    timer += world().time().deltaTime;
    SetColor(engine::Color::Lerp(from, to, engine::Clamp01(timer / duration)));
    co_await engine::NextFrame{};
  }
  SetColor(to);
}

void CharacterGiftBackgroundImage::Show(float duration) {
  engine::Graphic* background = m_background.get();
  if (!background) return;
  m_defaultBackColor = background->color;
  background->object().SetActive(true);
  StartTween(m_defaultBackColor, m_characterBackColor, duration);
}

void CharacterGiftBackgroundImage::Hide(float duration) {
  engine::Graphic* background = m_background.get();
  if (!background) return;
  if (m_changeActive) {
    StopRoutine(m_tween);
    background->object().SetActive(false);
    // The next Show reads the graphic's colour as the usual one, so the tint must not stay on the
    // hidden graphic.
    SetColor(m_defaultBackColor);
    return;
  }
  StartTween(m_characterBackColor, m_defaultBackColor, duration);
}

}  // namespace game

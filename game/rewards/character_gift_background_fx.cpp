/*
 * Swaps two particle effects by clearing and stopping one while the other starts again from empty.
 * Each reference is checked on its own, so an unset one leaves the other half working.
 */
#include "game/rewards/character_gift_background_fx.h"

#include "engine/anim/particle_system.h"

namespace game {

DEFUSE_COMPONENT_TYPE(CharacterGiftBackgroundFx)

void CharacterGiftBackgroundFx::Show() {
  if (engine::ParticleSystem* fx = m_defaultFx.get()) {
    fx->Clear();
    fx->Stop();
  }
  if (engine::ParticleSystem* fx = m_characterFx.get()) {
    fx->Clear();
    fx->Play();
  }
}

void CharacterGiftBackgroundFx::Hide() {
  if (engine::ParticleSystem* fx = m_defaultFx.get()) {
    fx->Clear();
    fx->Stop();
    fx->Play();
  }
  if (engine::ParticleSystem* fx = m_characterFx.get()) {
    fx->Clear();
    fx->Stop();
  }
}

}  // namespace game

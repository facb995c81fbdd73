/*
 * Takes one draw a frame from the world's random source and switches the light by it; without a
 * light, the draw still happens.
 */
#include "game/modules/base/flickering_lights.h"

namespace game {

DEFUSE_COMPONENT_TYPE(FlickeringLights)

void FlickeringLights::Start() {
  if (engine::Light* light = flashingLight.get()) light->SetEnabled(false);
}

void FlickeringLights::Update() {
  randomNumber = world().random().Value();
  if (engine::Light* light = flashingLight.get()) light->SetEnabled(randomNumber <= speed);
}

}  // namespace game

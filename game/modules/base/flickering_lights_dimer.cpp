/*
 * Start records the light's colour and intensity, and Update scales those recorded values, not the
 * current ones, by the wave, so the dimming doesn't compound from frame to frame. Both look the
 * light up again through target().
 */
#include "game/modules/base/flickering_lights_dimer.h"

#include <cmath>
#include <numbers>

namespace game {

DEFUSE_COMPONENT_TYPE(FlickeringLightsDimer)

float FlickeringLightsDimer::Wave(enWaveFunctions function, float x, engine::Random& random) {
  switch (function) {
    case enWaveFunctions::sinus:
      return std::sin(2.0F * std::numbers::pi_v<float> * x);
    case enWaveFunctions::triangle:
      // Climbs from -1 at x = 0 to 1 at x = 0.5 and falls back, so 0.25 and 0.75 both give 0.
      return x < 0.5F ? 4.0F * x - 1.0F : 3.0F - 4.0F * x;
    case enWaveFunctions::square:
      return x < 0.5F ? 1.0F : -1.0F;
    // The two saws run between 0 and 1, while the other shapes reach down to -1.
    case enWaveFunctions::sawtooth:
      return x;
    case enWaveFunctions::inverted_saw:
      return 1.0F - x;
    case enWaveFunctions::noise:
      // Ignores x: a draw in [0, 1) becomes a value in (-1, 1].
      return 1.0F - 2.0F * random.Value();
  }
  return 1.0F;
}

engine::Light* FlickeringLightsDimer::target() const {
  if (engine::Light* l = light.get()) return l;
  return GetComponent<engine::Light>();
}

void FlickeringLightsDimer::Start() {
  if (const engine::Light* l = target()) {
    originalColor = l->color;
    originalIntensity = l->intensity;
  }
}

void FlickeringLightsDimer::Update() {
  engine::Light* l = target();
  if (!l) return;
  // Stays in double until the whole periods are removed, so a long game time keeps its precision:
  // time 2.25, phase 0.5 and frequency 0.5 give 1.375 cycles and x = 0.375.
  const double cycles = (world().time().time + static_cast<double>(phase)) * static_cast<double>(frequency);
  const auto x = static_cast<float>(cycles - std::floor(cycles));
  const float w = Wave(waveFunction, x, world().random()) * amplitude + offset;

  if (affectsIntensity) l->intensity = originalIntensity * w;
  switch (colorChannel) {
    case enColorchannels::all:
      l->color = engine::Color(originalColor.r * w, originalColor.g * w, originalColor.b * w, originalColor.a * w);
      break;
    case enColorchannels::red:
      l->color.r = originalColor.r * w;
      break;
    case enColorchannels::green:
      l->color.g = originalColor.g * w;
      break;
    case enColorchannels::blue:
      l->color.b = originalColor.b * w;
      break;
  }
}

}  // namespace game

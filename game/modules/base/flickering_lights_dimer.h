#pragma once

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/render/light.h"

namespace game {

/// The colour channel a dimmer drives.
enum class enColorchannels { all = 0, red = 1, blue = 2, green = 3 };

/// The shape of a dimmer's wave over one period (x in [0, 1)).
enum class enWaveFunctions { sinus = 0, triangle = 1, square = 2, sawtooth = 3, inverted_saw = 4, noise = 5 };

/// Dims a light along a periodic wave: intensity and colour follow
/// w = wave(x) * amplitude + offset, where x is the fractional part of
/// (time + phase) * frequency, so `frequency` counts periods per second of game time.
class FlickeringLightsDimer : public engine::Component {
  DEFUSE_COMPONENT(FlickeringLightsDimer)

 public:
  engine::Ref<engine::Light> light;
  enColorchannels colorChannel = enColorchannels::all;
  enWaveFunctions waveFunction = enWaveFunctions::sinus;
  float offset = 0.0F;
  float amplitude = 1.0F;
  float phase = 0.0F;
  float frequency = 0.5F;
  bool affectsIntensity = true;
  /// The light's colour and intensity when the dimmer started.
  engine::Color originalColor;
  float originalIntensity = 1.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("light", &FlickeringLightsDimer::light)("colorChannel", &FlickeringLightsDimer::colorChannel)(
        "waveFunction", &FlickeringLightsDimer::waveFunction)("offset", &FlickeringLightsDimer::offset)(
        "amplitude", &FlickeringLightsDimer::amplitude)("phase", &FlickeringLightsDimer::phase)(
        "frequency", &FlickeringLightsDimer::frequency)("affectsIntensity", &FlickeringLightsDimer::affectsIntensity);
  }

  /// The wave's value at x in [0, 1); the noise wave draws from `random`.
  static float Wave(enWaveFunctions function, float x, engine::Random& random);
  /// The light this dimmer drives: the `light` field, or else the light on its own object.
  [[nodiscard]] engine::Light* target() const;

  void Start() override;
  void Update() override;
};

}  // namespace game

DEFUSE_ENUM_NAMES(game::enColorchannels, {"all", game::enColorchannels::all}, {"red", game::enColorchannels::red},
                  {"blue", game::enColorchannels::blue}, {"green", game::enColorchannels::green});
DEFUSE_ENUM_NAMES(game::enWaveFunctions, {"sinus", game::enWaveFunctions::sinus},
                  {"triangle", game::enWaveFunctions::triangle}, {"square", game::enWaveFunctions::square},
                  {"sawtooth", game::enWaveFunctions::sawtooth}, {"inverted_saw", game::enWaveFunctions::inverted_saw},
                  {"noise", game::enWaveFunctions::noise});

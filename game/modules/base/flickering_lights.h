#pragma once

#include "engine/core/component.h"
#include "engine/render/light.h"

namespace game {

/// A light that flickers: off when started, then each frame on with probability `speed`.
class FlickeringLights : public engine::Component {
  DEFUSE_COMPONENT(FlickeringLights)

 public:
  engine::Ref<engine::Light> flashingLight;
  /// The last draw, uniform in [0, 1).
  float randomNumber = 0.0F;
  /// The share of frames in which the light is on.
  float speed = 0.95F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("flashingLight", &FlickeringLights::flashingLight)("randomNumber", &FlickeringLights::randomNumber)(
        "speed", &FlickeringLights::speed);
  }

  void Start() override;
  void Update() override;
};

}  // namespace game

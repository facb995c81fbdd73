#pragma once

#include "engine/core/component.h"

namespace game {

/// Turns its object steadily about its own y axis.
class RotateCube : public engine::Component {
  DEFUSE_COMPONENT(RotateCube)

 public:
  /// Degrees per second.
  float speed = 10.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("speed", &RotateCube::speed);
  }

  void AdjustSpeed(float newSpeed) { speed = newSpeed; }
  void Update() override;
};

}  // namespace game

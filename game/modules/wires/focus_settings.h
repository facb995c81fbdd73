#pragma once

#include "engine/core/math.h"
#include "engine/core/serialize.h"

namespace game {

/// One close-up pose of a drawn-wire module: where the bomb moves, how it turns and how far
/// the camera comes in while the player draws.
struct FocusSettings {
  /// The bomb's position in its parent's space during the close-up.
  engine::Vec3 bombPosition{0.0F};
  /// The bomb's rotation in its parent's space, in Euler degrees.
  engine::Vec3 bombRotation{0.0F};
  /// The camera distance asked of the level controller.
  float cameraFov = 0.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("bombPosition", &FocusSettings::bombPosition)("bombRotation", &FocusSettings::bombRotation)(
        "cameraFov", &FocusSettings::cameraFov);
  }
};

}  // namespace game

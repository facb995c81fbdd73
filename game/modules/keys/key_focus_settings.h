#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/serialize.h"
#include "engine/render/mesh_renderer.h"

namespace game {

/// One close-up pose of the moving key: where the bomb goes, how it turns, how near the
/// camera comes, and the cover over the lock that fades out while the close-up is on.
struct KeyFocusSettings {
  /// The cover; its material's "_Color" alpha fades (optional).
  engine::Ref<engine::MeshRenderer> halfCylinder;
  /// The bomb's position in its parent's space during the close-up.
  engine::Vec3 bombPosition{0.0F};
  /// The bomb's rotation in its parent's space, in Euler degrees.
  engine::Vec3 bombRotation{0.0F};
  /// The camera distance asked of the level controller.
  float cameraFov = 0.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("halfCylinder", &KeyFocusSettings::halfCylinder)("bombPosition", &KeyFocusSettings::bombPosition)(
        "bombRotation", &KeyFocusSettings::bombRotation)("cameraFov", &KeyFocusSettings::cameraFov);
  }
};

}  // namespace game

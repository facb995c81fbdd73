#pragma once

#include "engine/physics/collider.h"

namespace engine {

/// A capsule along local axis `direction` (0 = X, 1 = Y, 2 = Z). `height` is the full
/// length including both caps; it is never shorter than the diameter. Scale along the axis
/// stretches the height, the larger of the other two axes scales the radius.
class CapsuleCollider : public Collider {
  DEFUSE_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5F;
  float height = 2.0F;
  int direction = 1;
  template <typename T>
  static void DescribeFields(T& t) {
    DescribeColliderFields(t);
    t("radius", &CapsuleCollider::radius)("height", &CapsuleCollider::height)("direction", &CapsuleCollider::direction);
  }

 protected:
  void BuildShape(Vec3 lossyScale, bool convex, detail::ColliderShape& out) const override;
  [[nodiscard]] ColliderShapeKey shapeKey() const override;
};

}  // namespace engine

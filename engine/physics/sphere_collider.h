#pragma once

#include "engine/physics/collider.h"

namespace engine {

/// A sphere of `radius` around `center`. Under non-uniform scale it stays a sphere, scaled
/// by the largest axis.
class SphereCollider : public Collider {
  DEFUSE_COMPONENT(SphereCollider)
 public:
  float radius = 0.5F;
  template <typename T>
  static void DescribeFields(T& t) {
    DescribeColliderFields(t);
    t("radius", &SphereCollider::radius);
  }

 protected:
  void BuildShape(Vec3 lossyScale, bool convex, detail::ColliderShape& out) const override;
  [[nodiscard]] ColliderShapeKey shapeKey() const override;
};

}  // namespace engine

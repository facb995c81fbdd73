#pragma once

#include "engine/physics/collider.h"

namespace engine {

/// A box of `size` around `center`; non-uniform scale stretches it per axis.
class BoxCollider : public Collider {
  DEFUSE_COMPONENT(BoxCollider)
 public:
  Vec3 size{1.0F};
  template <typename T>
  static void DescribeFields(T& t) {
    DescribeColliderFields(t);
    t("size", &BoxCollider::size);
  }

 protected:
  void BuildShape(Vec3 lossyScale, bool convex, detail::ColliderShape& out) const override;
  [[nodiscard]] ColliderShapeKey shapeKey() const override;
};

}  // namespace engine

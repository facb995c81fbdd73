/*
 * Turns radius, height and axis into a Bullet capsule at world scale, and reports those same
 * values in shapeKey so that a change to them rebuilds the shape.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

#include "engine/physics/collider_shape.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(CapsuleCollider)

void CapsuleCollider::BuildShape(Vec3 lossyScale, bool /*convex*/, detail::ColliderShape& out) const {
  const Vec3 s = glm::abs(lossyScale);
  const int axis = std::clamp(direction, 0, 2);
  const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  const float r = std::max(radius * across, 1e-4F);
  // With radius 0.5, height 2, axis Y and scale (2, 3, 1), r is 1, full is 6 and between is 4. A
  // height below the diameter gives a sphere, never a negative cylinder.
  const float full = std::max(height * s[axis], 2.0F * r);
  // Bullet measures only the cylinder between the two caps.
  const float between = full - 2.0F * r;
  if (axis == 0) {
    out.shape = std::make_unique<btCapsuleShapeX>(r, between);
  } else if (axis == 1) {
    out.shape = std::make_unique<btCapsuleShape>(r, between);
  } else {
    out.shape = std::make_unique<btCapsuleShapeZ>(r, between);
  }
}

ColliderShapeKey CapsuleCollider::shapeKey() const {
  return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0, 0};
}

}  // namespace engine

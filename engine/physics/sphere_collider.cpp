/*
 * Turns a centre and radius into a Bullet sphere and a shape key.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/physics/collider_shape.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(SphereCollider)

void SphereCollider::BuildShape(Vec3 lossyScale, bool /*convex*/, detail::ColliderShape& out) const {
  // A mirrored scale counts by size: radius 0.5 under (-2, 1, 1) becomes 1.
  const Vec3 s = glm::abs(lossyScale);
  out.shape = std::make_unique<btSphereShape>(std::max(radius * std::max({s.x, s.y, s.z}), 1e-4F));
}

ColliderShapeKey SphereCollider::shapeKey() const {
  return {center.x, center.y, center.z, radius, 0, 0, 0, 0};
}

}  // namespace engine

#include "engine/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider_shape.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(BoxCollider)

void BoxCollider::BuildShape(Vec3 lossyScale, bool /*convex*/, detail::ColliderShape& out) const {
  const Vec3 half = glm::abs(size * lossyScale) * 0.5F;
  auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
  // Bullet keeps the margin inside a box, so its faces stay exact while its edges are
  // rounded by the margin. A centimetre keeps ray casts at edges within 4 mm and contacts
  // stable; a thin box gets a thinner margin.
  const float thinnest = std::min({half.x, half.y, half.z});
  box->setMargin(std::clamp(thinnest * 0.25F, 1e-4F, 0.01F));
  out.shape = std::move(box);
}

ColliderShapeKey BoxCollider::shapeKey() const {
  return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
}

}  // namespace engine

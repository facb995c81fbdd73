#include "game/app/ui/rotation_constrait.h"

#include <cmath>

#include "engine/core/transform.h"

namespace game {

DEFUSE_COMPONENT_TYPE(RotationConstrait)

void RotationConstrait::LateUpdate() {
  const engine::Quat target = engine::QuatFromEulerDegrees(m_eulerAngles);
  const engine::Quat current = transform().rotation();
  // q and -q are the same rotation; only a real difference moves the object (and bumps
  // its transform version, which renderers and colliders watch).
  if (std::abs(glm::dot(current, target)) < 1.0F - 1e-6F) transform().SetRotation(target);
}

}  // namespace game

/*
 * Empties a parent object and computes the uniform scale that fits one box inside another.
 */
#include "game/app/ui/transform_tools.h"

#include <cmath>
#include <limits>

#include "engine/core/world.h"

namespace game {

void TransformTools::RemoveAllChildren(engine::Object& parent) {
  engine::World& world = parent.world();
  // Counting down keeps the index valid whether Destroy removes the child at once or later.
  for (size_t i = parent.childCount(); i > 0; --i) {
    engine::Object* child = parent.GetChild(i - 1);
    child->SetActive(false);
    world.Destroy(child);
  }
}

float TransformTools::Calculate3DObjectScale(const engine::MeshBounds& objectBounds,
                                             const engine::MeshBounds& borderBounds) {
  const engine::Vec3 object = objectBounds.size();
  const engine::Vec3 border = borderBounds.size();
  // Infinity lets the first real ratio win. A 2x4x1 model in a 4x4x4 border gives 2, 1 and 4, so
  // the scale is 1; a model with no extent on any axis returns infinity.
  float scale = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    if (object[axis] == 0.0F) continue;
    scale = std::min(scale, std::abs(border[axis] / object[axis]));
  }
  return scale;
}

}  // namespace game

#include "game/app/ui/object_bounds.h"

namespace game {

std::optional<engine::Bounds> ObjectBounds::Of(const engine::Object& object) {
  std::optional<engine::Bounds> total;
  for (const engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!renderer->enabled()) continue;
    const engine::Bounds b = renderer->bounds();
    if (b.size() == engine::Vec3(0.0F)) continue;
    if (!total) {
      total = b;
    } else {
      total->min = glm::min(total->min, b.min);
      total->max = glm::max(total->max, b.max);
    }
  }
  return total;
}

}  // namespace game

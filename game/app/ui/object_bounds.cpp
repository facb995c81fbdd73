/*
 * Merges the boxes of a model's enabled mesh renderers into one, returning an empty optional when
 * no box counts.
 */
#include "game/app/ui/object_bounds.h"

namespace game {

std::optional<engine::MeshBounds> ObjectBounds::Of(const engine::Object& object) {
  std::optional<engine::MeshBounds> total;
  for (const engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!renderer->enabled()) continue;
    const engine::MeshBounds b = renderer->bounds();
    if (b.size() == engine::Vec3(0.0F)) continue;
    if (!total) {
      // The first box seeds the union, so the origin is not drawn in: x ranges 2..3 and 5..6 give
      // 2..6, not 0..6.
      total = b;
    } else {
      total->min = glm::min(total->min, b.min);
      total->max = glm::max(total->max, b.max);
    }
  }
  return total;
}

}  // namespace game

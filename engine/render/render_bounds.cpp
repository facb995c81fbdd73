/*
 * Merges the bounds of a subtree's renderers into one box, left empty when no renderer counts.
 */
#include "engine/render/render_bounds.h"

#include <glm/common.hpp>

namespace engine {

std::optional<MeshBounds> RenderBoundsOf(const Object& root, bool includeInactive) {
  std::optional<MeshBounds> all;
  for (const MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(includeInactive)) {
    if (!includeInactive && !renderer->enabled()) continue;
    const MeshBounds b = renderer->bounds();
    // Starting from the first box, not a zero one, keeps the origin out of the union.
    if (!all) {
      all = b;
    } else {
      all->min = glm::min(all->min, b.min);
      all->max = glm::max(all->max, b.max);
    }
  }
  return all;
}

}  // namespace engine

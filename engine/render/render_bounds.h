#pragma once

#include <optional>

#include "engine/render/mesh_renderer.h"

namespace engine {

/// The world-space box around everything an object and its children draw: the union of
/// the bounds of every enabled MeshRenderer in the subtree (inactive objects skipped unless
/// `includeInactive`). Nothing when the subtree draws nothing.
[[nodiscard]] std::optional<MeshBounds> RenderBoundsOf(const Object& root, bool includeInactive = false);

}  // namespace engine

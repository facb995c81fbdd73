#pragma once

#include <optional>

#include "engine/render/mesh_renderer.h"

namespace game {

/// World-space bounds of whole models, for fitting 3D models into UI frames.
class ObjectBounds {
 public:
  /// The union of the world bounds of every enabled mesh renderer on active objects under
  /// `object` (itself included). Boxes of zero size (a flat quad seen edge-on counts: only
  /// a box with no extent on any axis is empty) are ignored; none left gives nothing.
  static std::optional<engine::MeshBounds> Of(const engine::Object& object);
};

}  // namespace game

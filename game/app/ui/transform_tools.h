#pragma once

#include "engine/render/mesh_renderer.h"

namespace engine {
class Object;
}

namespace game {

/// Hierarchy and sizing helpers for views that hold generated content.
class TransformTools {
 public:
  /// Removes every child, last first. Each child is deactivated at once, so it stops
  /// drawing and updating this frame, and destroyed at the end of the frame; outside the
  /// frame loop (tools, tests between ticks) the world destroys it at once.
  static void RemoveAllChildren(engine::Object& parent);
  /// The scale that fits a model with `objectBounds` inside `borderBounds`: the smallest of
  /// |border size / object size| over the three axes. An axis on which the model has no
  /// extent imposes no limit.
  static float Calculate3DObjectScale(const engine::MeshBounds& objectBounds, const engine::MeshBounds& borderBounds);
};

}  // namespace game

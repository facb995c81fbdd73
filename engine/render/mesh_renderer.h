#pragma once

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

/// World-space axis-aligned bounds.
struct MeshBounds {
  Vec3 min{0.0F};
  Vec3 max{0.0F};
  [[nodiscard]] Vec3 center() const { return (min + max) * 0.5F; }
  [[nodiscard]] Vec3 size() const { return max - min; }
};

/// Draws a procedural mesh with a material at its object's transform, when the component
/// is enabled and its object is active. The object's layer decides which cameras see it.
class MeshRenderer : public Component {
  DEFUSE_COMPONENT(MeshRenderer)
 public:
  PrimitiveMesh mesh;
  /// This renderer's own material.
  Material material;
  /// Kept for content; the renderer draws no shadows.
  bool castShadows = true;

  template <typename T>
  static void DescribeFields(T& t) {
    t("mesh", &MeshRenderer::mesh)("material", &MeshRenderer::material)("castShadows", &MeshRenderer::castShadows);
  }

  /// The mesh's bounds in local space (recomputed when the mesh description changes).
  [[nodiscard]] const MeshBounds& localBounds() const;
  /// The local bounds carried into world space (enclosing the rotated box).
  [[nodiscard]] MeshBounds bounds() const;

 private:
  mutable PrimitiveMesh m_boundsFor{};
  mutable MeshBounds m_localBounds{};
  mutable bool m_boundsValid = false;
};

}  // namespace engine

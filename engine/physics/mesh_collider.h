#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

/// A triangle mesh given as local-space `vertices` and `indices` (three per triangle),
/// authored in content or filled with one of the generators below. Standing alone it is an
/// exact triangle mesh (ray casts report the face they hit); as a part of a moving body, or
/// with `convex` set, it is the convex hull of its vertices.
class MeshCollider : public Collider {
  DEFUSE_COMPONENT(MeshCollider)
 public:
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  bool convex = false;
  template <typename T>
  static void DescribeFields(T& t) {
    DescribeColliderFields(t);
    t("vertices", &MeshCollider::vertices)("indices", &MeshCollider::indices)("convex", &MeshCollider::convex);
  }

  /// Generators for the procedural primitives: each replaces vertices and indices.
  /// A box of `size` centred on the origin.
  void SetBox(Vec3 size);
  /// A flat, upward-facing rectangle in the XZ plane, centred on the origin.
  void SetPlane(float width, float depth);
  /// A closed cylinder along Y with `segments` sides.
  void SetCylinder(float radius, float height, int segments = 16);

 protected:
  void BuildShape(Vec3 lossyScale, bool convex, detail::ColliderShape& out) const override;
  [[nodiscard]] ColliderShapeKey shapeKey() const override;
};

}  // namespace engine

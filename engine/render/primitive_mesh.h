#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/serialize.h"

namespace engine {

enum class PrimitiveType { Box, RoundedBox, Cylinder, Sphere, Capsule, Plane, Quad, Torus, Cone };

/// One vertex of a generated mesh, in the mesh's local space.
struct MeshVertex {
  Vec3 position{0.0F};
  Vec3 normal{0.0F, 1.0F, 0.0F};
  Vec2 uv{0.0F};
};

/// Triangles with outward normals. Every triangle winds counter-clockwise when seen from
/// the side its normals point to, in a right-handed reading of the coordinates (the
/// cross product of its first two edges points along the normal).
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  Vec3 boundsMin{0.0F};
  Vec3 boundsMax{0.0F};
};

/// A procedural mesh described by its shape and parameters, centred on the local origin.
/// Round shapes stand on the local Y axis (cylinder, capsule, cone, torus ring around Y).
/// Plane lies in XZ facing +Y; Quad lies in XY facing -Z, towards a camera looking at it
/// along +Z.
struct PrimitiveMesh {
  PrimitiveType type = PrimitiveType::Box;
  /// Extents of Box and RoundedBox; Plane uses x and z, Quad uses x and y.
  Vec3 size{1.0F, 1.0F, 1.0F};
  /// Sphere, Cylinder, Capsule and Cone radius; the ring radius of a Torus.
  float radius = 0.5F;
  /// Full height of Cylinder, Capsule (caps included) and Cone.
  float height = 1.0F;
  /// Edge rounding of RoundedBox.
  float cornerRadius = 0.1F;
  /// Tube radius of a Torus.
  float minorRadius = 0.1F;
  /// Subdivisions around the round shapes.
  int segments = 24;

  template <typename T>
  static void DescribeFields(T& t) {
    t("type", &PrimitiveMesh::type)("size", &PrimitiveMesh::size)("radius", &PrimitiveMesh::radius)(
        "height", &PrimitiveMesh::height)("cornerRadius", &PrimitiveMesh::cornerRadius)(
        "minorRadius", &PrimitiveMesh::minorRadius)("segments", &PrimitiveMesh::segments);
  }

  /// Builds the triangles; parameters are clamped to sensible ranges (a corner radius
  /// cannot exceed half the smallest extent, at least 3 segments, …).
  [[nodiscard]] MeshData Generate() const;

  /// This mesh with no more subdivision than its size on screen shows, given how many
  /// pixels one local unit covers there: round outlines stay within about a pixel of the
  /// true curve. Never finer than `segments`; counts are multiples of four (so a cache
  /// holds few variants) and at least eight. Shapes without segments come back as they are.
  [[nodiscard]] PrimitiveMesh WithDetailFor(float pixelsPerUnit) const;

  friend bool operator==(const PrimitiveMesh&, const PrimitiveMesh&) = default;
};

}  // namespace engine

DEFUSE_ENUM_NAMES(engine::PrimitiveType, {"Box", engine::PrimitiveType::Box},
                  {"RoundedBox", engine::PrimitiveType::RoundedBox}, {"Cylinder", engine::PrimitiveType::Cylinder},
                  {"Sphere", engine::PrimitiveType::Sphere}, {"Capsule", engine::PrimitiveType::Capsule},
                  {"Plane", engine::PrimitiveType::Plane}, {"Quad", engine::PrimitiveType::Quad},
                  {"Torus", engine::PrimitiveType::Torus}, {"Cone", engine::PrimitiveType::Cone});

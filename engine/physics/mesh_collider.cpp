/*
 * Fills a collider with procedural geometry and turns whatever mesh it holds into a Bullet shape.
 * The generators only write the two arrays; the physics world later notices the change through
 * shapeKey and calls BuildShape with the object's scale. The result is a convex hull or an exact
 * triangle mesh.
 */
#include "engine/physics/mesh_collider.h"

#include <cmath>
#include <numbers>

#include "engine/physics/collider_shape.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(MeshCollider)

void MeshCollider::SetBox(Vec3 size) {
  const Vec3 h = size * 0.5F;
  vertices = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
              {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  // Each triangle a, b, c is wound so that (b - a) x (c - a) points out of the box: 0, 2, 1 gives
  // -Z.
  indices = {0, 2, 1, 0, 3, 2,   // -Z
             4, 5, 6, 4, 6, 7,   // +Z
             0, 1, 5, 0, 5, 4,   // -Y
             3, 7, 6, 3, 6, 2,   // +Y
             0, 4, 7, 0, 7, 3,   // -X
             1, 2, 6, 1, 6, 5};  // +X
}

void MeshCollider::SetPlane(float width, float depth) {
  const float w = width * 0.5F;
  const float d = depth * 0.5F;
  vertices = {{-w, 0, -d}, {w, 0, -d}, {w, 0, d}, {-w, 0, d}};
  indices = {0, 2, 1, 0, 3, 2};
}

void MeshCollider::SetCylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  vertices.clear();
  indices.clear();
  const float h = height * 0.5F;
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0F * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    vertices.emplace_back(radius * std::cos(a), -h, radius * std::sin(a));
    vertices.emplace_back(radius * std::cos(a), h, radius * std::sin(a));
  }
  // Read before the centres are added: 16 segments leave 32 ring vertices, so the bottom centre is
  // 32 and the top one 33.
  const int bottom = static_cast<int>(vertices.size());
  vertices.emplace_back(0, -h, 0);
  vertices.emplace_back(0, h, 0);
  for (int i = 0; i < segments; ++i) {
    const int a0 = 2 * i;
    const int a1 = a0 + 1;
    // Even indices are the bottom ring, odd ones the top. The modulo closes the ring: with 16
    // segments, i = 15 gives b0 = 0.
    const int b0 = 2 * ((i + 1) % segments);
    const int b1 = b0 + 1;
    indices.insert(indices.end(), {a0, a1, b1, a0, b1, b0});              // side
    indices.insert(indices.end(), {bottom, a0, b0, bottom + 1, b1, a1});  // caps
  }
}

void MeshCollider::BuildShape(Vec3 lossyScale, bool forceConvex, detail::ColliderShape& out) const {
  if (vertices.empty()) return;  // the world substitutes an empty shape
  // Parts of a body arrive with forceConvex set; Bullet's triangle mesh shape is meant for static
  // objects.
  const bool asHull = forceConvex || convex || indices.size() < 3;
  if (asHull) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& v : vertices) {
      // Scale goes into the points because the poses given to Bullet hold only rotation and
      // position.
      const Vec3 s = v * lossyScale;
      hull->addPoint(btVector3(s.x, s.y, s.z), false);
    }
    hull->recalcLocalAabb();
    // A hull's margin lies outside its points; keep it thin so that queries stay exact.
    hull->setMargin(0.005F);
    out.shape = std::move(hull);
    return;
  }
  auto mesh = std::make_unique<btTriangleMesh>();
  const int count = static_cast<int>(vertices.size());
  // An incomplete last triangle is dropped: 7 indices give two triangles.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i];
    const int b = indices[i + 1];
    const int c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    const Vec3 va = vertices[static_cast<size_t>(a)] * lossyScale;
    const Vec3 vb = vertices[static_cast<size_t>(b)] * lossyScale;
    const Vec3 vc = vertices[static_cast<size_t>(c)] * lossyScale;
    mesh->addTriangle(btVector3(va.x, va.y, va.z), btVector3(vb.x, vb.y, vb.z), btVector3(vc.x, vc.y, vc.z));
  }
  if (mesh->getNumTriangles() == 0) return;
  // The shape only points at the mesh, so `out` must keep both alive.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  out.mesh = std::move(mesh);
}

ColliderShapeKey MeshCollider::shapeKey() const {
  // Sums stand in for the contents: cheap to compare every step, and any edit that
  // matters in practice changes them.
  Vec3 sum(0.0F);
  for (const Vec3& v : vertices) sum += v;
  float indexSum = 0;
  for (int i : indices) indexSum += static_cast<float>(i);
  // The half marks convex without clashing with a whole count: 8 vertices give 8 or 8.5. Scale is
  // absent because Sync compares it separately.
  return {center.x,
          center.y,
          center.z,
          static_cast<float>(vertices.size()) + (convex ? 0.5F : 0.0F),
          static_cast<float>(indices.size()),
          sum.x + sum.y * 3.0F + sum.z * 7.0F,
          indexSum,
          0};
}

}  // namespace engine

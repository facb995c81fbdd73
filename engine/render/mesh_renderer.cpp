#include "engine/render/mesh_renderer.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(MeshRenderer)

const MeshBounds& MeshRenderer::localBounds() const {
  if (!m_boundsValid || !(m_boundsFor == mesh)) {
    const MeshData data = mesh.Generate();
    m_localBounds = MeshBounds{data.boundsMin, data.boundsMax};
    m_boundsFor = mesh;
    m_boundsValid = true;
  }
  return m_localBounds;
}

MeshBounds MeshRenderer::bounds() const {
  const MeshBounds& local = localBounds();
  const Mat4& m = transform().localToWorldMatrix();
  // Transforming the centre and summing the absolute axis extents gives the tight box
  // around the rotated local box without visiting its eight corners.
  const Vec3 centre = Vec3(m * Vec4(local.center(), 1.0F));
  const Vec3 half = local.size() * 0.5F;
  Vec3 extent{0.0F};
  for (int axis = 0; axis < 3; ++axis) extent += glm::abs(Vec3(m[axis])) * half[axis];
  return MeshBounds{centre - extent, centre + extent};
}

}  // namespace engine

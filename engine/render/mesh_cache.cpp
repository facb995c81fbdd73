/*
 * Uploads a procedural mesh the first time its description is asked for and hands out the same
 * entry afterwards. Entries stay until the destructor deletes their GL objects, so the context
 * must still be current then.
 */
#include "engine/render/mesh_cache.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace engine {

MeshCache::~MeshCache() {
  for (auto& [desc, m] : m_meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
}

// Entries are found by comparing descriptions one by one. `m_last` starts at 0, so its range check
// also covers the empty cache.
const GpuMesh& MeshCache::Get(const PrimitiveMesh& mesh) {
  // Consecutive draws often share a shape, so the last hit is tried first.
  if (m_last < m_meshes.size() && m_meshes[m_last].first == mesh) return m_meshes[m_last].second;
  for (size_t i = 0; i < m_meshes.size(); ++i) {
    if (m_meshes[i].first == mesh) {
      m_last = i;
      return m_meshes[i].second;
    }
  }
  MeshData data = mesh.Generate();
  GpuMesh gpu;
  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &gpu.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Slots 0, 1 and 2 carry position, normal and uv; vertex shaders must use the same locations.
  constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  // The vertex array records the index buffer binding, so it is unbound first; clearing that
  // binding while it is bound would detach the indices.
  glBindVertexArray(0);
  // Both counts are taken before `data` may be moved away.
  gpu.indexCount = static_cast<int>(data.indices.size());
  gpu.vertexCount = static_cast<int>(data.vertices.size());
  // The limit is inclusive: 512 vertices keep their CPU copy, 513 do not.
  if (gpu.vertexCount <= kBatchVertices) gpu.data = std::move(data);
  m_meshes.emplace_back(mesh, std::move(gpu));
  m_last = m_meshes.size() - 1;
  return m_meshes.back().second;
}

}  // namespace engine

#pragma once

#include <memory>
#include <vector>

#include "engine/render/primitive_mesh.h"

namespace engine {

/// A generated mesh uploaded to the GPU.
struct GpuMesh {
  unsigned vao = 0;
  unsigned vbo = 0;
  unsigned ibo = 0;
  int indexCount = 0;
};

/// GPU copies of procedural meshes, one per distinct description, kept for the renderer's
/// lifetime (content uses a handful of shapes many times). Needs a current GL context.
class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  const GpuMesh& Get(const PrimitiveMesh& mesh);
  [[nodiscard]] size_t size() const { return m_meshes.size(); }

 private:
  std::vector<std::pair<PrimitiveMesh, GpuMesh>> m_meshes;
  size_t m_last = 0;
};

}  // namespace engine

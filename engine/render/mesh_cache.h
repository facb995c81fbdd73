#pragma once

#include <deque>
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
  /// Vertices in the buffer; draws name the range so the driver need not scan the indices.
  int vertexCount = 0;
  /// The generated triangles, kept for meshes small enough to be drawn in batches
  /// (empty for larger ones).
  MeshData data;
};

/// GPU copies of procedural meshes, one per distinct description, kept for the renderer's
/// lifetime (content uses a handful of shapes many times). References stay valid while
/// further meshes are added. Needs a current GL context.
class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  /// Meshes of at most this many vertices keep their triangles on the CPU for batching.
  static constexpr int kBatchVertices = 512;

  const GpuMesh& Get(const PrimitiveMesh& mesh);
  [[nodiscard]] size_t size() const { return m_meshes.size(); }

 private:
  std::deque<std::pair<PrimitiveMesh, GpuMesh>> m_meshes;
  size_t m_last = 0;
};

}  // namespace engine

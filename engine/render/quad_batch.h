#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

/// Quads written on the CPU each frame (UI items, 3D texts, particles), uploaded in one
/// buffer and drawn by ranges. Vertex layout: position (3 floats), uv (2), colour (4).
/// Needs a current GL context.
class QuadBatch {
 public:
  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  void Clear() { m_vertices.clear(); }
  /// Corners in order lower-left, lower-right, upper-right, upper-left (uv (0,0) to (1,1)).
  /// Returns the quad's index for Draw.
  int Add(const Vec3 corners[4], Color color);
  [[nodiscard]] int count() const { return static_cast<int>(m_vertices.size() / 4); }
  /// Sends the quads added since Clear to the GPU and binds the batch for drawing.
  void Upload();
  /// Draws `quads` consecutive quads from `first` (after Upload).
  void Draw(int first, int quads) const;

 private:
  struct Vertex {
    float position[3];
    float uv[2];
    float color[4];
  };
  void EnsureIndices(int quads);

  std::vector<Vertex> m_vertices;
  unsigned m_vao = 0;
  unsigned m_vbo = 0;
  unsigned m_ibo = 0;
  int m_indexQuads = 0;
};

}  // namespace engine

/*
 * Collects quads on the CPU and draws ranges of them as indexed triangles. Add appends four
 * vertices per quad, Upload sends them all and grows the index buffer when needed, and Draw turns
 * a range of quads into a range of indices. Quads added after an Upload are not on the GPU until
 * the next one.
 */
#include "engine/render/quad_batch.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

namespace engine {

QuadBatch::QuadBatch() {
  glGenVertexArrays(1, &m_vao);
  glBindVertexArray(m_vao);
  glGenBuffers(1, &m_vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
  glGenBuffers(1, &m_ibo);
  // The vertex array records this binding, so it has to be bound first; Draw then needs to bind
  // only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
  glDeleteVertexArrays(1, &m_vao);
  glDeleteBuffers(1, &m_vbo);
  glDeleteBuffers(1, &m_ibo);
}

int QuadBatch::Add(const Vec3 corners[4], Color color) {
  static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    m_vertices.push_back(Vertex{
        {corners[i].x, corners[i].y, corners[i].z}, {kUv[i][0], kUv[i][1]}, {color.r, color.g, color.b, color.a}});
  }
  return count() - 1;
}

// Every quad has the same index pattern, so the buffer is rewritten only to grow, by doubling: 300
// quads after 256 make room for 512. Upload binds the vertex array first, because the index buffer
// binding belongs to it.
void QuadBatch::EnsureIndices(int quads) {
  if (quads <= m_indexQuads) return;
  int capacity = m_indexQuads > 0 ? m_indexQuads : 256;
  while (capacity < quads) capacity *= 2;
  std::vector<uint32_t> indices;
  indices.reserve(static_cast<size_t>(capacity) * 6);
  for (uint32_t q = 0; q < static_cast<uint32_t>(capacity); ++q) {
    const uint32_t b = q * 4;
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  m_indexQuads = capacity;
}

void QuadBatch::Upload() {
  glBindVertexArray(m_vao);
  EnsureIndices(count());
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
  // Orphaning the old storage lets the driver keep drawing from it while we fill the new.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
               GL_STREAM_DRAW);
}

void QuadBatch::Draw(int first, int quads) const {
  if (quads <= 0) return;
  glBindVertexArray(m_vao);
  // The range of vertices the quads use, so the driver fetches only those.
  const auto start = static_cast<GLuint>(first) * 4;
  const auto end = static_cast<GLuint>(first + quads) * 4 - 1;
  // The last argument is an offset in bytes: first = 2 with 3 quads reads 18 indices from byte 48,
  // using vertices 8 to 19.
  glDrawRangeElements(GL_TRIANGLES, start, end, quads * 6, GL_UNSIGNED_INT,
                      reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 6 * sizeof(uint32_t)));
}

}  // namespace engine

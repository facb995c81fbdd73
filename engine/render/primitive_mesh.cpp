#include "engine/render/primitive_mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979F;

class Builder {
 public:
  [[nodiscard]] uint32_t count() const { return static_cast<uint32_t>(m_data.vertices.size()); }
  uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
    m_data.vertices.push_back({p, glm::normalize(n), uv});
    return static_cast<uint32_t>(m_data.vertices.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { m_data.indices.insert(m_data.indices.end(), {a, b, c}); }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  /// Quads between the rows of a (rows x columns) vertex grid starting at `first`.
  void Grid(uint32_t first, int rows, int columns) {
    for (int r = 0; r + 1 < rows; ++r) {
      for (int c = 0; c + 1 < columns; ++c) {
        const auto i = first + static_cast<uint32_t>(r * columns + c);
        const auto cols = static_cast<uint32_t>(columns);
        Quad(i, i + 1, i + cols + 1, i + cols);
      }
    }
  }

  /// The generators only need to get normals right: this pass turns every triangle so it
  /// winds counter-clockwise around its normals, which is what face culling relies on.
  MeshData Finish() {
    auto& v = m_data.vertices;
    auto& idx = m_data.indices;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      const Vec3 a = v[idx[i]].position;
      const Vec3 e1 = v[idx[i + 1]].position - a;
      const Vec3 e2 = v[idx[i + 2]].position - a;
      const Vec3 n = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
      if (glm::dot(glm::cross(e1, e2), n) < 0.0F) std::swap(idx[i + 1], idx[i + 2]);
    }
    if (!v.empty()) {
      m_data.boundsMin = m_data.boundsMax = v[0].position;
      for (const MeshVertex& mv : v) {
        m_data.boundsMin = glm::min(m_data.boundsMin, mv.position);
        m_data.boundsMax = glm::max(m_data.boundsMax, mv.position);
      }
    }
    return std::move(m_data);
  }

 private:
  MeshData m_data;
};

// The six faces of a box: outward axis and the two in-face axes.
struct Face {
  Vec3 n, u, v;
};
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

float AxisOf(Vec3 axis, Vec3 values) {
  return std::abs(glm::dot(axis, values));
}

void BuildBox(Builder& b, Vec3 half) {
  for (const Face& f : kFaces) {
    const Vec3 c = f.n * AxisOf(f.n, half);
    const Vec3 u = f.u * AxisOf(f.u, half);
    const Vec3 v = f.v * AxisOf(f.v, half);
    const uint32_t i0 = b.Add(c - u - v, f.n, {0, 0});
    const uint32_t i1 = b.Add(c + u - v, f.n, {1, 0});
    const uint32_t i2 = b.Add(c + u + v, f.n, {1, 1});
    const uint32_t i3 = b.Add(c - u + v, f.n, {0, 1});
    b.Quad(i0, i1, i2, i3);
  }
}

// Samples along one box axis: `steps` across each rounded edge and one flat span between.
std::vector<float> EdgeSamples(float half, float r, int steps) {
  std::vector<float> s;
  for (int i = 0; i <= steps; ++i) s.push_back(-half + r * static_cast<float>(i) / static_cast<float>(steps));
  for (int i = 0; i <= steps; ++i) s.push_back(half - r + r * static_cast<float>(i) / static_cast<float>(steps));
  return s;
}

void BuildRoundedBox(Builder& b, Vec3 half, float radius, int segments) {
  const float r = std::clamp(radius, 0.0F, std::min({half.x, half.y, half.z}));
  if (r <= 1e-5F) {
    BuildBox(b, half);
    return;
  }
  const Vec3 inner = half - Vec3(r);
  const int steps = std::max(2, segments / 8);
  // Each face is a grid on the box's surface, pulled onto the rounded surface: the point
  // is clamped into the inner box and pushed out by the radius along the difference.
  for (const Face& f : kFaces) {
    const float hu = AxisOf(f.u, half);
    const float hv = AxisOf(f.v, half);
    const std::vector<float> su = EdgeSamples(hu, r, steps);
    const std::vector<float> sv = EdgeSamples(hv, r, steps);
    const uint32_t first = b.count();
    for (float v : sv) {
      for (float u : su) {
        const Vec3 p = f.n * AxisOf(f.n, half) + f.u * u + f.v * v;
        const Vec3 c = glm::clamp(p, -inner, inner);
        const Vec3 n = glm::normalize(p - c);
        b.Add(c + n * r, n, {(u / hu + 1.0F) * 0.5F, (v / hv + 1.0F) * 0.5F});
      }
    }
    b.Grid(first, static_cast<int>(sv.size()), static_cast<int>(su.size()));
  }
}

Vec3 Around(float angle) {
  return {std::sin(angle), 0.0F, std::cos(angle)};
}

void BuildCap(Builder& b, float y, float radius, int segments, float normalY) {
  const uint32_t centre = b.Add({0, y, 0}, {0, normalY, 0}, {0.5F, 0.5F});
  const uint32_t first = b.count();
  for (int i = 0; i <= segments; ++i) {
    const Vec3 d = Around(2.0F * kPi * static_cast<float>(i) / static_cast<float>(segments));
    b.Add(d * radius + Vec3(0, y, 0), {0, normalY, 0}, {0.5F + d.x * 0.5F, 0.5F + d.z * 0.5F});
  }
  for (int i = 0; i < segments; ++i)
    b.Tri(centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i) + 1);
}

void BuildCylinder(Builder& b, float radius, float height, int segments) {
  const float h = height * 0.5F;
  const uint32_t first = b.count();
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i <= segments; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(segments);
      const Vec3 d = Around(2.0F * kPi * t);
      b.Add(d * radius + Vec3(0, row == 0 ? -h : h, 0), d, {t, static_cast<float>(row)});
    }
  }
  b.Grid(first, 2, segments + 1);
  BuildCap(b, h, radius, segments, 1.0F);
  BuildCap(b, -h, radius, segments, -1.0F);
}

// Rows of a surface of revolution around Y: each row is a polar angle (0 at the top) and a
// vertical offset, so a sphere is one set of rows and a capsule two offset hemispheres.
void BuildRevolution(Builder& b, const std::vector<std::pair<float, float>>& rows, float radius, int segments) {
  const uint32_t first = b.count();
  for (size_t j = 0; j < rows.size(); ++j) {
    const auto [phi, offset] = rows[j];
    for (int i = 0; i <= segments; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(segments);
      const Vec3 d = Around(2.0F * kPi * t) * std::sin(phi) + Vec3(0, std::cos(phi), 0);
      b.Add(d * radius + Vec3(0, offset, 0), d,
            {t, 1.0F - static_cast<float>(j) / static_cast<float>(rows.size() - 1)});
    }
  }
  b.Grid(first, static_cast<int>(rows.size()), segments + 1);
}

void BuildSphere(Builder& b, float radius, int segments) {
  const int rings = std::max(2, segments / 2);
  std::vector<std::pair<float, float>> rows;
  for (int j = 0; j <= rings; ++j) rows.emplace_back(kPi * static_cast<float>(j) / static_cast<float>(rings), 0.0F);
  BuildRevolution(b, rows, radius, segments);
}

void BuildCapsule(Builder& b, float radius, float height, int segments) {
  const float r = std::clamp(radius, 0.0F, height * 0.5F);
  const float straight = height * 0.5F - r;
  const int steps = std::max(2, segments / 4);
  std::vector<std::pair<float, float>> rows;
  for (int j = 0; j <= steps; ++j)
    rows.emplace_back(0.5F * kPi * static_cast<float>(j) / static_cast<float>(steps), straight);
  for (int j = 0; j <= steps; ++j) {
    rows.emplace_back(0.5F * kPi + 0.5F * kPi * static_cast<float>(j) / static_cast<float>(steps), -straight);
  }
  BuildRevolution(b, rows, r, segments);
}

void BuildTorus(Builder& b, float ringRadius, float tubeRadius, int segments) {
  const int tube = std::max(8, segments / 2);
  const uint32_t first = b.count();
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    const Vec3 radial = Around(2.0F * kPi * t);
    for (int j = 0; j <= tube; ++j) {
      const float s = static_cast<float>(j) / static_cast<float>(tube);
      const float phi = 2.0F * kPi * s;
      const Vec3 n = radial * std::cos(phi) + Vec3(0, std::sin(phi), 0);
      b.Add(radial * ringRadius + n * tubeRadius, n, {t, s});
    }
  }
  b.Grid(first, segments + 1, tube + 1);
}

void BuildCone(Builder& b, float radius, float height, int segments) {
  const float h = height * 0.5F;
  // Side normals lean up by the slope; the apex is split per segment so each face gets
  // the normal of its middle.
  const float slope = height > 0.0F ? radius / height : 0.0F;
  for (int i = 0; i < segments; ++i) {
    const float t0 = static_cast<float>(i) / static_cast<float>(segments);
    const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vec3 d0 = Around(2.0F * kPi * t0);
    const Vec3 d1 = Around(2.0F * kPi * t1);
    const Vec3 dm = Around(2.0F * kPi * (t0 + t1) * 0.5F);
    const uint32_t a = b.Add(d0 * radius - Vec3(0, h, 0), d0 + Vec3(0, slope, 0), {t0, 0});
    const uint32_t c = b.Add(d1 * radius - Vec3(0, h, 0), d1 + Vec3(0, slope, 0), {t1, 0});
    const uint32_t apex = b.Add({0, h, 0}, dm + Vec3(0, slope, 0), {(t0 + t1) * 0.5F, 1});
    b.Tri(a, c, apex);
  }
  BuildCap(b, -h, radius, segments, -1.0F);
}

void BuildFlat(Builder& b, Vec3 corner, Vec3 u, Vec3 v, Vec3 normal) {
  const uint32_t i0 = b.Add(corner, normal, {0, 0});
  const uint32_t i1 = b.Add(corner + u, normal, {1, 0});
  const uint32_t i2 = b.Add(corner + u + v, normal, {1, 1});
  const uint32_t i3 = b.Add(corner + v, normal, {0, 1});
  b.Quad(i0, i1, i2, i3);
}

// Segments for a round outline of `radiusPixels` on screen within about a pixel of the
// curve: a chord of n segments falls short of the arc by r (1 - cos(pi / n)).
int SegmentsFor(float radiusPixels) {
  if (radiusPixels <= 1.0F) return 0;
  return static_cast<int>(std::ceil(kPi / std::acos(1.0F - 1.0F / radiusPixels)));
}

}  // namespace

PrimitiveMesh PrimitiveMesh::WithDetailFor(float pixelsPerUnit) const {
  float curve = 0.0F;  // the radius of curvature the segments follow
  int perCircle = 1;   // segments asked per full circle of that radius
  switch (type) {
    case PrimitiveType::Sphere:
    case PrimitiveType::Cylinder:
    case PrimitiveType::Capsule:
    case PrimitiveType::Cone:
      curve = radius;
      break;
    case PrimitiveType::Torus:
      curve = radius + minorRadius;
      break;
    // A rounded box spends segments / 8 steps on each quarter circle of its edges.
    case PrimitiveType::RoundedBox:
      curve = cornerRadius;
      perCircle = 2;
      break;
    case PrimitiveType::Box:
    case PrimitiveType::Plane:
    case PrimitiveType::Quad:
      return *this;
  }
  if (!(pixelsPerUnit > 0.0F) || !std::isfinite(pixelsPerUnit)) return *this;
  const int needed = std::max(8, (SegmentsFor(std::max(curve, 0.0F) * pixelsPerUnit) * perCircle + 3) / 4 * 4);
  if (needed >= segments) return *this;
  PrimitiveMesh coarse = *this;
  coarse.segments = needed;
  return coarse;
}

MeshData PrimitiveMesh::Generate() const {
  Builder b;
  const Vec3 half = glm::max(size, Vec3(0.0F)) * 0.5F;
  const int seg = std::clamp(segments, 3, 256);
  const float r = std::max(radius, 0.0F);
  const float h = std::max(height, 0.0F);
  switch (type) {
    case PrimitiveType::Box:
      BuildBox(b, half);
      break;
    case PrimitiveType::RoundedBox:
      BuildRoundedBox(b, half, cornerRadius, seg);
      break;
    case PrimitiveType::Cylinder:
      BuildCylinder(b, r, h, seg);
      break;
    case PrimitiveType::Sphere:
      BuildSphere(b, r, seg);
      break;
    case PrimitiveType::Capsule:
      BuildCapsule(b, r, h, seg);
      break;
    case PrimitiveType::Torus:
      BuildTorus(b, r, std::max(minorRadius, 0.0F), seg);
      break;
    case PrimitiveType::Cone:
      BuildCone(b, r, h, seg);
      break;
    // The plane's texture reads upright seen from above with +Z up the picture; the quad's
    // reads upright from a camera looking along +Z.
    case PrimitiveType::Plane:
      BuildFlat(b, {-half.x, 0, -half.z}, {size.x, 0, 0}, {0, 0, size.z}, {0, 1, 0});
      break;
    case PrimitiveType::Quad:
      BuildFlat(b, {-half.x, -half.y, 0}, {size.x, 0, 0}, {0, size.y, 0}, {0, 0, -1});
      break;
  }
  return b.Finish();
}

}  // namespace engine

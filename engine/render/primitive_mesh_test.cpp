/*
 * Checks PrimitiveMesh from two sides: the triangles that Generate builds and the segment counts
 * that WithDetailFor picks. One parameterised test puts a row for each PrimitiveType through the
 * same checks of indices, normals, winding and bounds, against boxes worked out by hand. The other
 * tests cover what depends on the shape, such as facing, rounding and clamping. Inputs are built
 * as changed copies of a default mesh, so no test depends on another having run.
 */
#include "engine/render/primitive_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// The name becomes the suffix of the generated test's name, so it must be unique and hold only
// characters googletest accepts there.
struct ShapeCase {
  const char* name;
  PrimitiveMesh mesh;
  Vec3 boundsMin;
  Vec3 boundsMax;
};

PrimitiveMesh Shape(PrimitiveType type) {
  PrimitiveMesh m;
  m.type = type;
  return m;
}

// Works on its own copy, so the caller's mesh stays as it was. Values the shape has no use for
// still have to be passed, but do not affect the expected bounds.
PrimitiveMesh With(PrimitiveMesh m, Vec3 size, float radius, float height) {
  m.size = size;
  m.radius = radius;
  m.height = height;
  return m;
}

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveMeshTest, IsWellFormedWithOutwardWindingAndExpectedBounds) {
  const ShapeCase& c = GetParam();
  const MeshData data = c.mesh.Generate();
  ASSERT_FALSE(data.vertices.empty());
  ASSERT_EQ(data.indices.size() % 3, 0U);
  // Must be fatal and come before the winding loop, which uses these indices to read the vertices
  // unchecked.
  for (uint32_t i : data.indices) ASSERT_LT(i, data.vertices.size());
  for (const MeshVertex& v : data.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0F, 1e-4F);

  // Face culling relies on every non-degenerate triangle turning counter-clockwise around
  // its normals, and on the normals pointing away from the shape's centre.
  for (size_t i = 0; i < data.indices.size(); i += 3) {
    const MeshVertex& a = data.vertices[data.indices[i]];
    const MeshVertex& b = data.vertices[data.indices[i + 1]];
    const MeshVertex& d = data.vertices[data.indices[i + 2]];
    const Vec3 cross = glm::cross(b.position - a.position, d.position - a.position);
    // A triangle with two corners in one place has a cross product near zero and so no direction
    // to judge.
    if (glm::length(cross) < 1e-7F) continue;
    // Summing the three normals gives a direction for the whole face even where they differ across
    // a curved surface.
    ASSERT_GT(glm::dot(cross, a.normal + b.normal + d.normal), 0.0F) << "triangle " << i / 3;
  }
  // Normals point away from the centre (the torus's centre is its ring, so it is skipped).
  if (c.mesh.type != PrimitiveType::Torus) {
    // Zero has to pass: Plane and Quad contain the origin, so their normals are at right angles to
    // every position.
    for (const MeshVertex& v : data.vertices) ASSERT_GE(glm::dot(v.normal, v.position), -1e-4F);
  }
  const float eps = 1e-3F;
  EXPECT_NEAR(data.boundsMin.x, c.boundsMin.x, eps);
  EXPECT_NEAR(data.boundsMin.y, c.boundsMin.y, eps);
  EXPECT_NEAR(data.boundsMin.z, c.boundsMin.z, eps);
  EXPECT_NEAR(data.boundsMax.x, c.boundsMax.x, eps);
  EXPECT_NEAR(data.boundsMax.y, c.boundsMax.y, eps);
  EXPECT_NEAR(data.boundsMax.z, c.boundsMax.z, eps);
}

// The ring radius plus the tube radius gives the expected reach of 1 + 0.25 = 1.25 in x and z; in
// y only the tube counts, 0.25.
PrimitiveMesh Torus() {
  PrimitiveMesh m = With(Shape(PrimitiveType::Torus), Vec3(1), 1.0F, 1.0F);
  m.minorRadius = 0.25F;
  return m;
}

// Shared by the bounds table and the rounding test, so new numbers here must be carried to both.
// The radius 0.2 stays under the limit of 0.25, half the z extent, so it is used unclamped.
PrimitiveMesh Rounded() {
  PrimitiveMesh m = With(Shape(PrimitiveType::RoundedBox), {2, 1, 0.5F}, 0.5F, 1.0F);
  m.cornerRadius = 0.2F;
  return m;
}

// Expected boxes are half the extents either way. The capsule's height includes its caps, so 3
// gives 1.5 and not 2; the plane ignores its y size and stays at y = 0.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(
        ShapeCase{
            "Box", With(Shape(PrimitiveType::Box), {2, 1, 0.5F}, 0.5F, 1.0F), {-1, -0.5F, -0.25F}, {1, 0.5F, 0.25F}},
        ShapeCase{"RoundedBox", Rounded(), {-1, -0.5F, -0.25F}, {1, 0.5F, 0.25F}},
        ShapeCase{
            "Cylinder", With(Shape(PrimitiveType::Cylinder), Vec3(1), 0.5F, 2.0F), {-0.5F, -1, -0.5F}, {0.5F, 1, 0.5F}},
        ShapeCase{"Sphere", With(Shape(PrimitiveType::Sphere), Vec3(1), 0.75F, 1.0F), Vec3(-0.75F), Vec3(0.75F)},
        ShapeCase{"Capsule",
                  With(Shape(PrimitiveType::Capsule), Vec3(1), 0.5F, 3.0F),
                  {-0.5F, -1.5F, -0.5F},
                  {0.5F, 1.5F, 0.5F}},
        ShapeCase{"Plane", With(Shape(PrimitiveType::Plane), {4, 1, 2}, 0.5F, 1.0F), {-2, 0, -1}, {2, 0, 1}},
        ShapeCase{"Quad", With(Shape(PrimitiveType::Quad), {1, 3, 1}, 0.5F, 1.0F), {-0.5F, -1.5F, 0}, {0.5F, 1.5F, 0}},
        ShapeCase{"Torus", Torus(), {-1.25F, -0.25F, -1.25F}, {1.25F, 0.25F, 1.25F}},
        ShapeCase{"Cone", With(Shape(PrimitiveType::Cone), Vec3(1), 0.5F, 2.0F), {-0.5F, -1, -0.5F}, {0.5F, 1, 0.5F}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(PrimitiveMesh, FlatShapesFaceTheirDocumentedSide) {
  for (const MeshVertex& v : Shape(PrimitiveType::Quad).Generate().vertices) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
  for (const MeshVertex& v : Shape(PrimitiveType::Plane).Generate().vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
}

TEST(PrimitiveMesh, RoundedBoxCornersAreRoundedAndRadiusIsClamped) {
  PrimitiveMesh m = Rounded();
  const MeshData data = m.Generate();
  // No vertex reaches the sharp corner: the nearest lies a radius-sized bevel inside it.
  const Vec3 corner{1, 0.5F, 0.25F};
  float nearest = 1e9F;
  // Taking absolute values folds all eight corners onto the positive one, so a single distance
  // covers them.
  for (const MeshVertex& v : data.vertices) nearest = std::min(nearest, glm::distance(glm::abs(v.position), corner));
  // The rounding sphere's centre lies 0.2 inside the corner on each axis, 0.2 * sqrt(3) = 0.346
  // away; less the radius, that leaves 0.146.
  EXPECT_NEAR(nearest, 0.2F * (std::sqrt(3.0F) - 1.0F), 1e-3F);
  // A radius larger than half the thinnest side cannot exceed it.
  m.cornerRadius = 5.0F;
  // The z extent of 0.5 limits the radius to 0.25, and the box must keep its full size despite the
  // clamping.
  const MeshData clamped = m.Generate();
  EXPECT_NEAR(clamped.boundsMax.z, 0.25F, 1e-4F);
  EXPECT_NEAR(clamped.boundsMax.x, 1.0F, 1e-4F);
}

TEST(PrimitiveMesh, SphereVerticesLieOnTheRadiusAndSegmentsAreClamped) {
  PrimitiveMesh m = With(Shape(PrimitiveType::Sphere), Vec3(1), 2.0F, 1.0F);
  for (const MeshVertex& v : m.Generate().vertices) ASSERT_NEAR(glm::length(v.position), 2.0F, 1e-4F);
  m.segments = 0;
  EXPECT_FALSE(m.Generate().indices.empty()) << "too few segments still make a closed shape";
}

TEST(PrimitiveMesh, DetailForScreenSizeKeepsOutlinesWithinAPixelWithTheFewestSegments) {
  // The outline of n segments falls short of its circle by r (1 - cos(pi / n)) pixels.
  auto shortfall = [](float radiusPixels, int n) { return radiusPixels * (1.0F - std::cos(3.14159265F / n)); };
  for (float radiusPixels : {2.5F, 7.0F, 22.0F, 90.0F, 400.0F}) {
    SCOPED_TRACE(radiusPixels);
    PrimitiveMesh m = With(Shape(PrimitiveType::Sphere), Vec3(1), 0.5F, 1.0F);
    // High enough that the mesh's own count never decides the result: even 400 pixels needs only
    // 48.
    m.segments = 256;
    // Dividing by the radius turns pixels of radius into pixels per unit. For 22 pixels, 11
    // segments suffice and round up to 12; the next step down, 8, would fall short by about 1.7
    // pixels.
    const int n = m.WithDetailFor(radiusPixels / m.radius).segments;
    EXPECT_EQ(n % 4, 0);
    EXPECT_GE(n, 8);
    EXPECT_LE(shortfall(radiusPixels, n), 1.0F);
    // At the minimum of eight there is no coarser count to compare with.
    if (n - 4 >= 8) {
      EXPECT_GT(shortfall(radiusPixels, n - 4), 1.0F) << "a coarser count would also do";
    }
  }
}

TEST(PrimitiveMesh, DetailForScreenSizeNeverRefinesAndLeavesFlatShapesAlone) {
  struct Case {
    const char* name;
    PrimitiveMesh mesh;
    float pixelsPerUnit;
    int segments;
  };
  PrimitiveMesh part = With(Shape(PrimitiveType::Sphere), Vec3(1), 0.12F, 1.0F);
  part.segments = 16;
  PrimitiveMesh coarse = part;
  coarse.segments = 6;
  PrimitiveMesh box = Shape(PrimitiveType::Box);
  PrimitiveMesh rounded = Shape(PrimitiveType::RoundedBox);
  // At 185 pixels per unit the corner radius covers 7.4 pixels, for which 6 sides suffice;
  // doubled, that is the 12 expected below.
  rounded.cornerRadius = 0.04F;
  rounded.segments = 16;
  PrimitiveMesh torus = Shape(PrimitiveType::Torus);
  // Ring and tube together reach 0.16, or 29.6 pixels at 185 per unit: 13 segments, rounded up to
  // 16.
  torus.radius = 0.12F;
  torus.minorRadius = 0.04F;
  torus.segments = 32;
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"a bomb part on a phone screen", part, 185.0F, 12},  // 22 px radius: 11 segments, rounded up
      {"close up it keeps what it asks", part, 1e4F, 16},
      {"far away at least eight", part, 0.5F, 8},
      {"a mesh asking fewer than eight keeps them", coarse, 0.5F, 6},
      {"no screen size known", part, 0.0F, 16},
      {"a broken screen size", part, std::nanf(""), 16},
      {"an infinite screen size", part, inf, 16},
      {"boxes have no segments", box, 0.5F, box.segments},
      {"a rounded box follows its corner radius, two per circle", rounded, 185.0F, 12},
      {"a torus follows its outer radius", torus, 185.0F, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PrimitiveMesh detailed = c.mesh.WithDetailFor(c.pixelsPerUnit);
    EXPECT_EQ(detailed.segments, c.segments);
    PrimitiveMesh rest = detailed;
    // With the count put back, the comparison covers all the other fields at once.
    rest.segments = c.mesh.segments;
    EXPECT_EQ(rest, c.mesh) << "only the segments change";
  }
}

}  // namespace
}  // namespace engine

/*
 * Tests the camera's conversions against hand-worked geometry, round trips and GL's clip rules,
 * with no renderer involved. The fixture gives each test a fresh world with a fixed window size
 * and one camera; a test then moves the object or changes the camera's fields and reads the
 * results straight away. Expected values depend on that window size and on the camera's default
 * field of view and clip planes, so changing any of these means working the numbers out again.
 */
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace engine {
namespace {

constexpr float kEps = 1e-3F;

// Compares component by component, so a failure shows which axis is off. Pixel and world results
// pass a wider eps than viewport fractions because rounding error grows with the size of the
// numbers.
void ExpectNear(Vec3 actual, Vec3 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A portrait window has an aspect of 0.5625, so a mix-up of width and height changes the
    // results; a square one would hide it.
    world.screen().width = 1080;
    world.screen().height = 1920;
    object = world.CreateObject("cam");
    camera = object->AddComponent<Camera>();
  }
  World world;
  Object* object = nullptr;
  Camera* camera = nullptr;
};

TEST_F(CameraTest, ProjectsPointsInFrontOntoTheViewportWithDistanceAsZ) {
  // The camera sits 10 units behind the z = 0 plane, hence the expected z of 10 below.
  object->transform().SetPosition({1, 2, -10});
  // Straight ahead lands at the centre; +X in the world is to the right on screen for an
  // unrotated camera and +Y is up.
  ExpectNear(camera->WorldToViewportPoint({1, 2, 0}), {0.5F, 0.5F, 10.0F});
  const Vec3 right = camera->WorldToViewportPoint({2, 2, 0});
  const Vec3 up = camera->WorldToViewportPoint({1, 3, 0});
  EXPECT_GT(right.x, 0.5F);
  EXPECT_NEAR(right.y, 0.5F, kEps);
  EXPECT_GT(up.y, 0.5F);
  EXPECT_NEAR(up.x, 0.5F, kEps);
  // The top edge of the view at distance d is d * tan(fov / 2) above the axis.
  const float top = 10.0F * std::tan(glm::radians(30.0F));
  EXPECT_NEAR(camera->WorldToViewportPoint({1, 2 + top, 0}).y, 1.0F, kEps);
}

TEST_F(CameraTest, RoundTripsThroughViewportAndScreenForRotatedCameras) {
  struct Case {
    Vec3 position;
    Vec3 euler;
    bool orthographic;
  };
  // Covers no rotation, rotation about all three axes, a steep pitch and an orthographic view,
  // since each projection type has its own inverse formula.
  const Case cases[] = {
      {{0, 0, -5}, {0, 0, 0}, false},
      {{3, 4, -2}, {20, -35, 10}, false},
      {{-1, 8, 1}, {80, 0, 0}, false},
      {{0, 0, -5}, {0, 45, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.euler.y);
    object->transform().SetPosition(c.position);
    object->transform().SetEulerAngles(c.euler);
    camera->orthographic = c.orthographic;
    // The centre, a point near the top left and the exact lower-right corner, at different
    // distances; each z lies beyond the default near plane of 0.3.
    for (const Vec3 viewport : {Vec3(0.5F, 0.5F, 3), Vec3(0.1F, 0.9F, 12), Vec3(1, 0, 0.5F)}) {
      const Vec3 world = camera->ViewportToWorldPoint(viewport);
      ExpectNear(camera->WorldToViewportPoint(world), viewport);
      const Vec3 screen = camera->ViewportToScreenPoint(viewport);
      ExpectNear(camera->WorldToScreenPoint(world), screen, 0.05F);
      ExpectNear(camera->ScreenToViewportPoint(screen), viewport);
      ExpectNear(camera->ScreenToWorldPoint(screen), world, 0.01F);
    }
  }
}

TEST_F(CameraTest, CentreRayRunsAlongForward) {
  object->transform().SetPosition({2, 1, 3});
  object->transform().SetEulerAngles({30, 60, 0});
  // (540, 960) is the middle of the 1080 by 1920 window.
  const Ray ray = camera->ScreenPointToRay(Vec2(540, 960));
  ExpectNear(ray.direction, object->transform().forward());
  ExpectNear(ray.origin, object->transform().position() + object->transform().forward() * camera->nearClipPlane);
}

TEST_F(CameraTest, PerspectiveRaysPassThroughTheirScreenPoint) {
  object->transform().SetEulerAngles({10, -20, 0});
  const Vec3 target{1.5F, -0.7F, 9.0F};
  const Vec3 screen = camera->WorldToScreenPoint(target);
  const Ray ray = camera->ScreenPointToRay(Vec2(screen));
  // The target lies on the ray: the distance from it to the ray is zero.
  const Vec3 toTarget = target - ray.origin;
  // Projects the target onto the ray. The dot product is a distance along the ray only because the
  // direction has unit length.
  const Vec3 closest = ray.origin + ray.direction * glm::dot(toTarget, ray.direction);
  ExpectNear(closest, target, 0.01F);
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndSpanTheSize) {
  camera->orthographic = true;
  camera->orthographicSize = 4.0F;
  object->transform().SetEulerAngles({0, 90, 0});  // looking along +X
  const Ray centre = camera->ViewportPointToRay({0.5F, 0.5F, 0});
  const Ray corner = camera->ViewportPointToRay({0, 1, 0});
  ExpectNear(centre.direction, {1, 0, 0});
  ExpectNear(corner.direction, centre.direction);
  // The top edge is orthographicSize above the centre; the left edge is size * aspect away.
  const Vec3 offset = corner.origin - centre.origin;
  EXPECT_NEAR(offset.y, 4.0F, kEps);
  // Looking along +X puts the view's horizontal axis on world Z, so the sideways offset shows up
  // there: 4 * 0.5625 = 2.25. Only its size is checked, not its sign.
  EXPECT_NEAR(std::abs(offset.z), 4.0F * 1080.0F / 1920.0F, kEps);
}

TEST_F(CameraTest, ViewportRectOffsetsScreenPointsAndSetsAspect) {
  // The right half of the window and the middle half of its height: the corner is at 0.5 * 1080 =
  // 540 and 0.25 * 1920 = 480, the size 540 by 960. The centre expected below is then 540 + 270 =
  // 810 and 480 + 480 = 960.
  camera->rect = Rect{0.5F, 0.25F, 0.5F, 0.5F};
  const Rect px = camera->pixelRect();
  EXPECT_FLOAT_EQ(px.x, 540.0F);
  EXPECT_FLOAT_EQ(px.y, 480.0F);
  EXPECT_EQ(camera->pixelWidth(), 540);
  EXPECT_EQ(camera->pixelHeight(), 960);
  EXPECT_NEAR(camera->aspect(), 540.0F / 960.0F, 1e-5F);
  object->transform().SetPosition({0, 0, -10});
  // The view's centre is the centre of the sub-rectangle, not of the window.
  ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {810, 960, 10}, 0.01F);
  ExpectNear(camera->ScreenPointToRay(Vec2(810, 960)).direction, {0, 0, 1});
  ExpectNear(camera->ScreenToViewportPoint({540, 480, 0}), {0, 0, 0});
}

TEST_F(CameraTest, ProjectionKeepsGlClipConventions) {
  object->transform().SetPosition({0, 0, 0});
  const Mat4 vp = camera->projectionMatrix() * camera->worldToCameraMatrix();
  auto ndcZ = [&](float distance) {
    const Vec4 clip = vp * Vec4(0, 0, distance, 1);
    // Dividing by w turns clip space into the [-1, 1] depth range; for a point on the axis x and y
    // do not matter.
    return clip.z / clip.w;
  };
  EXPECT_NEAR(ndcZ(camera->nearClipPlane), -1.0F, 1e-4F);
  EXPECT_NEAR(ndcZ(camera->farClipPlane), 1.0F, 1e-4F);
  EXPECT_LT(ndcZ(2.0F), ndcZ(3.0F)) << "farther points must have greater depth";
  EXPECT_GT((vp * Vec4(0, 0, 5, 1)).w, 0.0F) << "points in front must have positive w";
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraAndAllAreSortedByDepth) {
  // The fixture's camera is enabled but has no tag.
  EXPECT_EQ(Camera::main(world), nullptr) << "untagged cameras are not main";
  Object* second = world.CreateObject("second");
  auto* ui = second->AddComponent<Camera>();
  ui->depth = -1;
  Object* third = world.CreateObject("third");
  auto* top = third->AddComponent<Camera>();
  top->depth = 5;
  second->tag = "MainCamera";
  third->tag = "MainCamera";
  // Both tagged cameras qualify, and the one created first is expected although its depth is
  // lower.
  EXPECT_EQ(Camera::main(world), ui);
  ui->SetEnabled(false);
  EXPECT_EQ(Camera::main(world), top);
  // The disabled camera drops out; the fixture's camera has depth 0 and so comes before depth 5.
  EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{camera, top}));
  ui->SetEnabled(true);
  // Deactivating the object is enough to remove its camera, even though the component itself stays
  // enabled.
  third->SetActive(false);
  EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{ui, camera}));
}

}  // namespace
}  // namespace engine

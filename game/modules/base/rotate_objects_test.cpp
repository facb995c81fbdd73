/*
 * Checks both turning components by running a known number of frames and measuring the angle left
 * between the rotation reached and the one expected.
 */
#include "game/modules/base/rotate_objects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/modules/base/rotate_cube.h"

namespace game {
namespace {

// The dot product of two unit quaternions is the cosine of half the angle between them. A
// quaternion and its negative are the same rotation, hence the absolute value; rounding can push
// the dot above 1, where acos gives NaN, hence the cap.
float AngleBetween(const engine::Quat& a, const engine::Quat& b) {
  return glm::degrees(2.0F * std::acos(std::min(1.0F, std::abs(glm::dot(a, b)))));
}

TEST(RotateCubeTest, TurnsAboutItsOwnYAtItsSpeed) {
  engine::World world;
  engine::Object* o = world.CreateObject("cube");
  o->transform().SetLocalEulerAngles({90, 0, 0});  // own y now points along world -z
  const engine::Quat start = o->transform().localRotation();
  auto* cube = o->AddComponent<RotateCube>();
  world.TickFrames(60);  // one second at the default 10 degrees per second
  // Multiplying on the right turns about the object's own y; on the left it would be the world's.
  const engine::Quat expected = start * glm::angleAxis(glm::radians(10.0F), engine::Vec3(0, 1, 0));
  EXPECT_LT(AngleBetween(o->transform().localRotation(), expected), 0.05F);

  cube->AdjustSpeed(-30.0F);
  // Half a second at -30 takes off 15 degrees from the 10 already turned, which leaves -5.
  world.TickFrames(30);
  const engine::Quat back = start * glm::angleAxis(glm::radians(-5.0F), engine::Vec3(0, 1, 0));
  EXPECT_LT(AngleBetween(o->transform().localRotation(), back), 0.05F);
}

TEST(RotateObjectsTest, TurnsByItsSpeedsTimesFrameTime) {
  engine::World world;
  engine::Object* o = world.CreateObject("fan");
  auto* rotate = o->AddComponent<RotateObjects>();
  rotate->speedZ = 90.0F;
  world.TickFrames(30);
  EXPECT_LT(AngleBetween(o->transform().localRotation(), engine::QuatFromEulerDegrees({0, 0, 45})), 0.05F);
}

}  // namespace
}  // namespace game

/*
 * Plays LocalRotateBy on a bare object in a World, frame by frame, and measures the angle between
 * the rotation reached and the one expected. The cases cover turns that add up, a turn beyond
 * 180°, and a late start.
 */
#include "engine/tween/relative_rotation.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

float AngleBetween(Quat a, Quat b) {
  return glm::degrees(glm::angle(glm::inverse(a) * b));
}

class RelativeRotationTest : public ::testing::Test {
 protected:
  void Frames(int n) { world.TickFrames(n); }
  // The order of these members matters: the tweener and the object are both made from the world.
  World world;
  Tweener& tweener = Tweener::Of(world);
  Object* drum = world.CreateObject("drum");
};

TEST_F(RelativeRotationTest, TurnsAddUpFromWhereEachOneStarts) {
  const Vec3 left(-1.0F, 0.0F, 0.0F);
  LocalRotateBy(tweener, *drum, left, 90.0F, 0.5F);
  // 30 frames of 1/60 s cover the 0.5 s turn, so each turn has ended before the next reads its
  // starting rotation.
  Frames(30);
  EXPECT_NEAR(AngleBetween(Quat(1, 0, 0, 0), drum->transform().localRotation()), 90.0F, 0.01F);
  for (int turn = 0; turn < 3; ++turn) {
    LocalRotateBy(tweener, *drum, left, 90.0F, 0.5F);
    Frames(30);
  }
  EXPECT_NEAR(AngleBetween(Quat(1, 0, 0, 0), drum->transform().localRotation()), 0.0F, 0.01F)
      << "four quarter turns come back to the start";
}

TEST_F(RelativeRotationTest, ATurnPastHalfRoundGoesTheLongWay) {
  // Linear easing ties the angle to the frame count: 40 of 60 frames give 270° * 2/3 = 180°.
  LocalRotateBy(tweener, *drum, Vec3(0, 0, 1), 270.0F, 1.0F).SetEase(Ease::Linear);
  Frames(40);  // two thirds of the way: 180° turned, not 60° back the short way
  EXPECT_NEAR(AngleBetween(Quat(1, 0, 0, 0), drum->transform().localRotation()), 180.0F, 0.5F);
  Frames(20);
  EXPECT_NEAR(AngleBetween(glm::angleAxis(glm::radians(270.0F), Vec3(0, 0, 1)), drum->transform().localRotation()),
              0.0F, 0.01F);
}

TEST_F(RelativeRotationTest, StartsFromTheRotationAtItsFirstFrameAndDiesWithItsObject) {
  Tween tween = LocalRotateBy(tweener, *drum, Vec3(1, 0, 0), 90.0F, 0.5F).SetDelay(0.5F);
  drum->transform().SetLocalEulerAngles(Vec3(0, 90, 0));  // moved before the turn plays
  // Half a second of delay plus half a second of turning makes 60 frames.
  Frames(60);
  // The turn is multiplied on the right, which makes it about the object's own axis; the other
  // order would turn about the parent's axis.
  const Quat expected = QuatFromEulerDegrees(Vec3(0, 90, 0)) * glm::angleAxis(glm::radians(90.0F), Vec3(1, 0, 0));
  EXPECT_NEAR(AngleBetween(expected, drum->transform().localRotation()), 0.0F, 0.01F);

  Tween cut = LocalRotateBy(tweener, *drum, Vec3(1, 0, 0), 90.0F, 0.5F);
  world.Destroy(drum);
  Frames(40);
  EXPECT_FALSE(cut.IsActive()) << "no turn outlives its object";
}

}  // namespace
}  // namespace engine

/*
 * Runs the view animation in a real world with fixed frame steps and compares the camera's field
 * of view with values worked out by hand. Views the changer assigns directly are compared exactly,
 * while interpolated ones get float tolerance.
 */
#include "game/levels/input/bomb_camera_view_changer.h"

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/world.h"

namespace game {
namespace {

// Frames of an eighth of a second keep every step of the animation exact in floats.
constexpr float kStep = 0.125F;

class BombCameraViewChangerTest : public ::testing::Test {
 protected:
  BombCameraViewChangerTest() {
    engine::Object* o = world.CreateObject("bomb camera");
    camera = o->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0F;
    changer = o->AddComponent<BombCameraViewChanger>();
    world.TickFrames(1, kStep);  // the calls below are made after a frame of kStep
  }

  engine::World world;
  engine::Camera* camera = nullptr;
  BombCameraViewChanger* changer = nullptr;
};

TEST_F(BombCameraViewChangerTest, ViewMovesLinearlyAndEndsExactlyOnTheTarget) {
  // From 60 to 28 is -32 over eight frames, so -4 each. The call itself writes 60 and already
  // counts 0.125 s, which is why the first tick gives 56.
  changer->ChangeBombCameraView(28.0F, 1.0F);
  EXPECT_FLOAT_EQ(changer->View(), 60.0F);
  for (int frame = 1; frame < 8; ++frame) {
    world.TickFrames(1, kStep);
    EXPECT_FLOAT_EQ(changer->View(), 60.0F - 4.0F * static_cast<float>(frame)) << "frame " << frame;
  }
  world.TickFrames(1, kStep);
  EXPECT_EQ(camera->fieldOfView, 28.0F);
  EXPECT_FALSE(changer->changing());
}

TEST_F(BombCameraViewChangerTest, SecondChangeStartsFromTheIntermediateView) {
  changer->ChangeBombCameraView(28.0F, 1.0F);
  world.TickFrames(4, kStep);
  ASSERT_FLOAT_EQ(changer->View(), 44.0F);

  // The remaining 16 degrees in 0.5 s make four frames of 4, so one tick gives 48.
  changer->ChangeBombCameraView(60.0F, 0.5F);
  EXPECT_FLOAT_EQ(changer->View(), 44.0F) << "no jump back to where the first change began";
  world.TickFrames(1, kStep);
  EXPECT_FLOAT_EQ(changer->View(), 48.0F);
  world.TickFrames(3, kStep);
  EXPECT_EQ(camera->fieldOfView, 60.0F);
  world.TickFrames(10, kStep);
  EXPECT_EQ(camera->fieldOfView, 60.0F) << "the replaced change must not carry on";
}

TEST_F(BombCameraViewChangerTest, ZeroTimeOrAHiddenCameraTakesTheViewAtOnce) {
  // With zero time the loop is never entered, so the routine writes 40 and ends inside the call.
  changer->ChangeBombCameraView(40.0F, 0.0F);
  EXPECT_EQ(camera->fieldOfView, 40.0F);

  // Two frames bring the view to 40 - 20 * 0.25 = 35 before OnDisable writes 20.
  changer->ChangeBombCameraView(20.0F, 1.0F);
  world.TickFrames(2, kStep);
  camera->object().SetActive(false);
  EXPECT_EQ(camera->fieldOfView, 20.0F) << "hidden halfway: lands on the target";

  changer->ChangeBombCameraView(70.0F, 1.0F);
  EXPECT_EQ(camera->fieldOfView, 70.0F);
}

TEST_F(BombCameraViewChangerTest, StopHoldsTheViewWhereItIs) {
  changer->ChangeBombCameraView(28.0F, 1.0F);
  world.TickFrames(2, kStep);
  // Unlike hiding the camera, stopping keeps the interpolated 60 - 2 * 4 = 52.
  changer->Stop();
  world.TickFrames(10, kStep);
  EXPECT_FLOAT_EQ(changer->View(), 52.0F);
}

}  // namespace
}  // namespace game

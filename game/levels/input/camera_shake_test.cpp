/*
 * Runs camera shakes through simulated frames and compares the camera's local position with the
 * place it started from. The fixture hangs the camera under a rig, both away from the origin, so a
 * shake that used world coordinates or the origin would show up as a wrong position. Returns to
 * rest are compared exactly, so even a small drift left by adding and removing offsets fails.
 */
#include "game/levels/input/camera_shake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "engine/core/world.h"

namespace game {
namespace {

using engine::Vec3;

class CameraShakeTest : public ::testing::Test {
 protected:
  CameraShakeTest() {
    engine::Object* rig = world.CreateObject("rig");
    rig->transform().SetLocalPosition({5, 1, 0});
    engine::Object* camera = world.CreateObject("main camera", rig);
    camera->transform().SetLocalPosition(rest);
    shake = camera->AddComponent<CameraShake>();
  }

  [[nodiscard]] Vec3 position() const { return shake->transform().localPosition(); }

  const Vec3 rest{0.3F, -0.2F, -10.0F};
  engine::World world;
  CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, ShakesWithinTheIntensityAndReturnsExactlyToItsPlace) {
  shake->Shake(0.1F, 0.5F, world.random());
  std::set<std::pair<float, float>> offsets;
  while (shake->shaking()) {
    EXPECT_EQ(position().z, rest.z);
    // Around its own place, wherever that is: a camera at rest away from the origin does
    // not jump to it (the bomb would leave the screen for the length of the shake).
    EXPECT_LE(std::abs(position().x - rest.x), 0.1F + 1e-5F);
    // The extra 1e-5 absorbs float rounding from adding an offset to the rest position and
    // subtracting it again.
    EXPECT_LE(std::abs(position().y - rest.y), 0.1F + 1e-5F);
    offsets.insert({position().x, position().y});
    world.TickFrames(1);
    // Ends the loop at twice the shake's length; a shake that never finished would otherwise hang
    // the test.
    ASSERT_LT(world.time().time, 1.0) << "the shake never ended";
  }
  EXPECT_GT(offsets.size(), 10U) << "a new offset every frame";
  EXPECT_EQ(position(), rest);
}

TEST_F(CameraShakeTest, TheCameraStaysForTheRestOfTheFrameThatSetTheShakeOff) {
  shake->Shake(0.1F, 0.5F, world.random());
  EXPECT_EQ(position(), rest) << "taps judged later in this frame see what the player saw";
  world.TickFrames(1);
  EXPECT_NE(position(), rest);
}

TEST_F(CameraShakeTest, OverlappingShakesReturnToThePlaceBeforeTheFirst) {
  shake->Shake(0.15F, 0.15F, world.random());
  world.TickFrames(3);
  shake->Shake(0.1F, 0.1F, world.random());
  world.TickFrames(3);
  ASSERT_TRUE(shake->shaking());
  // One step longer than either shake, so both are over whatever time they had left.
  world.Tick(0.2);
  EXPECT_FALSE(shake->shaking());
  EXPECT_EQ(position(), rest);
}

TEST_F(CameraShakeTest, InterruptedShakeRestoresThePosition) {
  // Deactivation goes last because nothing switches the object on again.
  for (const bool byDeactivation : {false, true}) {
    shake->Shake(0.1F, 1.0F, world.random());
    world.TickFrames(2);
    ASSERT_NE(position(), rest);
    if (byDeactivation) {
      shake->object().SetActive(false);
    } else {
      shake->StopAll();
    }
    EXPECT_FALSE(shake->shaking());
    EXPECT_EQ(position(), rest) << (byDeactivation ? "deactivated" : "StopAll");
  }
}

}  // namespace
}  // namespace game

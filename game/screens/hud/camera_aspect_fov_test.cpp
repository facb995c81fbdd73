/*
 * Checks that CameraAspectFov follows a change of window shape while the camera rests, and keeps
 * off a view angle that something else has set.
 */
#include "game/screens/hud/camera_aspect_fov.h"

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {
namespace {

class CameraAspectFovTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Object* o = world.CreateObject("camera");
    camera = o->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0F;
    fit = o->AddComponent<CameraAspectFov>();
    fit->portraitFov = 50.0F;
    fit->landscapeFov = 36.0F;
  }
  // The frame lets the component's Start or Update see the new size.
  void Window(int width, int height) {
    world.screen().width = width;
    world.screen().height = height;
    world.TickFrames(1);
  }

  engine::World world;
  engine::Camera* camera = nullptr;
  CameraAspectFov* fit = nullptr;
};

TEST_F(CameraAspectFovTest, ALandscapeWindowNarrowsTheRestingViewAndAPortraitOneWidensItAgain) {
  Window(1920, 1080);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 36.0F);
  Window(1080, 1920);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0F);
  // Portrait to portrait is no change of shape, so Fit returns early.
  Window(720, 1280);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0F);
}

TEST_F(CameraAspectFovTest, AViewOtherThanTheRestingOneIsACloseUpAndStays) {
  Window(1080, 1920);
  // 10 is neither resting angle, so the turn to landscape must not write 36 over it.
  camera->fieldOfView = 10.0F;  // a module's close-up
  Window(1920, 1080);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 10.0F);
}

}  // namespace
}  // namespace game

// The application over the real content: the sandbox scene loads, plays and renders.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/test_picture.h"
#include "engine/runtime/application.h"
#include "engine/runtime/automation_driver.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/button.h"

namespace engine {
namespace {

class SandboxTest : public ::testing::Test {
 protected:
  // The application creates its data directory itself.
  engine::testing::TempDir temp{"defuse-sandbox"};
  std::filesystem::path data = temp / "data";

  ApplicationOptions Options(bool headless) {
    ApplicationOptions o;
    o.headless = headless;
    o.hiddenWindow = true;
    o.contentDirectory = DEFUSE_CONTENT_DIR;
    o.dataDirectory = data.string();
    o.scene = "Sandbox";
    return o;
  }
};

TEST_F(SandboxTest, LoadsHeadlessAndItsButtonAnswersATap) {
  Application app(Options(true));
  ASSERT_TRUE(app.Init());
  app.StepFrame(1.0F / 60.0F);
  ASSERT_NE(app.world().GetScene("Sandbox"), nullptr);
  EXPECT_TRUE(app.content().errors().empty());
  Object* button = app.world().Find("Canvas/PlayButton");
  ASSERT_NE(button, nullptr);
  int clicks = 0;
  button->GetComponent<Button>()->onClick.Add([&] { ++clicks; });

  for (const bool touch : {false, true}) {
    const std::string answer = app.automation().HandleLine(
        std::string(R"({"cmd":"tap","object":"Canvas/PlayButton","touch":)") + (touch ? "true}" : "false}"));
    EXPECT_NE(answer.find("\"ok\":true"), std::string::npos) << answer;
  }
  EXPECT_EQ(clicks, 2) << "a mouse tap and a touch tap";
  // A tap on the 3D box is not a UI click.
  app.automation().HandleLine(R"({"cmd":"tap","object":"RedBox"})");
  EXPECT_EQ(clicks, 2);
}

TEST_F(SandboxTest, AnimatorTurnsTheBox) {
  Application app(Options(true));
  ASSERT_TRUE(app.Init());
  for (int i = 0; i < 61; ++i) app.StepFrame(1.0F / 60.0F);
  const Object* box = app.world().Find("RedBox");
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR(box->transform().localEulerAngles().y, 90.0F, 2.0F) << "a quarter turn after one second";
}

TEST_F(SandboxTest, RendersTheSceneAndItsInterface) {
  Application app(Options(false));
  if (!app.Init()) GTEST_SKIP() << "no display or no OpenGL ES 3 context";
  for (int i = 0; i < 5; ++i) app.StepFrame(1.0F / 60.0F);
  const std::string shot = (data / "sandbox.png").string();
  ASSERT_TRUE(app.renderer()->Screenshot(shot));
  Picture pic(shot);
  ASSERT_TRUE(pic.ok());
  ASSERT_EQ(pic.width(), app.world().screen().width);

  // Background (camera clear colour #1d2433) in the upper corner.
  ExpectColor(pic.At(4, pic.height() - 200), Rgb{0x1d, 0x24, 0x33});
  // The red box where the camera projects it.
  Camera* cam = Camera::main(app.world());
  ASSERT_NE(cam, nullptr);
  const Vec3 box = cam->WorldToScreenPoint(app.world().Find("RedBox")->transform().position() + Vec3(0, 0.3F, 0));
  const Rgb red = pic.At(static_cast<int>(box.x), static_cast<int>(box.y));
  EXPECT_GT(red.r, 120);
  EXPECT_LT(red.g, 80);
  // The green play button at the bottom centre, and white text in it and in the title.
  const auto play = app.automation().DescribeObject(*app.world().Find("Canvas/PlayButton"))["screen"];
  const int px = play[0].get<int>();
  const int py = play[1].get<int>();
  const Rgb green = pic.At(px - 100, py + 20);
  EXPECT_GT(green.g, 120);
  EXPECT_LT(green.r, 90);
  EXPECT_GT(pic.CountDifferent(px - 80, py - 25, px + 80, py + 25, green), 100) << "PLAY label";
  const int titleY = pic.height() - 70;
  EXPECT_GT(
      pic.CountDifferent(pic.width() / 2 - 150, titleY - 25, pic.width() / 2 + 150, titleY + 25, Rgb{0x1d, 0x24, 0x33}),
      200)
      << "title text";
}

}  // namespace
}  // namespace engine

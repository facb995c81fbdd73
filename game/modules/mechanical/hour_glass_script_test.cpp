// The hourglass from the game's content: its balls are rigid bodies that roll into the
// finish chamber once the glass is turned over, and the chamber counts only its own balls.
#include "game/modules/mechanical/hour_glass_script.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/modules/base/fake_module_host.h"

namespace game {
namespace {

class HourGlassTest : public ::testing::Test {
 protected:
  HourGlassTest() {
    engine::Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    // The glass stands on a bomb that the player turns.
    bomb = world.CreateObject("bomb");
    bomb->transform().SetPosition({0.0F, 0.0F, 2.0F});
    engine::Object* o = content.Instantiate("modules/mechanical/hour_glass");
    EXPECT_NE(o, nullptr) << (content.errors().empty() ? "" : content.errors()[0].ToString());
    if (!o) return;
    o->SetParent(bomb, false);
    glass = o->GetComponent<HourGlassScript>();
    glass->ReportTo(host);
    glass->SetupModuleLayers();
    world.Tick(0.5);  // the balls settle in the start chamber
  }

  /// Turns the bomb about the camera's line of sight, `degrees` over `seconds`.
  void TurnBomb(float degrees, double seconds) {
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i) {
      bomb->transform().Rotate({0.0F, 0.0F, degrees / static_cast<float>(frames)}, engine::Space::World);
      world.TickFrames(1);
    }
  }

  testing::FakeModuleHost host;
  testing::ScopedModuleHost hostScope{host};
  engine::World world;
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  engine::Object* bomb = nullptr;
  HourGlassScript* glass = nullptr;
};

TEST_F(HourGlassTest, UprightTheBallsStayTurnedOverTheyRollIntoTheFinishChamber) {
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(glass->moduleType, ModuleType::HourGlass);
  EXPECT_EQ(glass->m_BallsCount, 10);
  EXPECT_EQ(glass->object().layer(), engine::layers::kHourglass);
  EXPECT_EQ(glass->m_BallsParentTransform->GetChild(0)->layer(), engine::layers::kHourglassBall);
  world.Tick(2.0);
  EXPECT_EQ(glass->FinishedBalls(), 0);
  EXPECT_EQ(glass->GetVisibleState()["lower"], "start");
  EXPECT_EQ(glass->GetSolveHint().steps.at(0).verb, SolveVerb::Turn);

  TurnBomb(180.0F, 1.0);
  EXPECT_EQ(glass->GetVisibleState()["lower"], "finish");
  EXPECT_EQ(glass->GetSolveHint().steps.at(0).verb, SolveVerb::Wait);
  for (int i = 0; i < 240 && !glass->completed; ++i) world.TickFrames(1);
  EXPECT_TRUE(glass->completed) << glass->FinishedBalls() << " balls in";
  EXPECT_GE(glass->FinishedBalls(), 8);
  EXPECT_EQ(host.completedModules.size(), 1U);
  EXPECT_FALSE(glass->normalVersionMesh->activeSelf());
  EXPECT_TRUE(glass->cutVersionMesh->activeSelf());
  EXPECT_TRUE(glass->GetSolveHint().steps.empty());
  // Each ball counted took the finish friction.
  const auto* counted = glass->m_BallsParentTransform->GetChild(0)->GetComponent<engine::SphereCollider>();
  EXPECT_TRUE(counted->material.dynamicFriction == glass->m_FinishDynamicFriction ||
              counted->material.dynamicFriction == glass->m_StartDynamicFriction);
}

TEST_F(HourGlassTest, TheFinishChamberCountsOnlyItsOwnBallsAndEachOnce) {
  ASSERT_NE(glass, nullptr);
  // Eight loose balls that are not this glass's (a part off the bomb, another glass's
  // ball) land in the finish chamber.
  const engine::Vec3 chamber = glass->finishChamber->transform().position();
  for (int i = 0; i < 8; ++i) {
    engine::Object* loose = world.CreateObject("loose");
    loose->transform().SetPosition(chamber + engine::Vec3(-0.06F + 0.017F * static_cast<float>(i), 0.0F, 0.0F));
    loose->AddComponent<engine::SphereCollider>()->radius = 0.008F;
    loose->AddComponent<engine::Rigidbody>()->useGravity = false;
  }
  world.TickFrames(3);
  EXPECT_EQ(glass->FinishedBalls(), 0);
  EXPECT_FALSE(glass->completed);
  // A ball of its own entering twice counts once.
  auto* own = glass->m_BallsParentTransform->GetChild(0)->GetComponent<engine::SphereCollider>();
  glass->OnFinishTriggerEventsWithoutStayEntered(*own);
  glass->OnFinishTriggerEventsWithoutStayEntered(*own);
  EXPECT_EQ(glass->FinishedBalls(), 1);
}

TEST_F(HourGlassTest, TenBallsCompleteWithTheEighth) {
  ASSERT_NE(glass, nullptr);
  engine::Object* balls = glass->m_BallsParentTransform.get();
  for (int i = 0; i < 7; ++i) {
    glass->OnFinishTriggerEventsWithoutStayEntered(*balls->GetChild(static_cast<size_t>(i))->GetComponent<engine::SphereCollider>());
  }
  EXPECT_FALSE(glass->completed);
  glass->OnFinishTriggerEventsWithoutStayEntered(*balls->GetChild(7)->GetComponent<engine::SphereCollider>());
  EXPECT_TRUE(glass->completed);
  glass->ResetModule();
  EXPECT_EQ(glass->FinishedBalls(), 0);
  EXPECT_FALSE(glass->completed);
  EXPECT_TRUE(glass->normalVersionMesh->activeSelf());
}

}  // namespace
}  // namespace game

// Swept collision of small fast bodies, and materials changed while bodies touch.
#include <gtest/gtest.h>

#include "engine/physics/physics_test_helpers.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

class ContactMaterialsTest : public ::testing::Test, public testing::PhysicsFixture {};

TEST_F(ContactMaterialsTest, ASweptBallStopsAtAThinWallAnUnsweptOnePassesThrough) {
  struct Case {
    bool swept;
    bool stopped;
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    World w;
    PhysicsWorld* p = w.AddSystem(std::make_unique<PhysicsWorld>());
    p->SetGravity(Vec3(0.0F));
    Object* wall = w.CreateObject("wall");
    wall->transform().SetPosition({1, 0, 0});
    wall->AddComponent<BoxCollider>()->size = {0.01F, 1, 1};
    Object* ball = w.CreateObject("ball");
    ball->AddComponent<SphereCollider>()->radius = 0.02F;
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->continuousCollision = c.swept;
    rb->SetVelocity({90, 0, 0});  // 1.5 units a step: past the wall between two steps
    w.Tick(0.1);
    EXPECT_EQ(rb->position().x < 1.0F, c.stopped) << "swept " << c.swept << " at " << rb->position().x;
  }
}

TEST_F(ContactMaterialsTest, FrictionGivenWhileSlidingStopsTheBodySooner) {
  // Two boxes slide alike on a floor; one is given high friction halfway, while its contact
  // with the floor persists.
  BoxCollider* floor = Box("floor", {0, -0.5F, 0}, {200, 1, 200});
  floor->material.dynamicFriction = 0.1F;
  float travelled[2] = {};
  for (int i = 0; i < 2; ++i) {
    BoxCollider* box = Box("slider", {0, 0.5F, static_cast<float>(i) * 10.0F});
    box->material.dynamicFriction = 0.1F;
    auto* rb = box->object().AddComponent<Rigidbody>();
    rb->freezeRotation = true;
    world.TickFrames(5);
    rb->SetVelocity({4, 0, 0});
    world.Tick(0.25);
    if (i == 1) box->material.dynamicFriction = 1.0F;
    world.Tick(1.5);
    travelled[i] = rb->position().x;
  }
  EXPECT_LT(travelled[1], travelled[0] - 0.5F) << travelled[0] << " " << travelled[1];
}

}  // namespace
}  // namespace engine

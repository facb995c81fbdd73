// Swept collision of small fast bodies, materials changed while bodies touch, and kinematic
// bodies whose moves reach what they touch.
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
  // Each case gets its own world, so the first ball cannot affect the second.
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    World w;
    PhysicsWorld* p = w.AddSystem(std::make_unique<PhysicsWorld>());
    // Without gravity the ball flies straight along x at the wall's height.
    p->SetGravity(Vec3(0.0F));
    Object* wall = w.CreateObject("wall");
    wall->transform().SetPosition({1, 0, 0});
    wall->AddComponent<BoxCollider>()->size = {0.01F, 1, 1};
    Object* ball = w.CreateObject("ball");
    ball->AddComponent<SphereCollider>()->radius = 0.02F;
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->continuousCollision = c.swept;
    // The first step would take the ball from x 0 to 1.5, while the wall spans only 0.995 to
    // 1.005, so no step ends with the two touching.
    rb->SetVelocity({90, 0, 0});  // 1.5 units a step: past the wall between two steps
    w.Tick(0.1);
    EXPECT_EQ(rb->position().x < 1.0F, c.stopped) << "swept " << c.swept << " at " << rb->position().x;
  }
}

TEST_F(ContactMaterialsTest, FrictionGivenWhileSlidingStopsTheBodySooner) {
  // Two boxes slide alike on a floor; one is given high friction halfway, while its contact
  // with the floor persists.
  BoxCollider* floor = Box("floor", {0, -0.5F, 0}, {200, 1, 200});
  // Friction of two surfaces is averaged: 0.1 against 0.1 stays 0.1, while raising the slider to
  // 1.0 makes it 0.55.
  floor->material.dynamicFriction = 0.1F;
  float travelled[2] = {};
  for (int i = 0; i < 2; ++i) {
    // The first slider stays in the world during the second run, so they are set 10 units apart in
    // z to keep clear of each other.
    BoxCollider* box = Box("slider", {0, 0.5F, static_cast<float>(i) * 10.0F});
    box->material.dynamicFriction = 0.1F;
    auto* rb = box->object().AddComponent<Rigidbody>();
    // Keeps the box from tipping, so that friction alone decides how far it slides.
    rb->freezeRotation = true;
    // Lets the contact with the floor form before the push.
    world.TickFrames(5);
    rb->SetVelocity({4, 0, 0});
    world.Tick(0.25);
    // Changed in mid-slide without touching the contact, so the new value must reach one that
    // already exists.
    if (i == 1) box->material.dynamicFriction = 1.0F;
    world.Tick(1.5);
    travelled[i] = rb->position().x;
  }
  EXPECT_LT(travelled[1], travelled[0] - 0.5F) << travelled[0] << " " << travelled[1];
}

TEST_F(ContactMaterialsTest, AKinematicPlatformMovedStepByStepCarriesWhatRestsOnItAndATeleportDoesNot) {
  struct Case {
    bool moved;  // MovePosition, else the transform set directly
    bool carried;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    World w;
    w.AddSystem(std::make_unique<PhysicsWorld>());
    Object* platform = w.CreateObject("platform");
    platform->AddComponent<BoxCollider>()->size = {6, 0.2F, 6};
    platform->GetComponent<BoxCollider>()->material.dynamicFriction = 1.0F;
    auto* deck = platform->AddComponent<Rigidbody>();
    deck->isKinematic = true;
    Object* crate = w.CreateObject("crate");
    // The deck's top is at 0.1 and the crate's half height is 0.25, so the crate starts just
    // resting on it.
    crate->transform().SetPosition({0, 0.35F, 0});
    crate->AddComponent<BoxCollider>()->size = {0.5F, 0.5F, 0.5F};
    crate->GetComponent<BoxCollider>()->material.dynamicFriction = 1.0F;
    auto* load = crate->AddComponent<Rigidbody>();
    load->freezeRotation = true;
    w.TickFrames(10);  // settles on the deck
    for (int frame = 1; frame <= 60; ++frame) {
      // Both cases move 0.02 a frame, 1.2 in all after 60 frames, so only the way of moving
      // differs.
      const Vec3 to(0.02F * static_cast<float>(frame), 0, 0);
      if (c.moved) {
        // Moves the body through the physics, so friction can pass the deck's motion on to the
        // crate.
        deck->MovePosition(to);
      } else {
        // Places the deck anew each frame, which must not drag the crate along.
        platform->transform().SetPosition(to);
      }
      w.TickFrames(1);
    }
    EXPECT_NEAR(platform->transform().position().x, 1.2F, 1e-4F);
    const float travelled = crate->transform().position().x;
    if (c.carried) {
      // Less than the full 1.2 is asked for, leaving room for some slip.
      EXPECT_GT(travelled, 0.9F) << "carried along";
    } else {
      EXPECT_LT(travelled, 0.3F) << "left behind";
    }
  }
}

}  // namespace
}  // namespace engine

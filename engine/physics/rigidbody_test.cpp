/*
 * Checks Rigidbody by building small scenes of boxes, advancing the world by seconds or frames,
 * and comparing positions, velocities and trigger counts with hand-computed physics. Pending
 * forces and moves show up only after a tick, so the order of calls and ticks matters in each
 * scene. Several tests also cast rays, which shows that the collision shapes moved along with the
 * transforms.
 */
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include "engine/physics/physics_test_helpers.h"

namespace engine {
namespace {

class RigidbodyTest : public ::testing::Test, public testing::PhysicsFixture {
 protected:
  // Box supplies the collider that gives the body its shape. The expectations count on a default
  // box one unit high, which rests at y = 0.5 on a floor whose top is at 0.
  Rigidbody* Body(const std::string& name, Vec3 position, float mass = 1.0F) {
    BoxCollider* box = Box(name, position);
    auto* rb = box->object().AddComponent<Rigidbody>();
    rb->mass = mass;
    return rb;
  }
  BoxCollider* Floor(float friction = 0.6F) {
    BoxCollider* floor = Box("floor", {0, -0.5F, 0}, {200, 1, 200});  // top at y = 0
    floor->material.dynamicFriction = friction;
    return floor;
  }
};

TEST_F(RigidbodyTest, FallsUnderGravity) {
  Rigidbody* rb = Body("crate", {0, 10, 0});
  world.Tick(1.0);
  // Free fall over one second: 0.5 g t² (the fixed-step integrator lands within a few cm).
  EXPECT_NEAR(rb->position().y, 10.0F - 0.5F * 9.81F, 0.15F);
  EXPECT_NEAR(rb->velocity().y, -9.81F, 0.05F);
  EXPECT_NEAR(rb->position().x, 0.0F, 1e-4F);
}

TEST_F(RigidbodyTest, GravityOffAndKinematicBodiesStayPut) {
  Rigidbody* floating = Body("floating", {0, 5, 0});
  floating->useGravity = false;
  Rigidbody* kinematic = Body("kinematic", {5, 5, 0});
  kinematic->isKinematic = true;
  world.Tick(1.0);
  EXPECT_NEAR(floating->position().y, 5.0F, 1e-4F);
  EXPECT_NEAR(kinematic->position().y, 5.0F, 1e-4F);
  // Only records the target; the tick that follows carries it out.
  kinematic->MovePosition({5, 7, 0});
  world.TickFrames(1);
  EXPECT_NEAR(kinematic->position().y, 7.0F, 1e-4F);
  // The ray casts see the kinematic body where it was moved.
  EXPECT_EQ(FirstHit({Vec3(5, 0, 0), Vec3(0, 1, 0)}), "kinematic");
  // The ray starts at y = 0 and meets the underside of the box: 7 - 0.5 = 6.5.
  EXPECT_NEAR(physics->Raycast({Vec3(5, 0, 0), Vec3(0, 1, 0)})->distance, 6.5F, 1e-3F);
}

TEST_F(RigidbodyTest, ForceModes) {
  // Mass 2, no gravity, a push of 12 along X: impulses act at once, forces over the step.
  struct Case {
    ForceMode mode;
    // Read before any further step, so it is 0 for the two modes that only accumulate, and 12 / 2
    // = 6 for Impulse.
    float atOnce;
    float afterOneStep;
  };
  const float step = PhysicsWorld::kFixedStep;
  const Case cases[] = {
      {ForceMode::Force, 0.0F, 12.0F / 2.0F * step},
      {ForceMode::Acceleration, 0.0F, 12.0F * step},
      {ForceMode::Impulse, 6.0F, 6.0F},
      {ForceMode::VelocityChange, 12.0F, 12.0F},
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Bodies from earlier cases stay in the world, so each new one is placed 5 units further along
    // Z, out of their reach.
    Rigidbody* rb = Body("body", {0, 0, z += 5});
    rb->useGravity = false;
    rb->mass = 2.0F;
    world.TickFrames(1);
    rb->AddForce({12, 0, 0}, c.mode);
    EXPECT_NEAR(rb->velocity().x, c.atOnce, 1e-4F);
    world.TickFrames(1);
    EXPECT_NEAR(rb->velocity().x, c.afterOneStep, 1e-4F);
    world.TickFrames(1);  // a force lasts for its step only
    EXPECT_NEAR(rb->velocity().x, c.afterOneStep, 1e-4F);
  }
}

TEST_F(RigidbodyTest, HigherDynamicFrictionStopsASlidingBoxSooner) {
  Floor(0.5F);
  float travelled[2] = {};
  const float frictions[2] = {0.1F, 0.6F};
  for (int i = 0; i < 2; ++i) {
    Rigidbody* rb = Body("slider", {0, 0.5F, static_cast<float>(i) * 10.0F});
    // Without this the box could tip or tumble, and the distance would no longer depend on sliding
    // friction alone.
    rb->freezeRotation = true;
    rb->GetComponent<BoxCollider>()->material.dynamicFriction = frictions[i];
    world.TickFrames(5);  // settle on the floor
    rb->SetVelocity({4, 0, 0});
    world.Tick(0.5);
    travelled[i] = rb->position().x;
    EXPECT_NEAR(rb->position().y, 0.5F, 0.05F);  // rests on the floor, does not sink
  }
  // Averaged with the floor's 0.5, friction 0.1 becomes 0.3, so this box covers about 4 · 0.5 -
  // 0.5 · 0.3 · 9.81 · 0.5² ≈ 1.63 m.
  EXPECT_GT(travelled[0], 1.0F);
  EXPECT_LT(travelled[1], travelled[0] - 0.3F);
  // Averaged friction 0.55 stops 4 m/s within 4² / (2 · 0.55 · 9.81) ≈ 1.48 m.
  EXPECT_NEAR(travelled[1], 1.48F, 0.2F);
}

TEST_F(RigidbodyTest, LandsOnTheFloorAndTurnsOnlyWhenAllowed) {
  Floor();
  Rigidbody* free = Body("free", {0, 3, 0});
  Rigidbody* fixed = Body("fixed", {5, 3, 0});
  fixed->freezeRotation = true;
  world.TickFrames(1);
  // A spin about the vertical axis keeps the boxes level, so both should still come to rest at y =
  // 0.5.
  free->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
  fixed->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
  // The 2.5 m drop takes about 0.71 s, which leaves time to settle.
  world.Tick(2.0);
  EXPECT_NEAR(free->position().y, 0.5F, 0.05F);
  EXPECT_NEAR(fixed->position().y, 0.5F, 0.05F);
  EXPECT_GT(std::abs(free->transform().eulerAngles().y), 1.0F);
  EXPECT_NEAR(fixed->transform().eulerAngles().y, 0.0F, 1e-3F);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBody) {
  Rigidbody* rb = Body("crate", {0, 10, 0});
  world.TickFrames(10);
  rb->transform().SetPosition({20, 10, 0});
  world.TickFrames(1);
  EXPECT_NEAR(rb->position().x, 20.0F, 1e-4F);
  EXPECT_LT(rb->position().y, 10.0F);  // keeps falling from the new place
  EXPECT_EQ(FirstHit({Vec3(20, 20, 0), Vec3(0, -1, 0)}), "crate");
}

TEST_F(RigidbodyTest, ChildCollidersMoveWithTheirBody) {
  Object* root = world.CreateObject("root");
  root->transform().SetPosition({0, 10, 0});
  // The root has no collider of its own, so the body's shape comes from this child alone.
  BoxCollider* child = Box("part", {2, 10, 0}, Vec3(1.0F), root);
  auto* rb = root->AddComponent<Rigidbody>();
  // Checked before any tick: a body added later must pick up the colliders already below it.
  EXPECT_EQ(child->attachedRigidbody(), rb);
  world.Tick(1.0);
  const float y = rb->position().y;
  EXPECT_LT(y, 6.0F);
  EXPECT_NEAR(child->transform().position().y, y, 1e-3F);
  EXPECT_EQ(FirstHit({Vec3(2, 20, 0), Vec3(0, -1, 0)}), "part");
  rb->SetEnabled(false);
  // Disabling the body detaches the child at once, yet the ray below must still find its collider
  // where the fall ended.
  EXPECT_EQ(child->attachedRigidbody(), nullptr);
  world.Tick(1.0);
  EXPECT_NEAR(rb->position().y, y, 1e-4F);  // no longer simulated
  EXPECT_EQ(FirstHit({Vec3(2, 20, 0), Vec3(0, -1, 0)}), "part");
}

TEST_F(RigidbodyTest, StopsWhenTimeStops) {
  Rigidbody* rb = Body("crate", {0, 10, 0});
  world.SetTimeScale(0.0F);
  world.Tick(1.0);
  EXPECT_NEAR(rb->position().y, 10.0F, 1e-5F);
  // Frames shorter than a fixed step accumulate into whole steps.
  world.SetTimeScale(0.5F);
  // Two frames at half speed add up to one full frame of scaled time, enough for at least one
  // fixed step.
  world.TickFrames(2);
  EXPECT_LT(rb->position().y, 10.0F);
}

struct EnterCounter : Component {
  DEFUSE_COMPONENT(EnterCounter)
 public:
  int enters = 0;
  int exits = 0;
  void OnTriggerEnter(Component&) override { ++enters; }
  void OnTriggerExit(Component&) override { ++exits; }
};
DEFUSE_COMPONENT_TYPE(EnterCounter)

TEST_F(RigidbodyTest, FallsThroughATriggerWithOneEnterAndOneExit) {
  BoxCollider* zone = Box("zone", {0, 0, 0}, {4, 1, 4});
  zone->isTrigger = true;
  auto* counter = zone->object().AddComponent<EnterCounter>();
  Rigidbody* rb = Body("crate", {0, 3, 0});
  int frames = 0;
  // Ticking frame by frame lets the height be read right at the first enter; the cap of 120 ends
  // the loop if none comes.
  while (frames < 120 && counter->enters == 0) {
    world.TickFrames(1);
    ++frames;
  }
  EXPECT_EQ(counter->enters, 1);
  EXPECT_NEAR(rb->position().y, 1.0F, 0.2F);  // the crate's bottom has just reached the zone's top
  world.Tick(1.5);                            // a trigger has no contact response: the crate falls through
  // The zone's underside is at -0.5, so the crate is clear of it once its centre is below -1; at
  // -2 the exit must have been reported.
  EXPECT_LT(rb->position().y, -2.0F);
  EXPECT_EQ(counter->enters, 1);
  EXPECT_EQ(counter->exits, 1);
}

}  // namespace
}  // namespace engine

/*
 * Drives a kinematic box through, into and away from a thin trigger and compares the events
 * recorded. SetUp places both objects with their logs and runs one frame. Each test then moves the
 * car and ticks further frames, so a repeat from the physics step would show up.
 */
#include "engine/physics/kinematic_mover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics_test_helpers.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

using testing::PhysicsFixture;

// Keeps events in call order, named after the object on the other side.
class PassLog : public Component {
  DEFUSE_COMPONENT(PassLog)
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(Component& other) override { events.push_back("enter " + other.object().name); }
  void OnTriggerExit(Component& other) override { events.push_back("exit " + other.object().name); }
};
DEFUSE_COMPONENT_TYPE(PassLog)

// A thin border (2 cm) across the way of a kinematic box that moves along +X.
class KinematicMoverTest : public ::testing::Test, public PhysicsFixture {
 protected:
  using Events = std::vector<std::string>;
  void SetUp() override {
    BoxCollider* border = Box("border", {1.0F, 0, 0}, {0.02F, 1.0F, 1.0F});
    border->isTrigger = true;
    borderLog = border->object().AddComponent<PassLog>();
    BoxCollider* car = Box("car", {0, 0, 0}, Vec3(0.2F));
    // The physics step skips kinematic bodies when it writes poses back, so the position set by
    // Translate stays.
    car->object().AddComponent<Rigidbody>()->isKinematic = true;
    carLog = car->object().AddComponent<PassLog>();
    mover = car->object().AddComponent<KinematicMover>();
    world.TickFrames(1);
  }
  PassLog* borderLog = nullptr;
  PassLog* carLog = nullptr;
  KinematicMover* mover = nullptr;
};

TEST_F(KinematicMoverTest, AMoveFarPastAThinBorderStillPassesIt) {
  mover->Translate({3.0F, 0, 0});
  // Translate has already announced the pass; these frames must add nothing.
  world.TickFrames(2);
  EXPECT_EQ(borderLog->events, (Events{"enter car", "exit car"}));
  EXPECT_EQ(carLog->events, (Events{"enter border", "exit border"}));
  EXPECT_EQ(mover->transform().position().x, 3.0F);
}

TEST_F(KinematicMoverTest, SmallStepsIntoTheBorderAreAnnouncedOnceByThePhysicsStep) {
  // From 0.8 the ray reaches 1.0 and hits the border's face at 0.99, but the box ending at 0.9
  // overlaps it (0.1 against 0.11), so Translate stays silent.
  for (int i = 0; i < 10; ++i) {
    mover->Translate({0.1F, 0, 0});
    world.TickFrames(1);
  }
  EXPECT_EQ(borderLog->events, Events{"enter car"}) << "the car rests inside the border";
  EXPECT_EQ(mover->passedTriggers(), 0);
}

TEST_F(KinematicMoverTest, AMoveAwayFromTheBorderAnnouncesNothing) {
  // The ray points along -X while the border lies at +1.
  mover->Translate({-3.0F, 0, 0});
  world.TickFrames(2);
  EXPECT_TRUE(borderLog->events.empty());
}

}  // namespace
}  // namespace engine

/*
 * Moves a ball into and out of a trigger zone and checks that the relay records one enter and one
 * exit.
 */
#include "game/modules/base/trigger_events_without_stay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics_test_helpers.h"

namespace game {
namespace {

TEST(TriggerEventsWithoutStayTest, ReportsEnterAndExitButNotStaying) {
  engine::testing::PhysicsFixture f;
  engine::BoxCollider* zone = f.Box("zone", {0, 0, 0}, engine::Vec3(2.0F));
  zone->isTrigger = true;
  auto* relay = zone->object().AddComponent<TriggerEventsWithoutStay>();
  std::vector<std::string> events;
  relay->onTriggerEntered.Add([&](engine::Collider& c) { events.push_back("enter " + c.object().name); });
  relay->onTriggerExited.Add([&](engine::Collider& c) { events.push_back("exit " + c.object().name); });
  engine::SphereCollider* ball = f.Sphere("ball", {10, 0, 0});
  // This frame runs with the ball outside, so the move that follows is a real crossing into the
  // zone.
  f.world.TickFrames(1);

  ball->transform().SetPosition({0.5F, 0, 0});
  f.world.TickFrames(10);  // staying inside for many steps reports nothing more
  // Comparing the whole list also checks the count, so a second "enter ball" would fail here.
  EXPECT_EQ(events, std::vector<std::string>{"enter ball"});
  ball->transform().SetPosition({10, 0, 0});
  f.world.TickFrames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"enter ball", "exit ball"}));
}

}  // namespace
}  // namespace game

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/render/mesh_renderer.h"
#include "game/workshop/workshop_character_walker.h"

namespace game {
namespace {

// A 6 x 6 floor with a character that walks between a point on it, a point just off its
// edge (a navigable spot within reach) and one far off it (none).
struct Room {
  engine::World world;
  engine::Object* character = nullptr;
  WorkshopCharacterWalker* walker = nullptr;
  engine::NavMeshAgent* agent = nullptr;

  Room() {
    engine::Object* floor = world.CreateObject("Floor");
    engine::Object* ground = world.CreateObject("Ground", floor);
    ground->transform().SetLocalScale({6.0F, 1.0F, 6.0F});
    ground->AddComponent<engine::MeshRenderer>()->mesh.type = engine::PrimitiveType::Plane;
    floor->AddComponent<engine::NavMeshSurface>();
    character = world.CreateObject("mechanic");
    character->SetActive(false);
    character->transform().SetPosition({0.0F, 0.55F, 0.0F});
    agent = character->AddComponent<engine::NavMeshAgent>();
    agent->baseOffset = 0.55F;
    walker = character->AddComponent<WorkshopCharacterWalker>();
    walker->m_speed = 2.0F;
    walker->m_idleSeconds = 0.2F;
    walker->m_danceChance = 0.0F;
    for (engine::Vec3 p : {engine::Vec3(2.0F, 0.0F, 2.0F), engine::Vec3(3.5F, 0.0F, -2.0F), engine::Vec3(20.0F, 0.0F, 0.0F)}) {
      engine::Object* point = world.CreateObject("Point");
      point->transform().SetPosition(p);
      walker->m_points.emplace_back(point);
    }
    character->SetActive(true);
  }
};

TEST(WorkshopCharacterWalker, WalksThePointsOnTheMeshAndSkipsOneWithNoSpotNear) {
  Room room;
  bool atFirst = false;
  bool atEdge = false;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    room.world.Frame(1.0F / 60.0F);
    const engine::Vec3 at = room.character->transform().position();
    ASSERT_LE(std::fabs(at.x), 3.0F) << "never off the floor, let alone towards the far point";
    ASSERT_LE(std::fabs(at.z), 3.0F);
    ASSERT_NEAR(at.y, 0.55F, 0.01F);
    if (room.walker->state() == WorkshopCharacterWalker::State::Walk) {
      EXPECT_TRUE(room.agent->hasPath());
      EXPECT_FALSE(room.agent->isStopped());
    }
    if (glm::length(at - engine::Vec3(2.0F, 0.55F, 2.0F)) < 0.06F) atFirst = true;
    // The point 0.5 past the edge is walked to the edge less the agent's radius.
    if (std::fabs(at.x - 2.8F) < 0.11F && std::fabs(at.z + 2.0F) < 0.06F) atEdge = true;
  }
  EXPECT_TRUE(atFirst);
  EXPECT_TRUE(atEdge);
}

}  // namespace
}  // namespace game

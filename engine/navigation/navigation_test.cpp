/*
 * Checks the bake, the mesh queries and the agent against one small scene whose distances can be
 * worked out by hand. Most tests build a Floor, which bakes as it is constructed, then query its
 * mesh directly or place an agent and step the world frame by frame. Expected positions follow
 * from the surface's default agent radius of 0.2, which pulls walkable edges in from the real
 * ones, and tolerances are slightly wider than one bake cell.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

// A 10 x 10 floor around the origin with a low wall across its middle (x -3…3, z -0.5…0.5)
// and a separate 2 x 2 island at x 7…9 that no path reaches.
struct Floor {
  // Declared before floor, whose initializer creates an object in it.
  World world;
  Object* floor = world.CreateObject("Floor");
  NavMeshSurface* surface = nullptr;

  Floor() {
    Shape(world.CreateObject("Ground", floor), PrimitiveType::Plane, Vec3(0.0F), Vec3(10.0F, 1.0F, 10.0F));
    // Spans y 0 to 0.5, well above the default agentMaxClimb of 0.1, so a path has to go round it.
    Shape(world.CreateObject("Wall", floor), PrimitiveType::Box, Vec3(0.0F, 0.25F, 0.0F), Vec3(6.0F, 0.5F, 1.0F));
    Shape(world.CreateObject("Island", floor), PrimitiveType::Plane, Vec3(8.0F, 0.0F, 0.0F), Vec3(2.0F, 1.0F, 2.0F));
    // Added after the shapes because the surface bakes by itself only once, from the children
    // present at that moment.
    surface = floor->AddComponent<NavMeshSurface>();
  }
  static void Shape(Object* o, PrimitiveType type, Vec3 position, Vec3 scale) {
    o->transform().SetPosition(position);
    o->transform().SetLocalScale(scale);
    o->AddComponent<MeshRenderer>()->mesh.type = type;
  }
  NavMeshAgent* Agent(Vec3 at, float speed = 2.0F) {
    Object* o = world.CreateObject("Walker");
    o->transform().SetPosition(at);
    auto* agent = o->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    // Starting heights of 0.5 in the tests therefore put the agent's feet at y 0, on the floor.
    agent->baseOffset = 0.5F;
    return agent;
  }
  // The frame limit keeps a stuck agent from looping forever; 600 frames are 10 seconds, or 20
  // units at the default speed here.
  void Run(NavMeshAgent& agent, int frames) {
    for (int i = 0; i < frames && !agent.reached(); ++i) world.Frame(1.0F / 60.0F);
  }
};

// The height limit lies above the wall's top at 0.5, so crossing over the wall counts as going
// through it.
bool InWall(Vec3 p) { return std::fabs(p.x) < 3.0F && std::fabs(p.z) < 0.5F && p.y < 0.9F; }

TEST(NavMesh, BakesTheFloorAtLoadAndOffersIt) {
  Floor f;
  ASSERT_TRUE(f.surface->navMesh().baked());
  EXPECT_EQ(NavMeshSurface::Active(f.world), f.surface);
  EXPECT_GT(f.surface->navMesh().polygonCount(), 0);
}

TEST(NavMesh, PathGoesAroundTheWall) {
  Floor f;
  const NavMeshPath path = f.surface->navMesh().FindPath({0.0F, 0.0F, -3.0F}, {0.0F, 0.0F, 3.0F});
  ASSERT_GE(path.corners.size(), 3U);
  EXPECT_FALSE(path.partial);
  // The straight line is 6 units; rounding the wall's end at about x 3.2 makes it roughly 9.3.
  EXPECT_GT(path.Length(), 6.5F) << "longer than the straight line through the wall";
  for (size_t i = 1; i < path.corners.size(); ++i) {
    // Samples each leg at about twenty points, since two corners can both be clear of the wall
    // while the line between them is not.
    for (float t = 0.0F; t <= 1.0F; t += 0.05F) {
      const Vec3 p = path.corners[i - 1] + (path.corners[i] - path.corners[i - 1]) * t;
      EXPECT_FALSE(InWall(p)) << p.x << ", " << p.z;
    }
  }
  EXPECT_NEAR(path.corners.back().y, 0.0F, 0.01F) << "on the floor's own height";
}

TEST(NavMesh, NearestNavigableSpot) {
  Floor f;
  const NavMesh& mesh = f.surface->navMesh();
  struct Case {
    Vec3 point;
    float within;
    bool found;
    Vec3 spot;
  };
  const Case cases[] = {
      {{1.0F, 0.3F, 2.0F}, 1.0F, true, {1.0F, 0.0F, 2.0F}},   // above the floor: straight down
      {{0.0F, 0.0F, 6.0F}, 2.0F, true, {0.0F, 0.0F, 4.8F}},   // off the edge: the edge less the agent radius
      {{0.0F, 0.0F, 6.0F}, 0.5F, false, {}},                  // the edge is farther than allowed
      {{0.0F, 0.0F, 30.0F}, 5.0F, false, {}},                 // nowhere near
  };
  // The floor ends at z 5 and the walkable part at 4.8, so a point at z 6 is 1.2 away: inside a
  // reach of 2, outside one of 0.5.
  for (const Case& c : cases) {
    const std::optional<Vec3> spot = mesh.SamplePosition(c.point, c.within);
    ASSERT_EQ(spot.has_value(), c.found) << c.point.z << " within " << c.within;
    if (!spot) continue;
    // The horizontal tolerance just exceeds the default cellSize of 0.1, the vertical one the
    // default cellHeight of 0.05.
    EXPECT_NEAR(spot->x, c.spot.x, 0.11F);
    EXPECT_NEAR(spot->y, c.spot.y, 0.06F);
    EXPECT_NEAR(spot->z, c.spot.z, 0.11F);
  }
}

TEST(NavMesh, RefusesBadInput) {
  NavMesh mesh;
  EXPECT_FALSE(mesh.Bake({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}).empty()) << "an index past the vertices";
  EXPECT_FALSE(mesh.Bake({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}).empty()) << "not whole triangles";
  NavMeshBuildSettings zeroCell;
  zeroCell.cellSize = 0.0F;
  EXPECT_FALSE(mesh.Bake({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}, zeroCell).empty());
  // After refused bakes the mesh still answers queries, with no spot and an empty path.
  EXPECT_FALSE(mesh.baked());
  EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 1.0F).has_value());
  EXPECT_TRUE(mesh.FindPath({0, 0, 0}, {1, 0, 1}).empty());
}

TEST(NavMeshAgent, WalksAroundTheWallTurningToItsMotion) {
  Floor f;
  NavMeshAgent* agent = f.Agent({0.0F, 0.5F, -3.0F});
  ASSERT_TRUE(agent->SetDestination({0.0F, 0.0F, 3.0F}));
  EXPECT_FALSE(agent->pathPartial());
  // A copy, so the last leg is still at hand for the facing check after the walk.
  const std::vector<Vec3> corners = agent->corners();
  const Vec3 lastLeg = glm::normalize(corners.back() - corners[corners.size() - 2]);
  float last = agent->remainingDistance();
  EXPECT_GT(last, 6.5F);
  int frames = 0;
  // About 9.3 units at 2 units per second need some 280 frames, so 600 leaves ample room.
  while (!agent->reached() && frames++ < 600) {
    f.world.Frame(1.0F / 60.0F);
    const Vec3 at = agent->transform().position();
    // Tests the feet: an agent crossing the wall's top would have its object at y 1, above the
    // limit in InWall.
    ASSERT_FALSE(InWall(at - Vec3(0.0F, 0.5F, 0.0F))) << at.x << ", " << at.z;
    EXPECT_NEAR(at.y, 0.5F, 0.06F) << "baseOffset above the floor";
    // Progress may never reverse, apart from a little rounding.
    EXPECT_LE(agent->remainingDistance(), last + 1e-4F);
    last = agent->remainingDistance();
  }
  // The loop also ends when the frames run out, so arrival is asserted separately.
  ASSERT_TRUE(agent->reached());
  const Vec3 end = agent->transform().position();
  EXPECT_NEAR(end.x, 0.0F, 0.01F);
  EXPECT_NEAR(end.z, 3.0F, 0.01F);
  // A dot product of 0.99 allows about 8 degrees between the two directions.
  EXPECT_GT(glm::dot(agent->transform().forward(), lastLeg), 0.99F) << "facing the way the last leg went";
}

TEST(NavMeshAgent, StopHoldsItAndResumeGoesOn) {
  Floor f;
  NavMeshAgent* agent = f.Agent({-4.0F, 0.5F, 3.0F});
  ASSERT_TRUE(agent->SetDestination({4.0F, 0.0F, 3.0F}));
  f.world.Frame(0.5F);
  const Vec3 held = agent->transform().position();
  // One frame of half a second at 2 units per second covers 1 of the 8 units.
  EXPECT_NEAR(agent->remainingDistance(), 7.0F, 0.05F);
  agent->SetStopped(true);
  EXPECT_TRUE(agent->isStopped());
  for (int i = 0; i < 30; ++i) f.world.Frame(1.0F / 30.0F);
  // Exact equality holds because a stopped agent returns from Update before it writes its
  // position.
  EXPECT_EQ(agent->transform().position(), held);
  agent->SetStopped(false);
  f.Run(*agent, 600);
  EXPECT_TRUE(agent->reached());
  EXPECT_NEAR(agent->transform().position().x, 4.0F, 0.01F);
}

TEST(NavMeshAgent, DestinationOffTheMeshSnapsAndTheIslandGivesAPartialPath) {
  Floor f;
  NavMeshAgent* agent = f.Agent({0.0F, 0.5F, 3.0F});
  ASSERT_TRUE(agent->SetDestination({0.0F, 0.0F, 6.0F}));
  EXPECT_FALSE(agent->pathPartial());
  // The point is 1.2 beyond the walkable edge, within the default searchDistance of 5.
  EXPECT_NEAR(agent->pathEnd().z, 4.8F, 0.11F);

  // Planned from the same starting place, as no frame has run since the first plan.
  ASSERT_TRUE(agent->SetDestination({8.0F, 0.0F, 0.0F}));
  EXPECT_TRUE(agent->pathPartial()) << "the island is not reachable";
  EXPECT_NEAR(agent->pathEnd().x, 4.8F, 0.11F) << "so the walk ends at the floor's edge nearest to it";
  f.Run(*agent, 600);
  EXPECT_TRUE(agent->reached());
  EXPECT_NEAR(agent->transform().position().x, agent->pathEnd().x, 0.01F);

  EXPECT_FALSE(agent->SetDestination({0.0F, 0.0F, 40.0F})) << "farther than searchDistance from any spot";
  // The finished path is gone too, because SetDestination clears the old one before it looks for a
  // new one.
  EXPECT_FALSE(agent->hasPath());
}

TEST(NavMeshAgent, WarpMovesStraightThereAndDropsThePath) {
  Floor f;
  NavMeshAgent* agent = f.Agent({0.0F, 0.5F, -3.0F});
  ASSERT_TRUE(agent->SetDestination({0.0F, 0.0F, 3.0F}));
  ASSERT_TRUE(agent->Warp({8.0F, 0.2F, 0.5F})) << "onto the island, which no path reaches";
  EXPECT_FALSE(agent->hasPath());
  const Vec3 at = agent->transform().position();
  EXPECT_NEAR(at.x, 8.0F, 0.01F);
  EXPECT_NEAR(at.y, 0.5F, 0.06F);
  // Height comes from the mesh plus baseOffset, while x and z stay as asked because the point lies
  // over the island.
  EXPECT_NEAR(at.z, 0.5F, 0.01F);
  EXPECT_FALSE(agent->Warp({40.0F, 0.0F, 0.0F}));
  EXPECT_EQ(agent->transform().position(), at) << "no spot: not moved";
}

TEST(NavMeshAgent, WithoutAMeshNothingMoves) {
  World world;
  Object* o = world.CreateObject("Walker");
  auto* agent = o->AddComponent<NavMeshAgent>();
  EXPECT_FALSE(agent->SetDestination({1.0F, 0.0F, 0.0F}));
  EXPECT_FALSE(agent->Warp({1.0F, 0.0F, 0.0F}));
  // With no corners stored, Update returns at once and the object stays at the origin.
  world.Frame(0.1F);
  EXPECT_EQ(o->transform().position(), Vec3(0.0F));
}

}  // namespace
}  // namespace engine

/*
 * Checks PhysicsWorld queries and trigger events against distances and event lists worked out by
 * hand from the shapes placed. Both fixtures build on PhysicsFixture, which supplies the world,
 * its physics and the Box, Sphere and FirstHit helpers. The ray cast tests mostly query without
 * ticking, because a query pushes moved transforms itself; an edited collider field needs a tick
 * first. The trigger tests place colliders, tick so that the step compares overlaps, then read
 * what a TriggerLog on each object recorded.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_test_helpers.h"

namespace engine {
namespace {

using testing::PhysicsFixture;

// Starts at the origin, so the z of a surface facing it is also the expected hit distance.
const Ray kAlongZ{Vec3(0, 0, 0), Vec3(0, 0, 1)};

class RaycastTest : public ::testing::Test, public PhysicsFixture {};

TEST_F(RaycastTest, ReportsNearestColliderWithPointNormalAndDistance) {
  // Created out of depth order, so the result can't come from creation order. "near" is 1 deep and
  // centred at z = 5, which puts its front face at 4.5. "aside" is closer at z = 2 but spans x
  // from 2.5 to 3.5, clear of the ray.
  Box("far", {0, 0, 15});
  Box("near", {0, 0, 5});
  Sphere("middle", {0, 0, 10});
  Box("aside", {3, 0, 2});
  auto hit = physics->Raycast(kAlongZ);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name, "near");
  EXPECT_EQ(hit->collider, hit->object->GetComponent<Collider>());
  EXPECT_NEAR(hit->distance, 4.5F, 1e-3F);
  EXPECT_NEAR(hit->point.z, 4.5F, 1e-3F);
  EXPECT_NEAR(hit->normal.z, -1.0F, 1e-3F);
  EXPECT_EQ(FirstHit({Vec3(0, 0, 20), Vec3(0, 0, -1)}), "far");
  EXPECT_EQ(FirstHit({Vec3(0, 0, 0), Vec3(0, 1, 0)}), "");
  EXPECT_EQ(FirstHit({Vec3(0, 0, 5), Vec3(0, 0, 1)}), "middle");  // starts inside "near"
}

TEST_F(RaycastTest, StopsAtMaxDistance) {
  Box("box", {0, 0, 10});
  // The front face lies at 10 - 0.5 = 9.5, so 9.4 falls just short and 9.6 just reaches it.
  EXPECT_EQ(FirstHit(kAlongZ, 9.4F), "");
  EXPECT_EQ(FirstHit(kAlongZ, 9.6F), "box");
  EXPECT_EQ(FirstHit(kAlongZ, 0.0F), "");
}

TEST_F(RaycastTest, HonoursLayerMask) {
  BoxCollider* near = Box("near", {0, 0, 5});
  Box("far", {0, 0, 10});
  near->object().SetLayer(layers::kBomb);
  // A mask holds one bit per layer: the single bit finds only "near", and its complement lets the
  // ray pass on to "far".
  EXPECT_EQ(FirstHit(kAlongZ, PhysicsWorld::kInfinity, 1u << layers::kBomb), "near");
  EXPECT_EQ(FirstHit(kAlongZ, PhysicsWorld::kInfinity, ~(1u << layers::kBomb)), "far");
  near->object().SetLayer(layers::kIgnoreRaycast);
  // The default mask leaves this layer out, while kAllLayers below still includes it.
  EXPECT_EQ(FirstHit(kAlongZ), "far");
  EXPECT_EQ(FirstHit(kAlongZ, PhysicsWorld::kInfinity, kAllLayers), "near");
}

TEST_F(RaycastTest, InactiveObjectsAndDisabledCollidersAreNeverHit) {
  struct Case {
    const char* what;
    void (*off)(Collider&, Object& parent);
    void (*on)(Collider&, Object& parent);
  };
  // The lambdas capture nothing, which is what lets them convert to the plain function pointers in
  // Case.
  const Case cases[] = {
      {"collider disabled", [](Collider& c, Object&) { c.SetEnabled(false); },
       [](Collider& c, Object&) { c.SetEnabled(true); }},
      {"object inactive", [](Collider& c, Object&) { c.object().SetActive(false); },
       [](Collider& c, Object&) { c.object().SetActive(true); }},
      {"parent inactive", [](Collider&, Object& p) { p.SetActive(false); },
       [](Collider&, Object& p) { p.SetActive(true); }},
  };
  Object* parent = world.CreateObject("parent");
  BoxCollider* near = Box("near", {0, 0, 5}, Vec3(1.0F), parent);
  Box("far", {0, 0, 10});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.off(*near, *parent);
    EXPECT_EQ(FirstHit(kAlongZ), "far");
    EXPECT_EQ(physics->RaycastAll(kAlongZ).size(), 1U);
    // Undoes the case before the next one runs, so each starts with "near" hittable and only one
    // switch is off at a time.
    c.on(*near, *parent);
    EXPECT_EQ(FirstHit(kAlongZ), "near");
  }
}

TEST_F(RaycastTest, TriggersAreHitUnlessIgnored) {
  Box("trigger", {0, 0, 5})->isTrigger = true;
  Box("solid", {0, 0, 10});
  EXPECT_EQ(FirstHit(kAlongZ), "trigger");
  // An ignored trigger doesn't block the ray either; it goes on to the collider behind.
  EXPECT_EQ(FirstHit(kAlongZ, PhysicsWorld::kInfinity, kDefaultRaycastLayers, QueryTriggers::Ignore), "solid");
}

TEST_F(RaycastTest, SeesTransformChangesAtOnce) {
  BoxCollider* box = Box("box", {0, 0, 5});
  // Casting before the move makes physics take in the old place, so a pose that wasn't refreshed
  // would show up in the next two checks.
  EXPECT_EQ(FirstHit(kAlongZ), "box");
  // Moved without a frame in between: the next query must see the new place.
  box->transform().SetPosition({10, 0, 5});
  EXPECT_EQ(FirstHit(kAlongZ), "");
  EXPECT_EQ(FirstHit({Vec3(10, 0, 0), Vec3(0, 0, 1)}), "box");
  box->transform().SetEulerAngles({0, 45, 0});
  auto hit = physics->Raycast({Vec3(10, 0, 0), Vec3(0, 0, 1)});
  ASSERT_TRUE(hit);
  // Turned by 45 degrees, the unit box reaches half its diagonal towards the ray: sqrt(0.5) is
  // about 0.707, giving a distance near 4.293.
  EXPECT_NEAR(hit->distance, 5.0F - std::sqrt(0.5F), 5e-3F);  // an edge faces the ray now (rounded by the margin)
}

TEST_F(RaycastTest, FollowsParentMovesAndReparenting) {
  Object* parent = world.CreateObject("parent");
  Object* other = world.CreateObject("other");
  other->transform().SetPosition({0, 20, 0});
  Box("child", {0, 0, 5}, Vec3(1.0F), parent);
  EXPECT_EQ(FirstHit(kAlongZ), "child");
  // Only the parent moves, yet the child's world position becomes (0, 3, 5).
  parent->transform().SetPosition({0, 3, 0});
  EXPECT_EQ(FirstHit(kAlongZ), "");
  EXPECT_EQ(FirstHit({Vec3(0, 3, 0), Vec3(0, 0, 1)}), "child");
  world.Find("parent/child")->SetParent(other, false);  // keeps its local offset (0, 0, 5)
  EXPECT_EQ(FirstHit({Vec3(0, 3, 0), Vec3(0, 0, 1)}), "");
  EXPECT_EQ(FirstHit({Vec3(0, 20, 0), Vec3(0, 0, 1)}), "child");
}

TEST_F(RaycastTest, HonoursScale) {
  BoxCollider* box = Box("box", {0, 0, 0});
  box->transform().SetLocalScale({4, 1, 1});  // reaches x = 2
  auto hit = physics->Raycast({Vec3(10, 0, 0), Vec3(-1, 0, 0)});
  ASSERT_TRUE(hit);
  // Half the width is 0.5 * 4 = 2, so a ray from x = 10 travels 8.
  EXPECT_NEAR(hit->distance, 8.0F, 1e-3F);
  EXPECT_EQ(FirstHit({Vec3(10, 0.6F, 0), Vec3(-1, 0, 0)}), "");  // y still spans only ±0.5

  // A sphere takes the largest axis, including the parent's scale.
  Object* parent = world.CreateObject("scaled parent");
  parent->transform().SetPosition({0, 10, 0});
  parent->transform().SetLocalScale({1, 2, 1});
  Object* ball = world.CreateObject("ball", parent);
  ball->transform().SetLocalScale({1, 1, 3});
  ball->AddComponent<SphereCollider>()->radius = 0.5F;  // world scale (1, 2, 3): radius 0.5 * 3
  hit = physics->Raycast({Vec3(10, 10, 0), Vec3(-1, 0, 0)});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, ball);
  // 10 minus the scaled radius of 1.5.
  EXPECT_NEAR(hit->distance, 8.5F, 1e-3F);
}

TEST_F(RaycastTest, RaycastAllReportsEachColliderOnceNearestFirst) {
  Box("c", {0, 0, 12});
  Sphere("b", {0, 0, 8});
  Box("a", {0, 0, 4});
  Object* hollow = world.CreateObject("mesh");
  hollow->transform().SetPosition({0, 0, 16});
  hollow->AddComponent<MeshCollider>()->SetBox(Vec3(2.0F));  // crossed twice, reported once
  const auto hits = physics->RaycastAll(kAlongZ);
  ASSERT_EQ(hits.size(), 4U);
  const char* names[] = {"a", "b", "c", "mesh"};
  // Centre minus half depth: 4 - 0.5, 8 - 0.5, 12 - 0.5, and 16 - 1 for the mesh box, whose far
  // side at 17 must not add a fifth hit.
  const float distances[] = {3.5F, 7.5F, 11.5F, 15.0F};
  for (size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].object->name, names[i]);
    EXPECT_NEAR(hits[i].distance, distances[i], 2e-3F);
  }
  // The limit of 10 keeps "a" and "b"; "c" begins at 11.5.
  EXPECT_EQ(physics->RaycastAll(kAlongZ, 10.0F).size(), 2U);
}

TEST_F(RaycastTest, CapsuleAndMeshShapes) {
  Object* capsule = world.CreateObject("capsule");
  capsule->transform().SetPosition({0, 0, 10});
  auto* c = capsule->AddComponent<CapsuleCollider>();
  c->radius = 0.5F;
  c->height = 4.0F;
  c->direction = 0;  // along X: ends at x = ±2
  EXPECT_NEAR(physics->Raycast({Vec3(-10, 0, 10), Vec3(1, 0, 0)})->distance, 8.0F, 1e-3F);
  // x = 1.5 is where the straight part ends and the round cap begins (2 - 0.5), so the capsule
  // still has its full radius there: 10 - 0.5 = 9.5.
  EXPECT_NEAR(physics->Raycast({Vec3(1.5F, 0, 0), Vec3(0, 0, 1)})->distance, 9.5F, 1e-3F);

  Object* floor = world.CreateObject("floor");
  floor->transform().SetPosition({0, -2, 0});
  floor->AddComponent<MeshCollider>()->SetPlane(10, 10);
  auto hit = physics->Raycast({Vec3(1, 3, 1), Vec3(0, -1, 0)});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, floor);
  EXPECT_NEAR(hit->distance, 5.0F, 1e-3F);
  EXPECT_NEAR(hit->normal.y, 1.0F, 1e-3F);
}

TEST_F(RaycastTest, ShapeEditsTakeEffectAtTheNextStep) {
  BoxCollider* box = Box("box", {0, 0, 10});
  box->size = Vec3(1, 1, 4);
  // Field edits reach Bullet with the step. Afterwards the front face is at 10 - 4 / 2 = 8 instead
  // of 9.5.
  world.TickFrames(1);
  EXPECT_NEAR(physics->Raycast(kAlongZ)->distance, 8.0F, 1e-3F);
}

TEST_F(RaycastTest, OverlapSphereAndBounds) {
  BoxCollider* a = Box("a", {0, 0, 0});
  Box("b", {3, 0, 0});
  SphereCollider* c = Sphere("c", {0, 2, 0});
  // The sphere spans y from 0.25 to 1.75, so it meets the top of "a" at 0.5 and the bottom of "c"
  // at 1.5, while "b" starts at x = 2.5. The expected order is registration order.
  EXPECT_EQ(physics->OverlapSphere({0, 1, 0}, 0.75F), (std::vector<Collider*>{a, c}));
  EXPECT_TRUE(physics->OverlapSphere({0, 10, 0}, 1.0F).empty());
  a->transform().SetLocalScale({2, 1, 1});
  // Read with no tick after the scale change, so the bounds must already reflect it.
  const Bounds bounds = a->bounds();
  EXPECT_NEAR(bounds.extents.x, 1.0F, 1e-3F);
  EXPECT_NEAR(bounds.extents.y, 0.5F, 1e-3F);
}

// ---- triggers ------------------------------------------------------------------------

struct TriggerLog : Component {
  DEFUSE_COMPONENT(TriggerLog)
 public:
  // Enters and exits share one list, so a test can compare their order as well as their number.
  std::vector<std::string> events;
  void OnTriggerEnter(Component& other) override { events.push_back("enter " + other.object().name); }
  void OnTriggerExit(Component& other) override { events.push_back("exit " + other.object().name); }
};
DEFUSE_COMPONENT_TYPE(TriggerLog)

class TriggerTest : public ::testing::Test, public PhysicsFixture {
 protected:
  void SetUp() override {
    zone = Box("zone", {0, 0, 0}, Vec3(2.0F));
    zone->isTrigger = true;
    zoneLog = zone->object().AddComponent<TriggerLog>();
    ball = Sphere("ball", {10, 0, 0});
    ballLog = ball->object().AddComponent<TriggerLog>();
    // Runs a step while the two are apart (the zone ends at x = 1, the ball starts at 9.5), so the
    // tests begin with no overlap on record.
    world.TickFrames(1);
  }
  void MoveBallIn() {
    ball->transform().SetPosition({0.5F, 0, 0});
    // Moving alone raises nothing; the enter comes from the step's comparison with the previous
    // one.
    world.TickFrames(1);
  }
  using Events = std::vector<std::string>;
  BoxCollider* zone = nullptr;
  SphereCollider* ball = nullptr;
  TriggerLog* zoneLog = nullptr;
  TriggerLog* ballLog = nullptr;
};

TEST_F(TriggerTest, EnterAndExitOnceEachOnBothObjects) {
  EXPECT_TRUE(zoneLog->events.empty());
  MoveBallIn();
  // The overlap persists through these frames and must not raise further enters.
  world.TickFrames(5);
  EXPECT_EQ(zoneLog->events, Events{"enter ball"});
  EXPECT_EQ(ballLog->events, Events{"enter zone"});
  ball->transform().SetPosition({10, 0, 0});
  world.TickFrames(5);
  EXPECT_EQ(zoneLog->events, (Events{"enter ball", "exit ball"}));
  EXPECT_EQ(ballLog->events, (Events{"enter zone", "exit zone"}));
}

TEST_F(TriggerTest, DisablingEitherColliderEndsTheOverlap) {
  MoveBallIn();
  ball->SetEnabled(false);
  // The exit arrives during SetEnabled itself, before any tick. The frames that follow check that
  // the step doesn't report it a second time.
  EXPECT_EQ(zoneLog->events, (Events{"enter ball", "exit ball"}));
  world.TickFrames(3);
  EXPECT_EQ(zoneLog->events.size(), 2U);
  ball->SetEnabled(true);
  world.TickFrames(1);
  EXPECT_EQ(zoneLog->events.back(), "enter ball");

  zone->object().SetActive(false);
  EXPECT_EQ(ballLog->events.back(), "exit zone");
  EXPECT_EQ(zoneLog->events.back(), "enter ball");  // an inactive object hears nothing
}

TEST_F(TriggerTest, DestroyingAnObjectExitsForItsPartner) {
  MoveBallIn();
  world.Destroy(&ball->object());  // outside a frame the object goes at once
  // Only the zone's log is read from here on, since ballLog pointed to a component of the
  // destroyed object.
  EXPECT_EQ(zoneLog->events, (Events{"enter ball", "exit ball"}));
  world.TickFrames(2);
  EXPECT_EQ(zoneLog->events.size(), 2U);
  EXPECT_EQ(physics->colliderCount(), 1U);
}

TEST_F(TriggerTest, TwoCollidersOfOneObjectAreSeparatePartners) {
  MoveBallIn();
  auto* second = ball->object().AddComponent<BoxCollider>();
  world.TickFrames(1);
  // Overlaps are tracked per collider, not per object, so the second collider raises its own enter
  // although the ball was already inside.
  EXPECT_EQ(zoneLog->events, (Events{"enter ball", "enter ball"}));
  second->SetEnabled(false);
  EXPECT_EQ(zoneLog->events.back(), "exit ball");
  // Just the disabled collider's overlap ends; the sphere is still in the zone, hence two enters
  // and one exit.
  EXPECT_EQ(ballLog->events, (Events{"enter zone", "enter zone", "exit zone"}));
}

}  // namespace
}  // namespace engine

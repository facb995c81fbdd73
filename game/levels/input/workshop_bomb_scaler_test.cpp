/*
 * Checks the fitting of a bomb into a box, and then whole scale runs driven by a fake camera rig.
 * The fitting tests build a bomb from a single box and compare the resulting scale with values
 * worked out by hand. The run tests set the fake's blend state, tick the world and look at the
 * bomb's scale, position and animator. The rig is passed by reference and read on later ticks, so
 * a fake has to outlive the run that uses it.
 */
#include "game/levels/input/workshop_bomb_scaler.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/levels/input/i_camera_rig_blend.h"

namespace game {
namespace {

using engine::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5F);
  EXPECT_NEAR(actual.y, expected.y, 1e-5F);
  EXPECT_NEAR(actual.z, expected.z, 1e-5F);
}

// Bounds takes a centre and half extents, hence the halving; its size() gives the full size back.
engine::Bounds Box(Vec3 size) {
  return engine::Bounds{Vec3(0.0F), size * 0.5F};
}

/// A bomb drawn as one box of `size` (in its own space) under its root.
engine::Object* MakeBomb(engine::World& world, Vec3 size, Vec3 scale = Vec3(1.0F)) {
  engine::Object* bomb = world.CreateObject("bomb");
  bomb->transform().SetLocalScale(scale);
  engine::Object* body = world.CreateObject("body", bomb);
  body->AddComponent<engine::MeshRenderer>()->mesh.size = size;
  return bomb;
}

// bombScale serves both as the scale the bomb has while it is measured and as the base scale
// passed in, which the fit needs to agree.
struct ScaleCase {
  const char* what;
  Vec3 bombSize;
  Vec3 bombScale;
  Vec3 target;
  Vec3 expected;
};

// In the third case a (1, 2, 1) body at scale 2 measures (2, 4, 2); the target (1, 2, 1) times 2
// divided by that gives 1 on each axis, so the result is a scale to set, not a factor on top of
// the present one.
TEST(WorkshopTargetScaleTest, FitsTheBombIntoTheBoxOnItsTightestAxis) {
  const ScaleCase cases[] = {
      {"twice as large on every axis", {2, 4, 2}, {1, 1, 1}, {1, 2, 1}, {0.5F, 0.5F, 0.5F}},
      {"twice as large on the largest relative axis", {2, 4, 2}, {1, 1, 1}, {4, 2, 8}, {0.5F, 0.5F, 0.5F}},
      {"a base scale of 2 measured at that scale", {1, 2, 1}, {2, 2, 2}, {1, 2, 1}, {1, 1, 1}},
      {"smaller than the box grows", {1, 1, 1}, {1, 1, 1}, {3, 2, 3}, {2, 2, 2}},
      {"a flat axis is left out", {2, 0, 2}, {1, 1, 1}, {1, 1, 1}, {0.5F, 0.5F, 0.5F}},
  };
  for (const ScaleCase& c : cases) {
    engine::World world;
    const engine::Object* bomb = MakeBomb(world, c.bombSize, c.bombScale);
    SCOPED_TRACE(c.what);
    ExpectNear(WorkshopBombScaler::GetTargetScale(bomb, Box(c.target), c.bombScale), c.expected);
  }
}

// The two fallbacks differ: no bomb gives 1 even though the base is 3, while a bomb with nothing
// to measure gives the base.
TEST(WorkshopTargetScaleTest, WithoutABombOrAnythingDrawnTheScaleStays) {
  engine::World world;
  EXPECT_EQ(WorkshopBombScaler::GetTargetScale(nullptr, Box({1, 1, 1}), Vec3(3.0F)), Vec3(1.0F));
  const engine::Object* empty = world.CreateObject("empty bomb");
  EXPECT_EQ(WorkshopBombScaler::GetTargetScale(empty, Box({1, 1, 1}), Vec3(3.0F)), Vec3(3.0F));
}

TEST(WorkshopTargetScaleTest, TheTargetMayBeARenderersBounds) {
  engine::World world;
  const engine::Object* bomb = MakeBomb(world, {2, 4, 2});
  // At scale 0.5 the shelf measures (0.5, 1, 0.5), a quarter of the bomb on each axis.
  const engine::Object* shelf = MakeBomb(world, {1, 2, 1}, Vec3(0.5F));
  engine::MeshBounds target;
  ASSERT_TRUE(WorkshopBombScaler::RendererBounds(*shelf, target));
  ExpectNear(WorkshopBombScaler::GetTargetScale(bomb, target, Vec3(1.0F)), Vec3(0.25F));
}

/// The rig's blend as a test drives it.
struct FakeRig : ICameraRigBlend {
  bool hasRig = false;
  bool blending = false;
  float time = 0.0F;
  float duration = 1.0F;
  [[nodiscard]] bool HasRig() const override { return hasRig; }
  [[nodiscard]] bool IsBlending() const override { return blending; }
  [[nodiscard]] float TimeInBlend() const override { return time; }
  [[nodiscard]] float BlendDuration() const override { return duration; }
  // Sets both flags because a run takes the blend as begun only when the rig exists and is
  // blending.
  void Blend(float t) {
    hasRig = blending = true;
    time = t;
  }
};

// The bomb is 2 high, so at scale s its centre sits s above the table point once snapped. Its
// animator starts off, so finding it on later shows that a run ended in gameplay.
class WorkshopBombScalerTest : public ::testing::Test {
 protected:
  WorkshopBombScalerTest() {
    scaler = world.CreateObject("controller")->AddComponent<WorkshopBombScaler>();
    bomb = MakeBomb(world, {1, 2, 1});
    info = bomb->AddComponent<BombInfo>();
    animator = bomb->AddComponent<engine::Animator>();
    animator->SetEnabled(false);
    table = world.CreateObject("table tag");
    table->transform().SetPosition({0, 3, 7});
    lookAt = world.CreateObject("look at");
  }

  void Run(const FakeRig& r, Vec3 from, Vec3 to, bool startGameplay) {
    scaler->Run(*bomb, r, from, to, startGameplay, {table, lookAt});
  }
  [[nodiscard]] Vec3 scale() const { return bomb->transform().localScale(); }

  engine::World world;
  WorkshopBombScaler* scaler = nullptr;
  engine::Object* bomb = nullptr;
  BombInfo* info = nullptr;
  engine::Animator* animator = nullptr;
  engine::Object* table = nullptr;
  engine::Object* lookAt = nullptr;
  FakeRig rig;
};

TEST_F(WorkshopBombScalerTest, ShrinkingFollowsTheBlendAndKeepsTheBombOnTheTable) {
  Run(rig, Vec3(1.0F), Vec3(0.5F), false);
  // Has to stay shorter than the blend wait, or the run would give up and apply the end scale.
  world.TickFrames(5);
  EXPECT_EQ(scale(), Vec3(1.0F)) << "nothing moves before the rig blends";

  // A quarter of the way from 1 to 0.5 is 0.875.
  rig.Blend(0.25F);
  world.TickFrames(1);
  ExpectNear(scale(), Vec3(0.875F));
  // Bounds snapping rests the bottom of the (now smaller) bomb on the table point.
  ExpectNear(bomb->transform().position(), table->transform().position() + Vec3(0, 0.875F, 0));
  ExpectNear(lookAt->transform().position(), bomb->transform().position());

  rig.time = 0.75F;
  world.TickFrames(1);
  ExpectNear(scale(), Vec3(0.625F));

  // The time still says 0.75, so reaching 0.5 shows that the end scale is set outright once
  // blending stops.
  rig.blending = false;
  world.TickFrames(1);
  EXPECT_EQ(scale(), Vec3(0.5F));
  ExpectNear(bomb->transform().position(), table->transform().position() + Vec3(0, 0.5F, 0));
  EXPECT_FALSE(animator->enabled()) << "the bomb rests on the table without its animation";
  EXPECT_FALSE(scaler->running());
}

TEST_F(WorkshopBombScalerTest, GrowingBackEndsWithTheAnimatorOnAndLeavesThePositionAlone) {
  // Away from the table, so a snap during a run back to gameplay would be noticed.
  bomb->transform().SetPosition({1, 1, 1});
  Run(rig, Vec3(0.5F), Vec3(1.0F), true);
  rig.Blend(0.5F);
  world.TickFrames(1);
  ExpectNear(scale(), Vec3(0.75F));
  EXPECT_FALSE(animator->enabled());

  rig.blending = false;
  world.TickFrames(1);
  EXPECT_EQ(scale(), Vec3(1.0F));
  EXPECT_TRUE(animator->enabled());
  ExpectNear(bomb->transform().position(), Vec3(1, 1, 1));
}

TEST_F(WorkshopBombScalerTest, ASecondRunStopsTheFirst) {
  // Has its own rig that goes on blending, so a first run left alive would keep snapping the bomb
  // to the table.
  FakeRig toWorkshop;
  Run(toWorkshop, Vec3(1.0F), Vec3(0.5F), false);
  toWorkshop.Blend(0.5F);
  world.TickFrames(1);

  // The player leaves the workshop before its camera move is over.
  Run(rig, Vec3(0.75F), Vec3(1.0F), true);
  rig.Blend(0.0F);
  bomb->transform().SetPosition({9, 9, 9});
  world.TickFrames(1);
  {
    SCOPED_TRACE("the first run must not snap the bomb any more");
    ExpectNear(bomb->transform().position(), Vec3(9, 9, 9));
  }
  rig.blending = false;
  world.TickFrames(5);
  EXPECT_EQ(scale(), Vec3(1.0F));
  EXPECT_TRUE(animator->enabled());
  // Counts routines rather than asking running(), which knows only the latest run.
  EXPECT_EQ(scaler->RoutineCount(), 0U);
}

TEST_F(WorkshopBombScalerTest, WithoutABlendTheEndIsAppliedAfterABoundedWait) {
  struct NoBlendCase {
    bool hasRig;
    bool startGameplay;
  };
  for (const NoBlendCase c : {NoBlendCase{false, true}, NoBlendCase{true, true}, NoBlendCase{true, false}}) {
    SCOPED_TRACE(testing::Message() << "rig " << c.hasRig << " startGameplay " << c.startGameplay);
    animator->SetEnabled(false);
    bomb->transform().SetLocalScale(Vec3(0.5F));
    FakeRig still;
    still.hasRig = c.hasRig;
    Run(still, Vec3(0.5F), Vec3(0.8F), c.startGameplay);
    // Together the two ticks reach 1.1 seconds: the first stays below the default wait of 1 second
    // and the second passes it.
    world.Tick(0.9);
    EXPECT_TRUE(scaler->running());
    EXPECT_EQ(scale(), Vec3(0.5F));

    world.Tick(0.2);
    EXPECT_FALSE(scaler->running());
    EXPECT_EQ(scale(), Vec3(0.8F));
    EXPECT_EQ(animator->enabled(), c.startGameplay);
    if (!c.startGameplay) ExpectNear(bomb->transform().position(), table->transform().position() + Vec3(0, 0.8F, 0));
  }
}

TEST_F(WorkshopBombScalerTest, DeactivationMidBlendLandsOnTheEnd) {
  Run(rig, Vec3(0.5F), Vec3(1.0F), true);
  rig.Blend(0.5F);
  world.TickFrames(1);
  // No tick follows, so the end state has to be applied within the deactivation itself.
  scaler->object().SetActive(false);
  EXPECT_FALSE(scaler->running());
  EXPECT_EQ(scale(), Vec3(1.0F));
  EXPECT_TRUE(animator->enabled());
}

}  // namespace
}  // namespace game

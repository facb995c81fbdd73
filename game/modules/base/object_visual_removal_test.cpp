/*
 * Drives ObjectVisualRemoval through whole flights in a small world, stepping frames by hand. The
 * fixture hangs a part on a bomb and sets a short, slow flight; each test then removes the part,
 * advances some frames and looks at its parent, its visibility and its place. The removal state
 * lives on the component, so RemoveFromPlay has to come before the frames that move the part.
 */
#include "game/modules/base/object_visual_removal.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace game {
namespace {

class ObjectVisualRemovalTest : public ::testing::Test {
 protected:
  ObjectVisualRemovalTest() {
    bomb = world.CreateObject("bomb");
    // Both places are set before the component is added, so that Remember notes these and not the
    // origin. The part sits at world (1.5, 2, 2.7).
    bomb->transform().SetPosition({1.0F, 2.0F, 3.0F});
    part = world.CreateObject("part", bomb);
    part->transform().SetLocalPosition({0.5F, 0.0F, -0.3F});
    removal = part->AddComponent<ObjectVisualRemoval>();
    removal->direction = {0.0F, 0.0F, -1.0F};
    removal->speed = 6.0F;
    removal->distanceFromOrigin = 2.0F;
    // Far below the part's z of 2.7, so by default only the distance can end a flight.
    removal->hudZ = -100.0F;
    world.TickFrames(1);
  }

  engine::World world;
  engine::Object* bomb = nullptr;
  engine::Object* part = nullptr;
  ObjectVisualRemoval* removal = nullptr;
};

TEST_F(ObjectVisualRemovalTest, ThePartLeavesItsParentWhereItIsFliesOnItsOwnAndLandsHiddenUnderItsParent) {
  const engine::Vec3 before = part->transform().position();
  removal->RemoveFromPlay();
  EXPECT_EQ(part->parent(), nullptr);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(part->transform().position(), before, 1e-5F))) << "it starts where it was";

  // The bomb turning does not carry the flying part along.
  bomb->transform().SetEulerAngles({0.0F, 90.0F, 0.0F});
  // At 6 units per second and 60 frames per second a frame moves 0.1, so the part has gone about
  // 0.5 of the 2 units allowed and is still flying.
  world.TickFrames(5);
  const engine::Vec3 during = part->transform().position();
  EXPECT_NEAR(during.x, before.x, 1e-4F);
  EXPECT_LT(during.z, before.z);

  world.TickFrames(60);
  EXPECT_FALSE(part->activeSelf());
  EXPECT_FALSE(removal->removing);
  EXPECT_EQ(part->parent(), bomb) << "a landed part goes when the bomb goes";

  removal->ResetRemoval();
  EXPECT_TRUE(part->activeSelf());
  EXPECT_FALSE(removal->IsRemoved());
  EXPECT_TRUE(glm::all(glm::epsilonEqual(part->transform().localPosition(), engine::Vec3(0.5F, 0.0F, -0.3F), 1e-5F)))
      << "back on its place on the turned bomb, not where the bomb once held it";
}

// Update sees that the remembered parent is gone on its next run, hence the frames after the bomb
// is destroyed.
TEST_F(ObjectVisualRemovalTest, APartInFlightGoesWhenItsBombGoes) {
  removal->RemoveFromPlay();
  world.TickFrames(1);
  world.Destroy(bomb);
  world.TickFrames(2);
  EXPECT_EQ(world.Find("part"), nullptr);
}

TEST_F(ObjectVisualRemovalTest, APartRemovedWhileHiddenStaysInItsPlace) {
  part->SetActive(false);
  removal->RemoveFromPlay();
  // No frame is needed here: RemoveFromPlay settles a hidden part at once.
  EXPECT_EQ(part->parent(), bomb) << "not left behind at the scene's root, where nothing would ever move it";
  EXPECT_FALSE(removal->removing);
  EXPECT_TRUE(removal->IsRemoved());
}

TEST_F(ObjectVisualRemovalTest, TheFlightEndsNearTheCamera) {
  removal->distanceFromOrigin = 100.0F;
  removal->hudZ = 2.0F;
  removal->RemoveFromPlay();
  // From z 2.7 the part drops below 2 after about eight frames. Landing keeps its world position,
  // so z can still be read afterwards, at most about one step past the limit.
  world.TickFrames(30);
  EXPECT_FALSE(part->activeSelf());
  EXPECT_LT(part->transform().position().z, 2.0F + 0.2F);
}

}  // namespace
}  // namespace game

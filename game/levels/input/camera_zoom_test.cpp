/*
 * Checks that the object's local position follows from the zoom value alone, first with the
 * default of 1, then with 2.5.
 */
#include "game/levels/input/camera_zoom.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace game {
namespace {

TEST(CameraZoomTest, KeepsItsObjectOnTheDiagonalOfItsValue) {
  engine::World world;
  engine::Object* rig = world.CreateObject("rig");
  // Off the origin, so that world coordinates would not pass for local ones.
  rig->transform().SetLocalPosition({10, 0, 0});
  engine::Object* zoomed = world.CreateObject("zoom", rig);
  auto* zoom = zoomed->AddComponent<CameraZoom>();

  world.TickFrames(1);
  EXPECT_EQ(zoomed->transform().localPosition(), engine::Vec3(-1, 1, 1));

  zoom->AdjustPosition(2.5F);
  zoomed->transform().SetLocalPosition({0, 0, 0});  // anything else moving it is overruled
  world.TickFrames(1);
  EXPECT_EQ(zoomed->transform().localPosition(), engine::Vec3(-2.5F, 2.5F, 2.5F));
}

}  // namespace
}  // namespace game

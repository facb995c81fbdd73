/*
 * Builds a small object tree and checks which renderers RenderBoundsOf merges, with and without
 * the inactive ones.
 */
#include "engine/render/render_bounds.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {
namespace {

MeshRenderer* AddBox(Object& o, Vec3 size) {
  auto* r = o.AddComponent<MeshRenderer>();
  r->mesh.type = PrimitiveType::Box;
  r->mesh.size = size;
  return r;
}

TEST(RenderBoundsTest, TheSubtreesRenderersMakeOneBoxAndHiddenPartsCountOnlyWhenAskedFor) {
  World world;
  Object* root = world.CreateObject("root");
  EXPECT_FALSE(RenderBoundsOf(*root).has_value()) << "nothing drawn";
  root->transform().SetPosition({1, 0, 0});
  AddBox(*root, {2, 2, 2});
  Object* child = world.CreateObject("child", root);
  // Local to the root, so the child's centre is at (1, 3, 0) and its top at y = 3.5.
  child->transform().SetLocalPosition({0, 3, 0});
  AddBox(*child, {1, 1, 1});
  Object* hidden = world.CreateObject("hidden", root);
  hidden->transform().SetLocalPosition({0, 0, -10});
  AddBox(*hidden, {1, 1, 1});
  // Its box spans z from -10.5 to -9.5, far outside the others, so min.z alone shows whether it
  // was counted: -1 without it, -10.5 with it.
  hidden->SetActive(false);

  const auto b = RenderBoundsOf(*root);
  ASSERT_TRUE(b.has_value());
  EXPECT_NEAR(b->min.x, 0.0F, 1e-5F);
  EXPECT_NEAR(b->max.x, 2.0F, 1e-5F);
  EXPECT_NEAR(b->min.y, -1.0F, 1e-5F);
  EXPECT_NEAR(b->max.y, 3.5F, 1e-5F);
  EXPECT_NEAR(b->min.z, -1.0F, 1e-5F);

  const auto all = RenderBoundsOf(*root, true);
  ASSERT_TRUE(all.has_value());
  EXPECT_NEAR(all->min.z, -10.5F, 1e-5F);
}

}  // namespace
}  // namespace engine

/*
 * Checks how UI3DObject::Setup fits a model into the holder's frame: scale, centring, rotation,
 * and what becomes of the model that was there before. The fixture builds one holder in its own
 * world, and Model supplies box-shaped models far away from it. Expected positions are in world
 * space, so each includes the holder's own place at x = 10.
 */
#include "game/rewards/ui_3d_object.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace game {
namespace {

// Uses EXPECT, not ASSERT, so one failure still reports the other axes. The tolerance is absolute,
// 1e-4 on each axis.
void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4F) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4F) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4F) << what;
}

class UI3DObjectTest : public ::testing::Test {
 protected:
  // The holder stands off the origin so that a mix-up of local and world coordinates shows. Its
  // frame is one unit on each side and centred one unit above it, hence the centre (10, 1, 0)
  // expected below.
  void SetUp() override {
    engine::Object* holderObject = world.CreateObject("holder");
    holderObject->transform().SetPosition({10, 0, 0});
    holder = holderObject->AddComponent<UI3DObject>();
    holder->m_BorderBounds = {{0, 1, 0}, {1, 1, 1}};
  }
  /// A model whose box mesh of `size` sits on a child at `offset` from the model's origin.
  engine::Object* Model(engine::Vec3 size, engine::Vec3 offset) {
    engine::Object* model = world.CreateObject("model");
    // Far from the holder, so a placement that kept the model's old position would miss the frame
    // clearly.
    model->transform().SetPosition({-50, 0, 0});
    engine::Object* part = world.CreateObject("part", model);
    part->transform().SetLocalPosition(offset);
    part->AddComponent<engine::MeshRenderer>()->mesh.size = size;
    return model;
  }

  engine::World world;
  UI3DObject* holder = nullptr;
};

TEST_F(UI3DObjectTest, FitsTheModelsBoxIntoTheFrameAndCentresIt) {
  struct Case {
    engine::Vec3 size;
    engine::Vec3 offset;
    float scale;
  };
  const Case cases[] = {
      {{2, 2, 1}, {3, 0, 0}, 0.5F},            // twice as tall and as wide as the frame
      {{0.5F, 0.25F, 0.5F}, {0, 0, 0}, 2.0F},  // small models grow until one axis fills
  };
  for (const auto& c : cases) {
    engine::Transform* placed = holder->Setup(Model(c.size, c.offset), true);
    ASSERT_NE(placed, nullptr);
    // No frame has run since the previous case, so the earlier model must already have left the
    // holder by the time Setup returns.
    EXPECT_EQ(holder->object().childCount(), 1U);
    EXPECT_NEAR(placed->localScale().x, c.scale, 1e-5F);
    const engine::MeshBounds fitted = placed->object().GetChild(0)->GetComponent<engine::MeshRenderer>()->bounds();
    // The first case has its mesh 3 units beside the model's origin. Centring the origin instead
    // of the box would leave it 3 * 0.5 = 1.5 units off.
    ExpectNear(fitted.center(), {10, 1, 0}, "centred in the frame");
    ExpectNear(fitted.size(), c.size * c.scale, "scaled uniformly");
    EXPECT_EQ(holder->GetTargetTransform(), placed);
  }
}

TEST_F(UI3DObjectTest, ModelWithoutAVisibleMeshIsDestroyed) {
  engine::Object* empty = world.CreateObject("empty");
  world.CreateObject("child", empty);
  engine::Object* flat = Model({0, 0, 0}, {0, 0, 0});
  // One model has no renderer at all, the other has a renderer whose mesh has no size. Both must
  // be turned down, and a frame runs before the count so that the removal has taken effect.
  for (engine::Object* model : {empty, flat}) {
    EXPECT_EQ(holder->Setup(model, true), nullptr);
    world.TickFrames(1);
    EXPECT_EQ(holder->object().childCount(), 0U);
  }
}

TEST_F(UI3DObjectTest, PlacesTheModelItselfWithoutCloningAndAppliesTheRotation) {
  holder->m_EulerAngles = {0, 90, 0};
  engine::Object* model = Model({1, 1, 1}, {0, 0, 0});
  engine::Transform* placed = holder->Setup(model, false);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(&placed->object(), model);
  EXPECT_EQ(model->parent(), &holder->object());
  ExpectNear(holder->LastEulerAngles(), {0, 90, 0}, "rotation kept");
  // Placing it again keeps it rather than destroying it as an old child.
  EXPECT_EQ(holder->Setup(model, false), placed);
  holder->ClearModel();
  world.TickFrames(1);
  EXPECT_EQ(holder->object().childCount(), 0U);
}

}  // namespace
}  // namespace game

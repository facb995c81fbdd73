/*
 * Checks the small scene helpers of the UI code: layer names and assignment, child removal, scale
 * fitting, combined bounds, a rotation constraint and guarded callbacks. Tests that touch objects
 * build a world of their own and so share no state. Where timing matters they tick frames, because
 * destruction and the constraint behave according to the frame loop.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/app/ui/action_extention.h"
#include "game/app/ui/layers.h"
#include "game/app/ui/object_bounds.h"
#include "game/app/ui/rotation_constrait.h"
#include "game/app/ui/transform_tools.h"

namespace game {
namespace {

TEST(LayersTest, NamesAndIndicesAgreeWithTheEngineTable) {
  const std::pair<const char*, int> layers[] = {
      {Layers::DEFAULT, Layers::DEFAULT_INDEX},
      {Layers::UI, Layers::UI_INDEX},
      {Layers::UI3D, Layers::UI3D_INDEX},
      {Layers::BOMB, Layers::BOMB_INDEX},
      {Layers::FLY_ITEM, Layers::FLY_ITEM_INDEX},
      {Layers::HOURGLASS, Layers::HOURGLASS_INDEX},
      {Layers::HOURGLASS_BALL, Layers::HOURGLASS_BALL_INDEX},
  };
  // Compares the constants with the engine's own lookup, so renumbering a layer on one side alone
  // fails with the name of that layer.
  for (const auto& [name, index] : layers) EXPECT_EQ(engine::NameToLayer(name), index) << name;
}

TEST(LayersTest, SetLayerOnAllReachesInactiveDescendants) {
  engine::World world;
  engine::Object* root = world.CreateObject("root");
  engine::Object* hidden = world.CreateObject("hidden", root);
  hidden->SetActive(false);
  // Sits below an inactive object, so a walk that skips inactive branches would miss both this one
  // and its parent.
  engine::Object* deep = world.CreateObject("deep", hidden);
  Layers::SetLayerOnAll(*root, Layers::FLY_ITEM_INDEX);
  for (const engine::Object* o : {root, hidden, deep}) EXPECT_EQ(o->layer(), Layers::FLY_ITEM_INDEX) << o->name;
}

/// Removes its object's children in its Update and records what is left in that frame.
class Remover : public engine::Component {
  DEFUSE_COMPONENT(Remover)
 public:
  // The starting values 99 and 0 differ from the expected 0 and 2, so the test fails if Update
  // never runs.
  size_t activeAfter = 99;
  size_t countAfter = 0;
  void Update() override {
    TransformTools::RemoveAllChildren(object());
    // The children are still attached at this point of the frame; only their active flags have
    // changed.
    countAfter = object().childCount();
    activeAfter = 0;
    for (size_t i = 0; i < object().childCount(); ++i) activeAfter += object().GetChild(i)->activeSelf() ? 1 : 0;
  }
};
DEFUSE_COMPONENT_TYPE_NAMED(Remover, "UiUtilitiesTestRemover")

TEST(TransformToolsTest, RemoveAllChildrenDeactivatesAtOnceAndDestroysAtTheEndOfTheFrame) {
  engine::World world;
  engine::Object* parent = world.CreateObject("parent");
  for (int i = 0; i < 3; ++i) world.CreateObject("child", parent);

  // Outside the frame loop the children go at once.
  TransformTools::RemoveAllChildren(*parent);
  EXPECT_EQ(parent->childCount(), 0U);

  // Inside a frame they are only deactivated until the frame ends.
  engine::Object* other = world.CreateObject("other");
  for (int i = 0; i < 2; ++i) world.CreateObject("child", other);
  auto* remover = other->AddComponent<Remover>();
  world.TickFrames(1);
  EXPECT_EQ(remover->countAfter, 2U);
  EXPECT_EQ(remover->activeAfter, 0U);
  // The frame has ended by now, so the two children counted during Update are gone.
  EXPECT_EQ(other->childCount(), 0U);
}

TEST(TransformToolsTest, ObjectScaleIsTheTightestAxis) {
  auto box = [](engine::Vec3 size) { return engine::MeshBounds{engine::Vec3(0.0F), size}; };
  struct Case {
    engine::Vec3 object, border;
    float scale;
  };
  const Case cases[] = {
      {{2, 1, 1}, {1, 1, 1}, 0.5F},   // the widest axis limits
      {{1, 1, 1}, {3, 2, 4}, 2.0F},   // growing to fit
      {{1, 0, 1}, {2, 5, 3}, 2.0F},   // a flat model imposes nothing on its flat axis
      {{2, 2, 2}, {-4, 3, 6}, 1.5F},  // sizes are taken as magnitudes
  };
  for (const Case& c : cases) {
    // The scale is the smallest border-to-object ratio. For object {2, 2, 2} and border {-4, 3, 6}
    // the ratios are 2, 1.5 and 3, giving 1.5; for {1, 0, 1} the zero axis is left out, which
    // avoids a division by zero and leaves 2 and 3.
    EXPECT_FLOAT_EQ(TransformTools::Calculate3DObjectScale(box(c.object), box(c.border)), c.scale);
  }
}

TEST(ObjectBoundsTest, UnitesRendererBoundsAndIgnoresEmptyOnes) {
  engine::World world;
  engine::Object* model = world.CreateObject("model");
  EXPECT_FALSE(ObjectBounds::Of(*model).has_value()) << "no renderer, no bounds";

  engine::Object* a = world.CreateObject("a", model);
  a->transform().SetLocalPosition({-1, 0, 0});
  a->AddComponent<engine::MeshRenderer>()->mesh.size = {1, 1, 1};
  engine::Object* b = world.CreateObject("b", model);
  b->transform().SetLocalPosition({2, 1, 0});
  b->AddComponent<engine::MeshRenderer>()->mesh.size = {2, 2, 2};
  engine::Object* empty = world.CreateObject("empty", model);
  // Placed far away on purpose: if this zero-sized mesh counted, the maximum would reach 50 on
  // each axis.
  empty->transform().SetLocalPosition({50, 50, 50});
  empty->AddComponent<engine::MeshRenderer>()->mesh.size = {0, 0, 0};

  auto bounds = ObjectBounds::Of(*model);
  ASSERT_TRUE(bounds.has_value());
  // `a` spans -1.5 to -0.5 in x and -0.5 to 0.5 in y and z; `b` spans 1 to 3, 0 to 2 and -1 to 1.
  // The union takes the lowest and highest value per axis.
  EXPECT_EQ(bounds->min, engine::Vec3(-1.5F, -0.5F, -1.0F));
  EXPECT_EQ(bounds->max, engine::Vec3(3.0F, 2.0F, 1.0F));
}

TEST(RotationConstraitTest, HoldsTheWorldRotationUnderATurningParent) {
  engine::World world;
  engine::Object* parent = world.CreateObject("parent");
  engine::Object* label = world.CreateObject("label", parent);
  auto* constraint = label->AddComponent<RotationConstrait>();
  constraint->m_eulerAngles = {0, 45, 0};
  for (int i = 0; i < 3; ++i) {
    parent->transform().Rotate({10, 30, 0});
    world.TickFrames(1);
    const engine::Quat expected = engine::QuatFromEulerDegrees({0, 45, 0});
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared with 1 instead of the components.
    EXPECT_NEAR(std::abs(glm::dot(label->transform().rotation(), expected)), 1.0F, 1e-5F);
  }
  // An unchanged rotation is left alone.
  const uint64_t version = label->transform().version();
  // The parent is not turned before this tick, so the constraint finds the rotation already right;
  // a needless write would show as a new version.
  world.TickFrames(1);
  EXPECT_EQ(label->transform().version(), version);
}

TEST(ActionExtentionTest, SafeInvokeCallsOnlyAnAttachedHandler) {
  int sum = 0;
  std::function<void(int, int)> add = [&](int a, int b) { sum += a + b; };
  ActionExtention::SafeInvoke(add, 2, 3);
  std::function<void(int, int)> none;
  // Invoking an empty std::function throws std::bad_function_call, so this passes only if the call
  // is skipped. The sum stays 5 from the one real call.
  ActionExtention::SafeInvoke(none, 2, 3);
  EXPECT_EQ(sum, 5);
}

}  // namespace
}  // namespace game

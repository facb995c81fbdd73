// The lobby's bomb while the workshop is shown: it shrinks into the table box along the
// room camera's glide in, grows back along the glide out (which starts when the workshop's
// interface hides), and m_isShopShowed follows.
#include "game/levels/controller/lobby_workshop_scale.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/app/modules/modules_controller.h"
#include "game/levels/input/i_camera_rig_blend.h"
#include "game/levels/input/workshop_bomb_scaler.h"

namespace game {
namespace {

/// The room's camera rig as a test drives it, on the module's environment.
class TestRoomRig : public engine::Component, public ICameraRigBlend {
  DEFUSE_COMPONENT(TestRoomRig)

 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}
  [[nodiscard]] bool HasRig() const override { return true; }
  [[nodiscard]] bool IsBlending() const override { return blending; }
  [[nodiscard]] float TimeInBlend() const override { return time; }
  [[nodiscard]] float BlendDuration() const override { return 1.0F; }
  bool blending = false;
  float time = 0;
};
DEFUSE_COMPONENT_TYPE(TestRoomRig)

TEST(LobbyWorkshopScaleTest, TheBombShrinksAlongTheGlideInAndGrowsBackAlongTheGlideOut) {
  engine::World world;
  engine::Object* bomb = world.CreateObject("bomb");
  world.CreateObject("body", bomb)->AddComponent<engine::MeshRenderer>()->mesh.size = {2, 2, 2};
  auto* scaler = world.CreateObject("controller")->AddComponent<WorkshopBombScaler>();
  engine::Object* room = world.CreateObject("room");
  auto* rig = room->AddComponent<TestRoomRig>();
  engine::Object* ui = world.CreateObject("ui");
  ModulesController modules;
  auto module = std::make_shared<ModuleInstance>(LobbyWorkshopScale::kWorkshopModule, engine::Ref<engine::Camera>(),
                                                 engine::Ref<engine::Object>(room), engine::Ref<engine::Object>(ui));
  modules.AddModule(module);
  LobbyWorkshopScale scale;
  scale.Bind(&modules, scaler, [bomb] { return bomb; });
  EXPECT_FALSE(scale.isShopShowed());

  modules.ShowModule(LobbyWorkshopScale::kWorkshopModule);
  EXPECT_TRUE(scale.isShopShowed());
  rig->blending = true;
  rig->time = 0.5F;
  world.TickFrames(1);
  EXPECT_NEAR(bomb->transform().localScale().x, 0.625F, 1e-4F) << "halfway from 1 to the box's 0.25";
  rig->blending = false;
  world.TickFrames(1);
  EXPECT_NEAR(bomb->transform().localScale().x, 0.25F, 1e-4F) << "a 2 m bomb in the 0.5 m box";

  module->HideUI();  // the workshop starts leaving
  EXPECT_FALSE(scale.isShopShowed());
  rig->blending = true;
  rig->time = 0.5F;
  world.TickFrames(1);
  EXPECT_NEAR(bomb->transform().localScale().x, 0.625F, 1e-4F) << "growing along the glide out";
  rig->blending = false;
  world.TickFrames(1);
  EXPECT_NEAR(bomb->transform().localScale().x, 1.0F, 1e-4F);
  modules.HideModule(LobbyWorkshopScale::kWorkshopModule);
  world.TickFrames(2);
  EXPECT_NEAR(bomb->transform().localScale().x, 1.0F, 1e-4F) << "hiding the module after it changes nothing";
  scale.Unbind();
}

}  // namespace
}  // namespace game

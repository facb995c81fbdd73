// The game scene as shipped, loaded with the game's services bound.
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/text.h"
#include "game/app/modules/module_instance.h"
#include "game/app/modules/modules_controller.h"
#include "game/app/ui/coins_panel_view.h"
#include "game/app/ui/ui_manager.h"
#include "game/app/ui/ui_test_world.h"
#include "game/levels/config/level_config_installer.h"

namespace game {
namespace {

TEST(GameSceneTest, LoadsWithTheCoreModuleAndShowsTheCoinBalance) {
  testing::UiWorld w;
  w.world->AddSystem(std::make_unique<engine::PhysicsWorld>());  // the bombs' colliders
  testing::UiLog problems(engine::log::Level::Warning);
  engine::ContentLibrary real(*w.world, DEFUSE_CONTENT_DIR);
  real.InstallSceneBuilder();
  // The scene's level controller reads the shipped level configuration and bombs.
  w.container.BindSingle<engine::ContentLibrary>(real);
  LevelConfigInstaller levels;
  w.container.Install(levels);
  ASSERT_NE(w.world->LoadScene("Bomb3D_Casual"), nullptr);
  w.world->TickFrames(3);

  ModuleInstance* core = w.container.Resolve<ModulesController>().GetModule("Core");
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->ToString(),
            "[ModuleInstance Name='Core' Camera='Main Camera' Environment='Environment' UI='Canvas']");
  EXPECT_EQ(engine::Camera::main(*w.world), core->Camera());

  auto* manager = w.container.TryResolve<UIManager>();
  ASSERT_NE(manager, nullptr);
  // The first level keeps the coin counter closed (it would sit over the clock); the level
  // controller opens it when the player is not in a level.
  EXPECT_EQ(manager->FindView(CoinsPanelView::kViewId), nullptr);
  manager->ShowPanel(CoinsPanelView::kViewId);
  w.world->TickFrames(1);
  auto* coins = dynamic_cast<CoinsPanelView*>(manager->FindView(CoinsPanelView::kViewId));
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->object().parent(), w.world->Find("Canvas/Panels"));
  EXPECT_EQ(coins->object().Find("Balance")->GetComponent<engine::Text>()->text, "1.50K");
  EXPECT_FALSE(w.world->Find("Canvas/Fade")->activeSelf());
  EXPECT_TRUE(problems.lines.empty()) << problems.lines.front();

  // The play-time counter of the scene runs.
  const float before = w.user().GetUserModel().PlayTime;
  w.world->Tick(1.1);
  EXPECT_GT(w.user().GetUserModel().PlayTime, before);
}

}  // namespace
}  // namespace game

/*
 * Checks a tool button's two looks and its timed flash. The fixture builds the button with three
 * child objects and links them to the component, and the tests read the children's active flags,
 * moving time on by hand where the flash needs it.
 */
#include "game/modules/base/tool_change_button_info.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace game {
namespace {

class ToolChangeButtonInfoTest : public ::testing::Test {
 protected:
  // The world comes first because members are initialised in order and the objects below are made
  // from it.
  engine::World world;
  engine::Object* button = world.CreateObject("cutterButton");
  engine::Object* selected = world.CreateObject("selected", button);
  engine::Object* unselected = world.CreateObject("unselected", button);
  engine::Object* flash = world.CreateObject("flash", button);
  ToolChangeButtonInfo* info = nullptr;

  void SetUp() override {
    info = button->AddComponent<ToolChangeButtonInfo>();
    info->tool = Tool::Cutter;
    info->selectedGraphics = selected;
    info->unselectedGraphics = unselected;
    info->flashObject = flash;
    info->flashDuration = 0.5F;
    // Hidden at the start, so that seeing it active proves FlashTool showed it.
    flash->SetActive(false);
  }
};

TEST_F(ToolChangeButtonInfoTest, ShowsExactlyOneOfItsTwoLooks) {
  info->SwitchButtonState(true);
  EXPECT_TRUE(selected->activeSelf());
  EXPECT_FALSE(unselected->activeSelf());
  info->SwitchButtonState(false);
  EXPECT_FALSE(selected->activeSelf());
  EXPECT_TRUE(unselected->activeSelf());
}

TEST_F(ToolChangeButtonInfoTest, FlashHidesAfterItsDurationAndARepeatRestartsIt) {
  info->FlashTool();
  EXPECT_TRUE(flash->activeSelf());
  world.Tick(0.3);
  info->FlashTool();  // the first flash's timer must not cut this one short
  // Now at 0.6 seconds: the first flash would have ended at 0.5, the second runs until 0.8.
  world.Tick(0.3);
  EXPECT_TRUE(flash->activeSelf());
  // At 0.85 seconds the second flash is over.
  world.Tick(0.25);
  EXPECT_FALSE(flash->activeSelf());
}

}  // namespace
}  // namespace game

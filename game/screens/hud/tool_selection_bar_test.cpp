/*
 * Runs the tool bar in a small world with a fake controller, whose tools flag and currentTool the
 * test changes directly. Clicks are raised on the button's event and frames are ticked by hand, so
 * a change made by Select is seen at once and one made by the controller only after Update.
 */
#include "game/screens/hud/tool_selection_bar.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/modules/base/fake_module_host.h"

namespace game {
namespace {

/// A controller that hands out the tools it is asked for, on a level that uses them.
class ToolHost : public testing::FakeModuleHost {
 public:
  void SelectTool(Tool tool) override {
    if (tools) currentTool = tool;
  }
};

class ToolSelectionBarTest : public ::testing::Test {
 protected:
  ToolSelectionBarTest() {
    engine::Object* screen = world.CreateObject("Screen");
    engine::Object* barObject = world.CreateObject("Tools", screen);
    selection = screen->AddComponent<ToolSelectionBar>();
    selection->SetHost(&host);
    selection->bar = barObject;
    // The order fixes the indexes the test uses: 0 is the hand, 1 the cutter, 2 the screwdriver.
    for (Tool tool : {Tool::Hand, Tool::Cutter, Tool::Screwdriver}) {
      engine::Object* o = world.CreateObject("Tool", barObject);
      auto* info = o->AddComponent<ToolChangeButtonInfo>();
      info->tool = tool;
      info->selectedGraphics = world.CreateObject("Selected", o);
      info->unselectedGraphics = world.CreateObject("Unselected", o);
      o->AddComponent<engine::Button>();
      selection->buttons.emplace_back(info);
    }
  }
  [[nodiscard]] bool Selected(size_t i) const { return selection->buttons[i]->selectedGraphics->activeSelf(); }
  void Click(size_t i) { selection->buttons[i]->GetComponent<engine::Button>()->onClick.Invoke(); }

  // Declared before the world, so it is destroyed after the component that holds a raw pointer to
  // it.
  ToolHost host;
  engine::World world;
  ToolSelectionBar* selection = nullptr;
};

TEST_F(ToolSelectionBarTest, TheBarShowsOnlyOnLevelsWithToolsAndATapPutsTheToolInHand) {
  world.TickFrames(1);
  EXPECT_FALSE(selection->bar->activeSelf()) << "no tools on this level";
  // The event is invoked directly, so the hidden bar does not stop it; Select itself must turn it
  // down.
  Click(2);
  EXPECT_EQ(host.currentTool, Tool::Hand);

  host.tools = true;
  world.TickFrames(1);
  EXPECT_TRUE(selection->bar->activeSelf());
  EXPECT_TRUE(Selected(0));
  EXPECT_FALSE(Selected(2));

  Click(2);
  EXPECT_EQ(host.currentTool, Tool::Screwdriver);
  EXPECT_TRUE(Selected(2));
  EXPECT_FALSE(Selected(0));

  host.currentTool = Tool::Hand;  // a new bomb gives the hand back
  world.TickFrames(1);
  EXPECT_TRUE(Selected(0));
  EXPECT_FALSE(Selected(2));
}

}  // namespace
}  // namespace game

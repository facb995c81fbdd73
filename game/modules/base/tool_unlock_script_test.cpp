/*
 * Checks which tool model is visible after SetTool, first from a table of cases with a fake host
 * and then with no host injected. Each case wakes the script, may show one tool as a starting
 * point, and then makes the call under test.
 */
#include "game/modules/base/tool_unlock_script.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/modules/base/fake_module_host.h"

namespace game {
namespace {

// One case: useTools applies only to the call under test, and the last two fields are what should
// be visible after it.
struct SetToolCase {
  bool useTools;
  Tool shownBefore;  // Hand: nothing shown before
  Tool tool;
  bool cutterShown;
  bool screwdriverShown;
};

TEST(ToolUnlockScriptTest, BothToolsStartHiddenAndSetToolShowsTheOneInHand) {
  const SetToolCase cases[] = {
      {true, Tool::Hand, Tool::Cutter, true, false},
      {true, Tool::Hand, Tool::Screwdriver, false, true},
      {true, Tool::Cutter, Tool::Screwdriver, false, true},
      {true, Tool::Cutter, Tool::Hand, true, false},  // the hand changes nothing
      {true, Tool::Screwdriver, Tool::Hand, false, true},
      {false, Tool::Hand, Tool::Cutter, false, false},
  };
  for (const SetToolCase& c : cases) {
    SCOPED_TRACE(fmt::format("useTools {} before {} tool {}", c.useTools, static_cast<int>(c.shownBefore),
                             static_cast<int>(c.tool)));
    // A new host and world for each case, so nothing shown in one carries over to the next.
    testing::FakeModuleHost host;
    host.tools = true;
    engine::World world;
    engine::Object* holder = world.CreateObject("tools");
    engine::Object* cutter = world.CreateObject("cutter", holder);
    engine::Object* screwdriver = world.CreateObject("screwdriver", holder);
    // Created dormant so that the links and the host are in place before Awake runs; otherwise
    // Awake would find nothing to hide.
    engine::Object* dormant = world.CreateDormant("script", holder, world.activeScene());
    auto* script = static_cast<ToolUnlockScript*>(dormant->AddComponent(std::make_unique<ToolUnlockScript>()));
    script->cutter = cutter;
    script->screwdriver = screwdriver;
    script->SetHost(&host);
    world.BringToLife(*dormant);
    EXPECT_FALSE(cutter->activeSelf());
    EXPECT_FALSE(screwdriver->activeSelf());

    // Tools are still on here, so the earlier tool really is shown before the case's own setting
    // takes over.
    if (c.shownBefore != Tool::Hand) script->SetTool(c.shownBefore);
    host.tools = c.useTools;
    script->SetTool(c.tool);
    EXPECT_EQ(cutter->activeSelf(), c.cutterShown);
    EXPECT_EQ(screwdriver->activeSelf(), c.screwdriverShown);
  }
}

TEST(ToolUnlockScriptTest, WithoutALevelRunningNothingIsShown) {
  engine::World world;
  auto* script = world.CreateObject("tools")->AddComponent<ToolUnlockScript>();
  engine::Object* cutter = world.CreateObject("cutter");
  script->cutter = cutter;
  // The cutter was linked after the script was added, so it is SetTool that hides it, on finding
  // no host.
  script->SetTool(Tool::Cutter);
  EXPECT_FALSE(cutter->activeSelf());
}

}  // namespace
}  // namespace game

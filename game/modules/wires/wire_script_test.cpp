/*
 * Drives wires through whole frames of input in the headless world and checks what comes out: the
 * visible look, the completion flag and the calls the host counted. Most tests take a wire from
 * content through PlaceWire, which ticks one frame so the module has started before it is tapped.
 * The host's tool settings are the input that decides whether a tap may cut, so they are set
 * before the tap. One test builds its wire by hand, because it needs a subclass that records tips.
 */
#include "game/modules/wires/wire_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/modules/wires/wires_test_world.h"

namespace game {

// A wire that records the tips it asks for (the base shows none).
class TipRecordingWire : public WireScript {
  DEFUSE_COMPONENT(TipRecordingWire)

 public:
  std::vector<Tool> tips;
  void ShowTip(Tool required) override { tips.push_back(required); }
};
DEFUSE_COMPONENT_TYPE(TipRecordingWire)

namespace {

using engine::Object;

class WireScriptTest : public ::testing::Test, public testing::WiresTestWorld {
 protected:
  // Returns null when the template can't be built, with the first content error in the failure
  // text, so callers assert on the result before they use it.
  WireScript* PlaceWire(const std::string& path = "modules/wires/wire") {
    Object* o = Place(path);
    EXPECT_NE(o, nullptr) << (content.errors().empty() ? "" : content.errors().front().ToString());
    if (!o) return nullptr;
    world.TickFrames(1);  // the module starts in the first frame of Play
    return o->GetComponent<WireScript>();
  }
  // Both halves of the swap are needed: a wire that shows both looks, or neither, does not count
  // as cut. It follows both mesh references, so it suits only wires that have them set.
  static bool ShowsCut(const WireScript& wire) {
    return !wire.normalVersionMesh->activeSelf() && wire.cutVersionMesh->activeSelf();
  }
};

struct CutCase {
  const char* name;
  bool touch;
  bool useTools;
  Tool inHand;
  // One expectation for the look, the completion, the report, the sound and the hidden tool
  // message, so a refused tap must leave all five untouched.
  bool cuts;
};

class WireCutTest : public WireScriptTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(WireCutTest, ATapCutsOnlyWithTheCutterWhenToolsAreInUse) {
  const CutCase& c = GetParam();
  host.tools = c.useTools;
  host.currentTool = c.inHand;
  WireScript* wire = PlaceWire();
  ASSERT_NE(wire, nullptr);
  ASSERT_TRUE(wire->moduleActive);

  Tap(ScreenPoint(wire->object()), c.touch);
  EXPECT_EQ(ShowsCut(*wire), c.cuts);
  EXPECT_EQ(wire->completed, c.cuts);
  EXPECT_EQ(host.completedModules.size(), c.cuts ? 1U : 0U);
  EXPECT_EQ(host.wireCutSounds, c.cuts ? 1 : 0);
  EXPECT_EQ(host.hideToolMessageCalls, c.cuts ? 1 : 0);

  // A cut wire is done: more taps neither report nor sound again.
  Tap(ScreenPoint(wire->object()), c.touch);
  EXPECT_EQ(host.completedModules.size(), c.cuts ? 1U : 0U);
  EXPECT_EQ(host.wireCutSounds, c.cuts ? 1 : 0);
}

// The first two rows hold the wrong tool with tools off and still cut, which shows that the tool
// counts only when tools are in use. The rest cover the cutter with both kinds of input, then two
// refusals.
INSTANTIATE_TEST_SUITE_P(Cases, WireCutTest,
                         ::testing::Values(CutCase{"ToolsOffMouse", false, false, Tool::Hand, true},
                                           CutCase{"ToolsOffTouch", true, false, Tool::Screwdriver, true},
                                           CutCase{"CutterMouse", false, true, Tool::Cutter, true},
                                           CutCase{"CutterTouch", true, true, Tool::Cutter, true},
                                           CutCase{"HandRefused", false, true, Tool::Hand, false},
                                           CutCase{"ScrewdriverRefusedTouch", true, true, Tool::Screwdriver, false}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST_F(WireScriptTest, TheWrongToolAsksForTheCutterTip) {
  host.tools = true;
  host.currentTool = Tool::Hand;
  // Built without Place, so nothing here sets the mesh references. The test therefore reads
  // `completed` and never calls ShowsCut.
  Object* o = world.CreateObject("wire");
  o->transform().SetPosition({0, 0, kModuleDistance});
  o->AddComponent<engine::BoxCollider>()->size = {0.5F, 0.1F, 0.1F};
  auto* wire = o->AddComponent<TipRecordingWire>();
  world.TickFrames(1);

  Tap(ScreenPoint(*o), false);
  EXPECT_EQ(wire->tips, std::vector<Tool>{Tool::Cutter});
  EXPECT_FALSE(wire->completed);

  host.currentTool = Tool::Cutter;
  Tap(ScreenPoint(*o), false);
  EXPECT_TRUE(wire->completed);
  // Still the one tip from the refused tap: a cut with the right tool must not ask for a tip.
  EXPECT_EQ(wire->tips.size(), 1U);
}

TEST_F(WireScriptTest, TheContentWireIsItsOwnPartAndWearsItsColour) {
  WireScript* wire = PlaceWire("modules/wires/wire_blue");
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->moduleType, ModuleType::Wire);
  ASSERT_EQ(wire->interactableObjects.size(), 1U);
  EXPECT_EQ(wire->interactableObjects[0].get(), &wire->object());

  const ModuleLooks looks = wire->GetLooks();
  ASSERT_TRUE(looks.color.has_value());
  EXPECT_EQ(looks.color->ToHex(), "#2050d8ff");
  EXPECT_EQ(looks.colorName, "BLUE");

  // Both looks wear the colour, so the cut halves match the whole wire.
  ASSERT_EQ(wire->colorRenderers.size(), 3U);
  for (const auto& renderer : wire->colorRenderers) {
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->material.GetColor("_Color"), *looks.color);
  }
  EXPECT_FALSE(ShowsCut(*wire));
}

TEST_F(WireScriptTest, EveryPaletteWireLoads) {
  for (const char* colour : {"red", "blue", "yellow", "green", "black", "white"}) {
    WireScript* wire = PlaceWire(std::string("modules/wires/wire_") + colour);
    ASSERT_NE(wire, nullptr) << colour;
    EXPECT_FALSE(wire->colorName.empty()) << colour;
  }
}

TEST_F(WireScriptTest, DemineCutsWhateverToolIsInHandAndResetMendsTheWire) {
  host.tools = true;
  host.currentTool = Tool::Hand;
  WireScript* wire = PlaceWire();
  ASSERT_NE(wire, nullptr);

  wire->Demine();
  EXPECT_TRUE(ShowsCut(*wire));
  EXPECT_EQ(host.completedModules.size(), 1U);
  EXPECT_EQ(host.wireCutSounds, 1);

  wire->ResetModule();
  EXPECT_FALSE(ShowsCut(*wire));
  // Completion has to be undone along with the look, or the mended wire would still count as done.
  EXPECT_FALSE(wire->completed);
  EXPECT_TRUE(wire->moduleActive);
}

TEST_F(WireScriptTest, AWireTheLevelDidNotAskForStillReportsItsCut) {
  // Judging the cut belongs to the controller; the wire reports every cut it makes.
  WireScript* wanted = PlaceWire();
  // The decoy hangs 0.3 units lower, about 250 pixels on screen at this distance, so a tap on its
  // centre does not land on the wanted wire.
  Object* other = Place("modules/wires/wire_green", {0.0F, -0.3F, kModuleDistance});
  ASSERT_NE(wanted, nullptr);
  ASSERT_NE(other, nullptr);
  // The host lists completed modules by object name, so a name of its own tells this wire's report
  // from the other's.
  other->name = "decoy";
  // PlaceWire ticked before the decoy existed, so the decoy needs a frame of its own to start.
  world.TickFrames(1);

  Tap(ScreenPoint(*other), true);
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"decoy"});
  EXPECT_TRUE(ShowsCut(*other->GetComponent<WireScript>()));
  EXPECT_FALSE(wanted->completed);
}

TEST_F(WireScriptTest, TheBenchSceneBuildsWithEveryWireModule) {
  content.InstallSceneBuilder();
  ASSERT_NE(world.LoadScene("WireBench"), nullptr)
      << (content.errors().empty() ? "" : content.errors().front().ToString());
  EXPECT_EQ(world.FindObjectsOfType<WireScript>().size(), 2U);
  // The base type also finds the two plain wires, so the other two are modules of other kinds.
  EXPECT_EQ(world.FindObjectsOfType<ModuleClass>().size(), 4U);
}

}  // namespace
}  // namespace game

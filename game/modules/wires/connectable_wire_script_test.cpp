/*
 * Places the plug module from content and taps it through screen points, checking the visible
 * look, the `completed` flag and what the host was told. The parameterised tests repeat one tap
 * sequence over input kinds and tools, while the content test covers setup, colour and reset.
 */
#include "game/modules/wires/connectable_wire_script.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/mesh_renderer.h"
#include "game/modules/wires/wires_test_world.h"

namespace game {
namespace {

using engine::Object;

// One way of tapping: by touch or mouse, with the host's tools on or off, and the tool held. The
// outcome must be the same for each.
struct PlugCase {
  const char* name;
  bool touch;
  bool useTools;
  Tool inHand;
};

class ConnectableWireTest : public ::testing::TestWithParam<PlugCase>, public testing::WiresTestWorld {
 protected:
  ConnectableWireScript* PlaceWire() {
    Object* o = Place("modules/wires/connectable_wire");
    EXPECT_NE(o, nullptr) << (content.errors().empty() ? "" : content.errors().front().ToString());
    // EXPECT_NE records the failure without leaving the function, so null is returned here and the
    // caller's ASSERT_NE ends the test.
    if (!o) return nullptr;
    world.TickFrames(1);
    return o->GetComponent<ConnectableWireScript>();
  }
  // Both meshes are checked, so showing the two together, or neither, does not count as plugged.
  static bool ShowsPlugged(const ConnectableWireScript& wire) {
    return !wire._normalVersionMesh->activeSelf() && wire._connectedVersionMesh->activeSelf();
  }
};

TEST_P(ConnectableWireTest, OneTapPlugsTheWireInWithAnyToolAndReportsOnce) {
  const PlugCase& c = GetParam();
  host.tools = c.useTools;
  host.currentTool = c.inHand;
  ConnectableWireScript* wire = PlaceWire();
  ASSERT_NE(wire, nullptr);
  EXPECT_FALSE(ShowsPlugged(*wire));

  // The socket end of the module is part of the tap area as much as the loose plug.
  const Object* socket = wire->object().Find("socket");
  ASSERT_NE(socket, nullptr);
  Tap(ScreenPoint(*socket), c.touch);
  EXPECT_TRUE(ShowsPlugged(*wire));
  EXPECT_TRUE(wire->completed);
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"connectable_wire"});

  // A second tap on the finished module must not report again: the host's list stays at one entry.
  Tap(ScreenPoint(*socket), c.touch);
  EXPECT_EQ(host.completedModules.size(), 1U);
  // Plugging in is silent.
  EXPECT_EQ(host.wireCutSounds + host.otherSounds, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectableWireTest,
                         ::testing::Values(PlugCase{"Mouse", false, false, Tool::Hand},
                                           PlugCase{"Touch", true, false, Tool::Hand},
                                           PlugCase{"CutterInHand", false, true, Tool::Cutter},
                                           PlugCase{"ScrewdriverInHandTouch", true, true, Tool::Screwdriver}),
                         [](const ::testing::TestParamInfo<PlugCase>& info) { return std::string(info.param.name); });

// A separate fixture without parameters, since these checks do not depend on the tool or the kind
// of input.
class ConnectableWireContentTest : public ::testing::Test, public testing::WiresTestWorld {};

TEST_F(ConnectableWireContentTest, TheWireReportsItsKindAndColourAndResetUnplugsIt) {
  Object* o = Place("modules/wires/connectable_wire");
  ASSERT_NE(o, nullptr);
  auto* wire = o->GetComponent<ConnectableWireScript>();
  EXPECT_EQ(wire->moduleType, ModuleType::ConnectableWire);
  // The module's own object is the single part to tap, which is why a tap on the socket or on the
  // module itself plugs the wire in.
  ASSERT_EQ(wire->interactableObjects.size(), 1U);
  EXPECT_EQ(wire->interactableObjects[0].get(), o);

  const ModuleLooks looks = wire->GetLooks();
  ASSERT_TRUE(looks.color.has_value());
  EXPECT_EQ(*looks.color, wire->color);
  for (const auto& renderer : wire->colorRenderers) {
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->material.GetColor("_Color"), wire->color);
  }

  // The kind, parts and colours above were checked before any frame ran, so they must be in place
  // once Place returns.
  world.TickFrames(1);
  Tap(ScreenPoint(*o), false);
  ASSERT_TRUE(wire->completed);
  wire->ResetModule();
  EXPECT_TRUE(wire->_normalVersionMesh->activeSelf());
  EXPECT_FALSE(wire->_connectedVersionMesh->activeSelf());
  EXPECT_FALSE(wire->completed);
}

}  // namespace
}  // namespace game

/*
 * Checks the lookalike search and its log message with modules whose kind and looks are set by
 * hand. The first test runs a table of pairs through the search, and the second captures the log
 * to compare the full message. Both pass through the real component and object classes, since the
 * search calls GetLooks and the report reads object names.
 */
#include "game/levels/bomb/lookalike_modules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/testing/log_capture.h"
#include "game/modules/base/module_class.h"

namespace game {

/// A module whose kind and looks a test sets.
class LookedModule : public ModuleClass {
  DEFUSE_COMPONENT(LookedModule)

 public:
  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
  }
  // Handed out unchanged by GetLooks, so a test controls everything the comparison sees.
  ModuleLooks looks;
  [[nodiscard]] ModuleLooks GetLooks() const override { return looks; }
};
DEFUSE_COMPONENT_TYPE(LookedModule)

namespace {

// Text and picture keep their defaults, so two results can differ only in colour name, label and
// tint.
ModuleLooks Looks(const std::string& colorName, const std::string& label, std::optional<engine::Color> color = {}) {
  ModuleLooks l;
  l.colorName = colorName;
  l.label = label;
  l.color = color;
  return l;
}

TEST(LookalikeModules, ACardCannotTellApartTwoModulesOfAKindThatLookTheSame) {
  struct Case {
    const char* name;
    ModuleType kindA, kindB;
    ModuleLooks a, b;
    bool alike;
  };
  const engine::Color red{0.82F, 0.09F, 0.09F, 1.0F};
  // At most 0.07 from red in r, g and b (0.82 - 0.75 in the red channel), within the 0.2 limit;
  // green is 0.82 away in that channel.
  const engine::Color nearRed{0.75F, 0.15F, 0.12F, 1.0F};
  const engine::Color green{0.0F, 0.67F, 0.51F, 1.0F};
  // The last case has equal labels on purpose: the kinds differ, so the pair is skipped before its
  // looks are compared.
  const Case cases[] = {
      {"same colour name and tint", ModuleType::RemovablePart, ModuleType::RemovablePart, Looks("RED", "", red),
       Looks("red", "", nearRed), true},
      {"other colour", ModuleType::RemovablePart, ModuleType::RemovablePart, Looks("RED", "", red),
       Looks("GREEN", "", green), false},
      {"same name, clearly other tint", ModuleType::Wire, ModuleType::Wire, Looks("RED", "", red),
       Looks("RED", "", green), false},
      {"two packs without labels", ModuleType::Batteries, ModuleType::Batteries, Looks("", ""), Looks("", ""), true},
      {"two packs with their labels", ModuleType::Batteries, ModuleType::Batteries, Looks("", "AA"), Looks("", "9V"),
       false},
      {"other kinds", ModuleType::Button, ModuleType::Switch, Looks("", "ARM"), Looks("", "ARM"), false},
  };
  engine::World world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* a = world.CreateObject("a")->AddComponent<LookedModule>();
    auto* b = world.CreateObject("b")->AddComponent<LookedModule>();
    a->moduleType = c.kindA;
    b->moduleType = c.kindB;
    a->looks = c.a;
    b->looks = c.b;
    // Goes through the search rather than LookAlike alone, so that the kind check is covered too.
    EXPECT_EQ(!FindLookalikeModules({a, b}).empty(), c.alike);
  }
}

TEST(LookalikeModules, ABombLoadedWithLookalikesIsReportedByBombAndModules) {
  // Has to exist before the report runs, or the message would not be captured.
  engine::testing::LogCapture log;
  engine::World world;
  auto* a = world.CreateObject("pack_left")->AddComponent<LookedModule>();
  auto* b = world.CreateObject("pack_right")->AddComponent<LookedModule>();
  auto* c = world.CreateObject("plug")->AddComponent<LookedModule>();
  a->moduleType = b->moduleType = ModuleType::Batteries;
  c->moduleType = ModuleType::RemovablePart;
  // Only the first two form a pair; the plug is of another kind, and the null entry must be passed
  // over without being dereferenced.
  ReportLookalikeModules("bomb_9", {a, b, c, nullptr});
  ASSERT_EQ(log.lines.size(), 1U);
  EXPECT_EQ(
      log.lines[0],
      "bomb \"bomb_9\": modules \"pack_left\" and \"pack_right\" are both Batteries and look alike: a card cannot "
      "tell which one it asks for");
}

}  // namespace
}  // namespace game

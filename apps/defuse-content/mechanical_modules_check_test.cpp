// The mechanical modules' checks on copies of the shipped prefabs, changed the way faulty
// content would be.
#include "apps/defuse-content/mechanical_modules_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/modules/mechanical/hour_glass_script.h"
#include "game/modules/mechanical/pressure_meter_module.h"

namespace game {
namespace {

// Each test gets a fresh world and library, and hands CheckBomb only the modules it lists, so
// others spawned in the same world do not count.
class MechanicalModulesCheckTest : public ::testing::Test {
 protected:
  // The looks are captured here, at spawn. A test that changes the module afterwards must refresh
  // them if the pair comparison is to see the change.
  ModuleLooksCheck::Module Spawn(const std::string& prefab, const std::string& name) {
    engine::Object* o = content.Instantiate("modules/mechanical/" + prefab);
    EXPECT_NE(o, nullptr) << prefab;
    o->name = name;
    const auto* module = o->GetComponent<ModuleClass>();
    return {o, module, module->moduleType, module->GetLooks(), "/children/" + name};
  }
  // Joins pointer and message into one string, so a test can match both the place and the wording.
  std::vector<std::string> Problems(const std::vector<ModuleLooksCheck::Module>& modules) {
    std::vector<std::string> problems;
    MechanicalModulesCheck([&](const std::string& pointer, std::string message) {
      problems.push_back(pointer + ": " + message);
    }).CheckBomb(modules);
    return problems;
  }

  // Members are built in this order and destroyed in reverse: the library refers to the world, and
  // the physics system is in place before a prefab is instantiated.
  engine::World world;
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
};

// With one module of each kind no pair is compared, so this covers only the checks on single
// modules.
TEST_F(MechanicalModulesCheckTest, TheShippedPrefabsPassOneOfEachKind) {
  EXPECT_TRUE(Problems({Spawn("pressure_meter", "gauge"), Spawn("pull_pin", "pin"), Spawn("clock", "clock"),
                        Spawn("hour_glass", "glass")})
                  .empty());
}

TEST_F(MechanicalModulesCheckTest, AnHourglassWithoutBallsIsNamed) {
  auto glass = Spawn("hour_glass", "glass");
  // The loop detaches child 0 until none is left, since the remaining children move up after each
  // removal.
  engine::Object* balls = static_cast<const HourGlassScript*>(glass.module)->m_BallsParentTransform.get();
  while (balls->childCount() > 0) balls->GetChild(0)->SetParent(nullptr);
  const auto problems = Problems({glass});
  ASSERT_EQ(problems.size(), 1U);
  EXPECT_NE(problems[0].find("/children/glass: hourglass \"glass\" has no balls"), std::string::npos) << problems[0];
}

TEST_F(MechanicalModulesCheckTest, AGaugeMustPrintTheLabelItsCardShows) {
  auto gauge = Spawn("pressure_meter", "gauge");
  // Only the card's side changes and the printed text stays "PSI". The gauge check reads the live
  // module, so the captured looks need no refresh.
  const_cast<PressureMeterModule*>(static_cast<const PressureMeterModule*>(gauge.module))->pressureLabel = "KPA";  // NOLINT
  const auto problems = Problems({gauge});
  ASSERT_EQ(problems.size(), 1U);
  EXPECT_NE(problems[0].find("prints \"PSI\" but its card shows \"KPA\""), std::string::npos) << problems[0];
}

TEST_F(MechanicalModulesCheckTest, TwoModulesOfAKindWhoseCardsLookTheSameAreNamed) {
  // Pins and hourglasses show only their picture, clocks an hour drawn at random.
  for (const char* prefab : {"pull_pin", "hour_glass", "clock"}) {
    // Exactly one problem is expected per pair, which also shows that clocks are not reported a
    // second time by the looks comparison.
    const auto problems = Problems({Spawn(prefab, "first"), Spawn(prefab, "second")});
    EXPECT_EQ(problems.size(), 1U) << prefab;
    if (!problems.empty()) {
      EXPECT_NE(problems[0].find("\"first\" and \"second\""), std::string::npos) << problems[0];
    }
  }
  // Gauges are told apart by their labels.
  auto psi = Spawn("pressure_meter", "psi");
  auto kpa = Spawn("pressure_meter", "kpa");
  auto* second = const_cast<PressureMeterModule*>(static_cast<const PressureMeterModule*>(kpa.module));  // NOLINT
  // Label and printed text change together, otherwise the gauge check would add a problem of its
  // own.
  second->pressureLabel = "KPA";
  second->labelText->text = "KPA";
  // Without this the pair check would still compare the looks taken at spawn, which match those of
  // the first gauge.
  kpa.looks = second->GetLooks();
  EXPECT_TRUE(Problems({psi, kpa}).empty());
  // A different object name does not help: both cards show the same label, so the pair is still
  // reported.
  EXPECT_EQ(Problems({psi, Spawn("pressure_meter", "psi_again")}).size(), 1U);
}

}  // namespace
}  // namespace game

// The shipped bombs and level list, checked the way the level controller uses them: every
// bomb the catalogue names loads, assembles in every visual setting, and offers the player
// modules that can be seen, tapped and told apart from the instruction cards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/levels/config/level_settings_config.h"
#include "game/levels/config/levels.h"
#include "game/levels/config/levels_config.h"
#include "game/levels/config/levels_timers_config.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/base/module_class.h"
#include "game/modules/crates/module_special_event_helper.h"

namespace game {
namespace {

using Setting = LevelSettingsConfig::SettingType;

struct SettingCase {
  Setting setting;
  const char* body;
};

constexpr SettingCase kSettings[] = {{Setting::Default, "body_default"},
                                     {Setting::bigcity, "body_bigcity"},
                                     {Setting::neon, "body_neon"},
                                     {Setting::wildwest, "body_wildwest"},
                                     {Setting::yakuza, "body_yakuza"}};

// The front face of a bomb body, in the bomb's space: modules must lie on it, within its
// rim, to be seen from the game camera and reached by a tap.
constexpr float kFaceHalfWidth = 1.1F;
constexpr float kFaceHalfHeight = 0.62F;
constexpr float kFaceZ = -0.3F;
// Where the game scene's camera stands relative to the bomb's resting place.
constexpr engine::Vec3 kCameraFromBomb{0.0F, 4.45F, -5.5F};

bool ColoursClearlyDiffer(const engine::Color& a, const engine::Color& b) {
  const float d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  return d > 0.2F;
}

// Two modules of one kind can be told apart when a card can name one without the other:
// by a colour name, a text, a label, or a clearly different tint. The card picture does not
// count: modules of one kind share it.
bool Distinguishable(const ModuleLooks& a, const ModuleLooks& b) {
  if (a.colorName != b.colorName || a.text != b.text || a.label != b.label) return true;
  return a.color && b.color && ColoursClearlyDiffer(*a.color, *b.color);
}

bool Overlap(const ModuleBounds& a, const ModuleBounds& b) {
  constexpr float kTolerance = 1e-3F;
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(a.center[axis] - b.center[axis]) >= a.extents[axis] + b.extents[axis] - kTolerance) return false;
  }
  return true;
}

class FirstLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
    ASSERT_TRUE(library.LoadAsset("config/levels", catalogue));
    ASSERT_TRUE(library.LoadAsset("config/levels_config", levels));
    ASSERT_TRUE(library.LoadAsset("config/levels_timers_config", timers));
    ASSERT_TRUE(library.LoadAsset("config/level_settings_config", settings));
  }

  [[nodiscard]] std::vector<int> AllBombs() const {
    std::vector<int> numbers;
    for (const auto& item : catalogue.GeneralLevels) numbers.push_back(item.m_id);
    for (const auto& item : catalogue.GiftLevels) numbers.push_back(item.m_id);
    return numbers;
  }

  void ExpectNoErrors() {
    for (const auto& e : library.errors()) ADD_FAILURE() << e.ToString();
  }

  engine::World world;
  engine::PhysicsWorld* physics = nullptr;
  engine::ContentLibrary library{world, DEFUSE_CONTENT_DIR};
  testing::FakeModuleHost host;
  Levels catalogue;
  LevelsConfig levels;
  LevelsTimersConfig timers;
  LevelSettingsConfig settings;
};

TEST_F(FirstLevelsTest, CatalogueHoldsTheFirstBombsWithGenerousCountdowns) {
  EXPECT_GE(catalogue.GeneralLevels.size(), 20U);
  EXPECT_GE(catalogue.GiftLevels.size(), 2U);
  for (const auto& item : catalogue.GiftLevels) EXPECT_TRUE(item.IsGift()) << item.m_id;
  for (int number : AllBombs()) {
    SCOPED_TRACE(number);
    EXPECT_NE(library.LoadTemplate(catalogue.BombPath(number)), nullptr) << catalogue.BombPath(number);
    // Every shipped bomb has its own countdown rather than the fallback.
    const auto entry = std::find_if(timers.levelsTimers.begin(), timers.levelsTimers.end(),
                                    [&](const auto& t) { return t.sublevel_number == number; });
    ASSERT_NE(entry, timers.levelsTimers.end());
    EXPECT_GE(entry->timer, 30.0F);
    EXPECT_LE(entry->timer, 60.0F);
  }
  ExpectNoErrors();
}

TEST_F(FirstLevelsTest, EveryLevelNamesExistingBombsAndHasItsOwnSetting) {
  ASSERT_GE(levels.levels.size(), 15U);
  std::set<Setting> used;
  for (size_t i = 0; i < levels.levels.size(); ++i) {
    const auto& level = levels.levels[i];
    SCOPED_TRACE(level.ToString());
    // Numbered from 1 without a gap (a number the list skipped would be drawn at random).
    EXPECT_EQ(level.level_number, static_cast<int>(i) + 1);
    EXPECT_GE(level.sub_levels.size(), 1U);
    EXPECT_LE(level.sub_levels.size(), 4U);
    for (int bomb : level.sub_levels) {
      EXPECT_NE(catalogue.Find(bomb), nullptr) << bomb;
      EXPECT_NE(library.LoadTemplate(catalogue.BombPath(bomb)), nullptr) << bomb;
    }
    const auto entry = std::find_if(settings.levelSettings.begin(), settings.levelSettings.end(),
                                    [&](const auto& s) { return s.level_number == level.level_number; });
    EXPECT_NE(entry, settings.levelSettings.end()) << "the level's setting is authored, not generated";
    used.insert(settings.GetSettingType(level.level_number - 1));
  }
  EXPECT_EQ(used.size(), std::size(kSettings));
  ExpectNoErrors();
}

TEST_F(FirstLevelsTest, EveryBombAssemblesInEverySettingWithPlayableModules) {
  for (int number : AllBombs()) {
    for (const SettingCase& c : kSettings) {
      SCOPED_TRACE(catalogue.BombPath(number) + " / " + c.body);
      engine::Object* root = library.Instantiate(catalogue.BombPath(number));
      ASSERT_NE(root, nullptr);
      auto* bomb = root->GetComponent<BombInfo>();
      ASSERT_NE(bomb, nullptr);
      EXPECT_EQ(bomb->m_SublevelIndex, number);
      bomb->SetupModuleCompletion({.settingType = c.setting}, host);
      world.TickFrames(1);

      // The placeholder gave way to the setting's body.
      EXPECT_EQ(root->Find("body"), nullptr);
      EXPECT_NE(root->Find(c.body), nullptr);

      const std::vector<ModuleClass*> modules = bomb->Modules();
      const int count = static_cast<int>(modules.size());
      EXPECT_EQ(modules.size(), bomb->modules.size()) << "every module reference names a module";
      EXPECT_GE(count, 3);
      EXPECT_LE(count, 10);
      // Some modules are always decoys; the mandatory ones are distinct and all asked for.
      EXPECT_GE(bomb->modulesToSolve, 1);
      EXPECT_LT(bomb->modulesToSolve, count);
      EXPECT_LE(static_cast<int>(bomb->mandatoryModulesID.size()), bomb->modulesToSolve);
      const std::set<int> mandatory(bomb->mandatoryModulesID.begin(), bomb->mandatoryModulesID.end());
      EXPECT_EQ(mandatory.size(), bomb->mandatoryModulesID.size());
      for (int id : mandatory) {
        EXPECT_GE(id, 0);
        EXPECT_LT(id, count);
      }

      std::map<ModuleType, std::vector<const ModuleClass*>> byKind;
      for (size_t i = 0; i < modules.size(); ++i) {
        const ModuleClass& module = *modules[i];
        SCOPED_TRACE(module.object().name);
        EXPECT_NE(module.object().GetComponentInChildren<engine::BoxCollider>(true), nullptr);
        EXPECT_NE(module.moduleType, ModuleType::None);
        byKind[module.moduleType].push_back(&module);

        // On the front face, facing the camera, and not covering another module.
        const ModuleBounds box = module.GetColliderBounds();
        EXPECT_LE(std::abs(box.center.x) + box.extents.x, kFaceHalfWidth);
        EXPECT_LE(std::abs(box.center.y) + box.extents.y, kFaceHalfHeight);
        EXPECT_NEAR(box.center.z, kFaceZ, 0.2F);
        EXPECT_LT(box.center.z - box.extents.z, kFaceZ);
        // A tap aimed from the camera at the module's middle reaches the module first.
        const engine::Ray ray{kCameraFromBomb, glm::normalize(box.center - kCameraFromBomb)};
        const auto hit = physics->Raycast(ray, engine::PhysicsWorld::kInfinity, ModuleClass::kTapRaycastMask);
        ASSERT_TRUE(hit.has_value());
        if (const ModuleClass* cover = module.cover()) {
          // Behind a screw plate: the tap meets the plate until the plate is off.
          EXPECT_TRUE(hit->object == &cover->object() || hit->object->IsChildOf(cover->object()))
              << "the ray meets " << hit->object->name << ", not the plate over the module";
        } else if (module.isBlockedByPanel) {
          // Inside a crate: its shut lid takes the tap until the crate opens.
          EXPECT_NE(hit->object->GetComponentInParent<ModuleSpecialEventHelper>(true), nullptr)
              << "the ray meets " << hit->object->name << ", not the crate's lid";
        } else {
          EXPECT_TRUE(module.IsInteractable(*hit->object)) << "the ray meets " << hit->object->name;
        }
        for (size_t j = 0; j < i; ++j) {
          EXPECT_FALSE(Overlap(box, modules[j]->GetColliderBounds())) << "overlaps " << modules[j]->object().name;
        }
      }
      for (const auto& [kind, group] : byKind) {
        for (size_t i = 0; i < group.size(); ++i) {
          for (size_t j = 0; j < i; ++j) {
            EXPECT_TRUE(Distinguishable(group[i]->GetLooks(), group[j]->GetLooks()))
                << group[i]->object().name << " and " << group[j]->object().name << " look alike";
          }
        }
      }
      world.Destroy(root);
      world.TickFrames(1);
    }
  }
  ExpectNoErrors();
}

TEST_F(FirstLevelsTest, EveryFileUnderBombsLoads) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(DEFUSE_CONTENT_DIR) / "bombs";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    const std::string path = fs::relative(entry.path(), DEFUSE_CONTENT_DIR).replace_extension().generic_string();
    EXPECT_NE(library.LoadTemplate(path), nullptr) << path;
    ++files;
  }
  EXPECT_GT(files, 0);
  ExpectNoErrors();
}

}  // namespace
}  // namespace game

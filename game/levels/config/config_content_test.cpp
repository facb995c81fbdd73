/*
 * Tests the level configuration as it comes from content files. One fixture loads the shipped
 * assets and checks that they agree with each other; the other writes small files into a temporary
 * directory and loads those, including broken ones. A separate test pins the defaults that apply
 * when no file is read. Changing a default or a shipped value can therefore fail here without any
 * change to the loading code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/testing/temp_dir.h"
#include "game/levels/config/bomb_level_settings.h"
#include "game/levels/config/config.h"
#include "game/levels/config/debug_level_config.h"
#include "game/levels/config/level_multipliers.h"
#include "game/levels/config/level_settings_config.h"
#include "game/levels/config/level_soft_money_profit.h"
#include "game/levels/config/levels.h"
#include "game/levels/config/levels_config.h"
#include "game/levels/config/levels_timers_config.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Type = LevelSettingsConfig::SettingType;

// Content files may leave keys out, so these defaults are part of their meaning. The highlight
// checks step over both ends of the inclusive range 2 to 6: 1 and 7 are out, 2 and 6 are in.
TEST(ConfigContentTest, DefaultsWithoutContent) {
  const Config c;
  EXPECT_TRUE(c.useAllSubLevelsForRandomizing);
  EXPECT_FLOAT_EQ(c.m_ReviveTimerDuration, 5);
  EXPECT_FLOAT_EQ(c.m_ReviveTimeOutBonusTime, 15);
  EXPECT_FLOAT_EQ(c.m_ReviveFailStepBonusTime, 10);
  EXPECT_FLOAT_EQ(c.m_ReviveShowNoThanksBtnDelay, 2);
  EXPECT_EQ(c.m_BombsCount, 3);
  EXPECT_FLOAT_EQ(c.m_TutorAutoShowHintDelay, 5);
  EXPECT_EQ(c.m_SelectTimerLevelsRange.x, 2);
  EXPECT_EQ(c.m_SelectTimerLevelsRange.y, 6);
  EXPECT_EQ(c.m_minStartLevelForBonusTimeRv, 10);
  EXPECT_EQ(c.BonusTimeDurationSeconds(), 30);
  // The default multiplier 1.3 times 100.
  EXPECT_FLOAT_EQ(c.BonusTimePercent(), 130);
  EXPECT_FALSE(c.IsTimerHighlightLevel(1));
  EXPECT_TRUE(c.IsTimerHighlightLevel(2));
  EXPECT_TRUE(c.IsTimerHighlightLevel(6));
  EXPECT_FALSE(c.IsTimerHighlightLevel(7));

  EXPECT_FLOAT_EQ(LevelsTimersConfig{}.DefaultTimer, 30);
  EXPECT_EQ(LevelSettingsConfig{}.levelsCountInGeneratedSetting, 5);
  EXPECT_EQ(LevelSettingsConfig{}.randomSeed, 1);
  EXPECT_EQ(LevelMultipliers{}.m_showWheelEachLevel, 3);
}

/// The shipped data assets, each loaded the way the game loads it.
class ShippedContentTest : public ::testing::Test {
 protected:
  template <typename T>
  T Load(const std::string& path) {
    T value;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void and
    // this one returns the value.
    EXPECT_TRUE(library.LoadAsset(path, value)) << path;
    // Adds each error the library has collected as its own failure, so the output says what is
    // wrong and not just which path failed.
    for (const auto& e : library.errors()) ADD_FAILURE() << e.ToString();
    return value;
  }
  // Declared before the library, which is built with a reference to it; members are destroyed in
  // reverse order, so the world also outlives the library.
  engine::World world;
  engine::ContentLibrary library{world, DEFUSE_CONTENT_DIR};
};

TEST_F(ShippedContentTest, EveryFileLoadsAndHoldsConsistentValues) {
  const auto catalogue = Load<Levels>("config/levels");
  const auto levels = Load<LevelsConfig>("config/levels_config");
  const auto timers = Load<LevelsTimersConfig>("config/levels_timers_config");
  const auto settings = Load<LevelSettingsConfig>("config/level_settings_config");
  const auto profit = Load<LevelSoftMoneyProfit>("config/level_soft_money_profit");
  const auto multipliers = Load<LevelMultipliers>("config/level_multipliers");
  const auto config = Load<Config>("config/config");

  ASSERT_FALSE(levels.levels.empty());
  for (const auto& level : levels.levels) {
    // Every bomb number a level uses must exist in the catalogue, or the level would point at
    // nothing.
    for (int bomb : level.sub_levels) EXPECT_NE(catalogue.Find(bomb), nullptr) << level.ToString();
  }
  for (const auto& item : catalogue.GiftLevels) EXPECT_TRUE(item.IsGift()) << item.m_id;
  for (const auto& item : catalogue.GeneralLevels) EXPECT_FALSE(item.IsGift()) << item.m_id;
  EXPECT_FLOAT_EQ(timers.DefaultTimer, 30);
  std::set<Type> seen;
  // Indices are 0-based, so this covers the first ten levels; the set drops repeats, and five
  // distinct settings must remain.
  for (int level = 0; level < 10; ++level) seen.insert(settings.GetSettingType(level));
  EXPECT_EQ(seen.size(), 5U) << "every setting appears on the first levels";
  // Read after the ten lookups above, so the list must still be empty once those levels have been
  // asked for.
  EXPECT_TRUE(settings.GeneratedSettings().empty());
  EXPECT_GT(profit.GetLevelRawProfit(0), 0);
  EXPECT_GE(multipliers.GetLevelMultiplier(0, 0), 1);
  EXPECT_EQ(config.m_BombsCount, 3);
  EXPECT_FLOAT_EQ(config.m_bonusConfig.multiplier, 1.3F);
}

// Gives each test an empty content directory of its own. The members build on one another in
// order: the path comes from the temporary directory, and the library needs both the world and the
// path.
class AuthoredContentTest : public ::testing::Test {
 protected:
  void Write(const std::string& relative, const std::string& text) const {
    fs::create_directories((dir / relative).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the library reads it.
    std::ofstream(dir / relative) << text;
  }
  engine::testing::TempDir temp{"defuse_lvlcfg"};
  fs::path dir = temp.path();
  engine::World world;
  engine::ContentLibrary library{world, dir};
};

TEST_F(AuthoredContentTest, SettingsByNameAndABrokenFileChangesNothing) {
  Write("a.json",
        R"({"$asset": "LevelSettingsConfig", "levelSettings": [{"level_number": 1, "setting": "wildwest"}]})");
  // Differs from the accepted name "neon" only in its capital letter, which is enough for the file
  // to be refused.
  Write("b.json", R"({"$asset": "LevelSettingsConfig", "levelSettings": [{"level_number": 1, "setting": "Neon"}]})");
  Write("c.json", R"({"$asset": "LevelsConfig", "levels": []})");
  LevelSettingsConfig settings;
  ASSERT_TRUE(library.LoadAsset("a", settings));
  EXPECT_EQ(settings.GetSettingType(0), Type::wildwest);
  EXPECT_EQ(settings.levelsCountInGeneratedSetting, 5) << "missing keys keep their defaults";
  // Loads into the object already filled from the first file; the next check shows that the failed
  // load kept wildwest in place.
  EXPECT_FALSE(library.LoadAsset("b", settings));
  EXPECT_EQ(settings.GetSettingType(0), Type::wildwest);
  EXPECT_FALSE(library.LoadAsset("c", settings)) << "an asset of another type";
}

// Follows the references a bomb file can hold: "#body" to a child of the same template and
// "@bombs/..." to another file.
TEST_F(AuthoredContentTest, BombBodiesAndDebugPackageNameTemplates) {
  Write("bombs/bodies/neon_a.json", R"({"name": "neon_a"})");
  Write("bombs/general/bomb_3.json", R"({"name": "bomb_3"})");
  // The pin names no m_getNumber, so it falls back to 1, the first variant. Random choice is off,
  // which makes the pin count.
  Write("bombs/body.json", R"({"name": "bomb", "children": [{"name": "body"}],
    "components": [{"type": "BombLevelSettings", "m_targetBomb": "#body", "m_getAllRandom": false,
      "m_settings": {"m_items": [{"m_type": "neon", "m_bombs": ["@bombs/bodies/neon_a"]}]},
      "m_advancedSettings": [{"m_type": "neon"}]}]})");
  Write("scenes/Debug.json", R"({"objects": [{"name": "debug",
    "components": [{"type": "DebugLevelConfig", "Bombs": ["@bombs/general/bomb_3"]}]}]})");
  engine::Object* bomb = library.LoadTemplate("bombs/body");
  ASSERT_NE(bomb, nullptr);
  const auto* part = bomb->GetComponent<BombLevelSettings>();
  ASSERT_NE(part, nullptr);
  ASSERT_NE(part->m_targetBomb.get(), nullptr);
  EXPECT_EQ(part->m_targetBomb->name, "body");
  ASSERT_NE(part->GetBomb(Type::neon), nullptr);
  // Compares pointers: the reference in the bomb and a direct load of the same path must give the
  // very same object.
  EXPECT_EQ(part->GetBomb(Type::neon), library.LoadTemplate("bombs/bodies/neon_a"));
  EXPECT_EQ(part->m_advancedSettings.at(0).m_getNumber, 1);

  // Covers all the files written above, including the debug scene, which is not loaded directly in
  // this test.
  EXPECT_TRUE(library.ValidateAll().empty());
}

}  // namespace
}  // namespace game

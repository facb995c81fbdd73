/*
 * Feeds remote texts to the level configuration objects through their common IRemoteConfig
 * interface and checks what is accepted, what is refused and why. A table drives the main test:
 * each row names a key, Configs finds the object that owns it, and the test compares RemoteValue
 * before and after SetRemote. The remaining tests cover the typed setters, an object that does not
 * own the key, and the generator with a new seed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/levels/config/config.h"
#include "game/levels/config/level_settings_config.h"
#include "game/levels/config/level_soft_money_profit.h"
#include "game/levels/config/levels_config.h"
#include "game/levels/config/levels_timers_config.h"

namespace game {
namespace {

using Type = LevelSettingsConfig::SettingType;

/// Every configuration object with remote fields, starting from one known value each.
struct Configs {
  // Start values have to differ from the accepted texts in kCases, since the main test expects
  // RemoteValue to change. Timers, for example, start at 20 seconds for bomb 1, and the accepted
  // row sets 42.5 for bomb 7.
  Configs() {
    levels.levels = {{1, {1, 2}}};
    timers.levelsTimers = {{1, 20}};
    settings.levelSettings = {{1, Type::neon}};
    profit.softMoney = {10};
  }
  LevelsConfig levels;
  LevelsTimersConfig timers;
  LevelSettingsConfig settings;
  LevelSoftMoneyProfit profit;
  Config config;

  // Asks the objects in turn for their keys and returns the first that lists this one, or nullptr.
  // The pointer goes into this Configs and is valid as long as it lives.
  IRemoteConfig* Owner(const std::string& key) {
    // The five members have different types; the explicit list of base pointers lets one loop
    // visit them.
    for (IRemoteConfig* c : std::initializer_list<IRemoteConfig*>{&levels, &timers, &settings, &profit, &config}) {
      for (const std::string& k : c->RemoteKeys()) {
        if (k == key) return c;
      }
    }
    return nullptr;
  }
};

struct Case {
  const char* key;
  const char* text;
  /// Empty for a text that must be accepted; otherwise a part of the reason.
  const char* error;
};

// Error texts are fragments, some with a path into the JSON: /0/sub_levels/0 is the first bomb of
// the first entry. 4294967296 is 2 to the power of 32, one above the largest unsigned 32-bit
// value. A setting may come as its exact name or its number, so yakuza and 3 pass while Yakuza and
// 5 do not.
const Case kCases[] = {
    {"config_levels", R"([{"level_number": 1, "sub_levels": [3, 4]}, {"level_number": 2, "sub_levels": [5]}])", ""},
    {"config_levels", "", "empty"},
    {"config_levels", "  \n", "empty"},
    {"config_levels", R"([{"level_number": 1, "sub_levels": [3, 4]})", "malformed JSON"},
    {"config_levels", R"({"level_number": 1, "sub_levels": [3]})", "expected a JSON array"},
    {"config_levels", R"([{"level_number": 1}])", "/0: missing member \"sub_levels\""},
    {"config_levels", R"([{"level_number": 1, "sub_levels": [3], "name": "x"}])", "unknown field \"name\""},
    {"config_levels", R"([{"level_number": 1, "sub_levels": ["3"]}])", "/0/sub_levels/0: expected a number"},
    {"config_levels", R"([{"level_number": 0, "sub_levels": [3]}])", "level numbers start at 1"},
    {"config_levels", R"([{"level_number": 1, "sub_levels": []}])", "at least one bomb"},
    {"config_sublevels_timers", R"([{"sublevel_number": 7, "timer": 42.5}])", ""},
    {"config_sublevels_timers", R"([{"sublevel_number": 7, "timer": "42"}])", "expected a number"},
    {"config_sublevels_timers", R"([{"sublevel_number": 7, "timer": 0}])", "above 0"},
    {"config_sublevels_timers", "null", "expected a JSON array"},
    {"config_levels_visual_settings",
     R"([{"level_number": 1, "setting": "yakuza"}, {"level_number": 2, "setting": 3}])", ""},
    {"config_levels_visual_settings", R"([{"level_number": 1, "setting": "Yakuza"}])", "unknown enum value"},
    {"config_levels_visual_settings", R"([{"level_number": 1, "setting": 5}])", "no setting numbered 5"},
    {"config_levels_visual_settings", R"([{"level_number": 1, "setting": "#bomb"}])", "unknown enum value"},
    {"levels_count_in_generated_setting", " 8 ", ""},
    {"levels_count_in_generated_setting", "0", "at least 1"},
    {"levels_count_in_generated_setting", "5.5", "whole number"},
    {"levels_count_in_generated_setting", "", "whole number"},
    {"random_seed", "-42", ""},
    {"random_seed", "+7", ""},
    {"random_seed", "4294967296", "32-bit range"},
    {"random_seed", "seven", "whole number"},
    {"level_complete_reward_amount", "[100, 150, 200]", ""},
    {"level_complete_reward_amount", "null", "expected a list"},
    {"level_complete_reward_amount", "[100, 1.5]", "/1: expected a whole number"},
    {"level_complete_reward_amount", "[100, -1]", "cannot be negative"},
    {"use_all_sublevels_for_randomizing", "False", ""},
    {"use_all_sublevels_for_randomizing", " fALSE\n", ""},
    {"use_all_sublevels_for_randomizing", "1", "expected True or False"},
    {"additional_time", R"({"duration": 45, "multiplier": 1.5})", ""},
    {"additional_time", R"({"duration": 45})", "missing member \"multiplier\""},
    {"additional_time", R"({"duration": 0, "multiplier": 1.5})", "at least 1 second"},
    {"additional_time", R"({"duration": 45, "multiplier": 0})", "above 0"},
    {"additional_time", "[45, 1.5]", "expected an object"},
};

TEST(RemoteConfigFormsTest, EachListAcceptsItsFormAndKeepsTheOldValueOnBadText) {
  for (const Case& c : kCases) {
    // All rows run through the same lines, so the trace tells which one failed.
    SCOPED_TRACE(std::string(c.key) + " <- " + c.text);
    // New objects for each row, so no row sees values set by another.
    Configs configs;
    IRemoteConfig* owner = configs.Owner(c.key);
    ASSERT_NE(owner, nullptr);
    const std::string before = owner->RemoteValue(c.key);
    const RemoteText::Result result = owner->SetRemote(c.key, c.text);
    if (*c.error == '\0') {
      EXPECT_TRUE(result.ok) << result.error;
      // The applied value reads back in a form that is accepted again unchanged, which is
      // what the remote service records as the value to fall back on.
      const std::string applied = owner->RemoteValue(c.key);
      // Catches a setter that reports success without storing anything.
      EXPECT_NE(applied, before);
      EXPECT_TRUE(owner->SetRemote(c.key, applied).ok) << applied;
      EXPECT_EQ(owner->RemoteValue(c.key), applied);
    } else {
      EXPECT_FALSE(result.ok);
      EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
      EXPECT_EQ(owner->RemoteValue(c.key), before);
    }
  }
}

TEST(RemoteConfigFormsTest, AcceptedValuesReachTheFields) {
  Configs c;
  ASSERT_TRUE(c.levels.SetLevelsFromRemote(R"([{"level_number": 4, "sub_levels": [7, 1003]}])"));
  // Stops here on a missing level, because the next line dereferences the result.
  ASSERT_NE(c.levels.FindLevel(4), nullptr);
  EXPECT_EQ(c.levels.FindLevel(4)->ToString(), "[Level level_number=4 sub_levels=7, 1003]");
  ASSERT_TRUE(c.timers.SetTimersFromRemote(R"([{"sublevel_number": 7, "timer": 42.5}])"));
  EXPECT_FLOAT_EQ(c.timers.GetTimer(7), 42.5F);
  ASSERT_TRUE(c.settings.SetLevelSettingsFromRemote(R"([{"level_number": 2, "setting": "wildwest"}])"));
  // Index 1 reads the item with level_number 2.
  EXPECT_EQ(c.settings.GetSettingType(1), Type::wildwest);
  ASSERT_TRUE(c.config.SetBonusConfigFromRemote(R"({"duration": 45, "multiplier": 1.5})"));
  EXPECT_EQ(c.config.BonusTimeDurationSeconds(), 45);
  // The multiplier 1.5 reads back as 150 percent.
  EXPECT_FLOAT_EQ(c.config.BonusTimePercent(), 150.0F);
}

TEST(RemoteConfigFormsTest, UnknownKeyChangesNothing) {
  Configs c;
  // The key is a real one but belongs to the timers, so the level list has to refuse it and keep
  // its single level.
  EXPECT_FALSE(c.levels.SetRemote("config_sublevels_timers", "[]").ok);
  EXPECT_EQ(c.levels.levels.size(), 1U);
  EXPECT_EQ(c.levels.RemoteValue("nope"), "");
}

TEST(RemoteConfigFormsTest, RemoteSeedChangesGeneratedSettings) {
  LevelSettingsConfig a;
  LevelSettingsConfig b;
  ASSERT_TRUE(b.SetRandomSeedFromRemote("99"));
  std::string themesA;
  std::string themesB;
  // Single stretches can agree by chance under two seeds, so 20 samples, one per default stretch
  // of five levels, are compared together.
  for (int level = 0; level < 100; level += 5) {
    themesA += std::to_string(static_cast<int>(a.GetSettingType(level)));
    themesB += std::to_string(static_cast<int>(b.GetSettingType(level)));
  }
  EXPECT_NE(themesA, themesB);
}

}  // namespace
}  // namespace game

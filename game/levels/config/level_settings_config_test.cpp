/*
 * Checks which setting LevelSettingsConfig answers for a level index, both from the configured
 * list and from the stretches it generates past that list. GetSettingType takes 0-based indexes
 * while the configured items carry 1-based numbers, so index 9 reads the item numbered 10. The
 * tests query a config and then read GeneratedSettings to see which stretches the queries drew.
 * They pin that an answer depends on the inputs and not on the order of the queries.
 */
#include "game/levels/config/level_settings_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace game {
namespace {

using Type = LevelSettingsConfig::SettingType;

/// Records error messages while alive.
class ErrorLog {
 public:
  // The sink captures this, so it must not outlive the object: the destructor installs an empty
  // sink, and copying is deleted because the sink would go on writing to the original.
  ErrorLog() {
    engine::log::SetSink([this](engine::log::Level level, std::string_view text) {
      if (level == engine::log::Level::Error) messages.emplace_back(text);
    });
  }
  ~ErrorLog() { engine::log::SetSink({}); }
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;
  std::vector<std::string> messages;
};

/// Ten configured levels ending with `neon` on level number 10.
LevelSettingsConfig TenConfigured() {
  LevelSettingsConfig config;
  // Numbers run from 1, so these items cover level indexes 0 to 9, and index 10 is the first to be
  // generated.
  for (int n = 1; n <= 10; ++n) config.levelSettings.push_back({n, n == 10 ? Type::neon : Type::bigcity});
  return config;
}

TEST(LevelSettingsConfigTest, ConfiguredLevelNeverGenerates) {
  LevelSettingsConfig config = TenConfigured();
  EXPECT_EQ(config.GetSettingType(9), Type::neon);
  EXPECT_EQ(config.GetSettingType(0), Type::bigcity);
  EXPECT_TRUE(config.GeneratedSettings().empty());
}

TEST(LevelSettingsConfigTest, FirstGeneratedStretchFollowsTheLastConfiguredLevel) {
  LevelSettingsConfig config = TenConfigured();
  const Type type = config.GetSettingType(10);
  ASSERT_EQ(config.GeneratedSettings().size(), 1U);
  const auto& first = config.GeneratedSettings().front();
  EXPECT_EQ(first.levelFrom, 10);
  // The end is inclusive: five levels, 10 to 14, with the stretch length left at its default.
  EXPECT_EQ(first.levelTo, 14);
  EXPECT_EQ(first.type, type);
  EXPECT_GE(static_cast<int>(type), 1);
  EXPECT_LE(static_cast<int>(type), 4);
  // The stretch must also differ from the configured level just before it.
  EXPECT_NE(type, Type::neon);
  for (int level = 11; level <= 14; ++level) EXPECT_EQ(config.GetSettingType(level), type) << level;
}

TEST(LevelSettingsConfigTest, ConsecutiveStretchesNeverShareATypeAndTileTheLevels) {
  for (int seed : {1, 2, 7, -5, 123456}) {
    LevelSettingsConfig config;
    config.randomSeed = seed;
    // With three levels a stretch, index 3 * 200 - 1 = 599 is the last level of the 200th stretch,
    // which covers 597 to 599, so one query draws exactly 200.
    config.levelsCountInGeneratedSetting = 3;
    (void)config.GetSettingType(3 * 200 - 1);
    const auto& stretches = config.GeneratedSettings();
    ASSERT_EQ(stretches.size(), 200U);
    for (size_t i = 0; i < stretches.size(); ++i) {
      EXPECT_EQ(stretches[i].levelFrom, static_cast<int>(3 * i));
      EXPECT_EQ(stretches[i].levelTo, static_cast<int>(3 * i + 2));
      EXPECT_NE(stretches[i].type, Type::Default);
      if (i > 0) {
        EXPECT_NE(stretches[i].type, stretches[i - 1].type) << "seed " << seed << " stretch " << i;
      }
    }
  }
}

// The result follows askOrder, not the level numbers: for {40, 3} the first entry is the theme of
// level 40.
std::vector<Type> Themes(int seed, const std::vector<int>& askOrder) {
  LevelSettingsConfig config;
  config.randomSeed = seed;
  std::vector<Type> themes(askOrder.size());
  for (size_t i = 0; i < askOrder.size(); ++i) themes[i] = config.GetSettingType(askOrder[i]);
  return themes;
}

TEST(LevelSettingsConfigTest, ALevelKeepsItsSettingWhateverWasAskedBefore) {
  const std::vector<Type> late = Themes(1, {40, 3});
  const std::vector<Type> early = Themes(1, {3, 40});
  EXPECT_EQ(late[0], early[1]);
  EXPECT_EQ(late[1], early[0]);

  // A fresh object, as in the next run of the game, answers the same.
  LevelSettingsConfig fresh;
  // Nothing is set on this object, so the default seed and stretch length must give the answer
  // that seed 1 gave.
  EXPECT_EQ(fresh.GetSettingType(40), late[0]);
}

TEST(LevelSettingsConfigTest, StretchesDrawnOneByOneEqualThoseDrawnAtOnce) {
  // A player reaches the levels one after another; a fresh run may ask for a far level
  // first. Both ways every level gets the same setting, for any seed and stretch length.
  for (int seed : {1, 2, 3, 7, 42, -5}) {
    for (int count : {1, 2, 5}) {
      LevelSettingsConfig stepwise = TenConfigured();
      LevelSettingsConfig atOnce = TenConfigured();
      stepwise.randomSeed = atOnce.randomSeed = seed;
      stepwise.levelsCountInGeneratedSetting = atOnce.levelsCountInGeneratedSetting = count;
      std::vector<Type> reached;
      for (int level = 10; level < 70; ++level) reached.push_back(stepwise.GetSettingType(level));
      (void)atOnce.GetSettingType(69);
      for (int level = 10; level < 70; ++level) {
        EXPECT_EQ(atOnce.GetSettingType(level), reached[static_cast<size_t>(level - 10)])
            << "seed " << seed << ", " << count << " levels a stretch, level " << level;
      }
    }
  }
}

TEST(LevelSettingsConfigTest, SequenceIsFixedForASeedAndDiffersBetweenSeeds) {
  std::vector<int> levels;
  // Steps of 5 match the default stretch length and so take one level from each of the first 20
  // stretches.
  for (int level = 0; level < 100; level += 5) levels.push_back(level);
  // The themes of the first 20 stretches for seed 1, pinned so that a change of generator
  // or of its seeding (which would re-theme every player's map) fails here.
  const std::vector<Type> seedOne = Themes(1, levels);
  std::string text;
  for (Type t : seedOne) text += std::to_string(static_cast<int>(t));
  // Types are single digits, so the position in the text is the stretch: 3 for levels 0 to 4, then
  // 1 for 5 to 9.
  EXPECT_EQ(text, "31413232423431414141");
  EXPECT_NE(seedOne, Themes(2, levels));
  EXPECT_NE(seedOne, Themes(1000, levels));
}

TEST(LevelSettingsConfigTest, CountBelowOneUsesFiveAndReportsTheValue) {
  for (int count : {0, -3}) {
    ErrorLog errors;
    LevelSettingsConfig config;
    config.levelsCountInGeneratedSetting = count;
    const Type type = config.GetSettingType(4);
    ASSERT_EQ(config.GeneratedSettings().size(), 1U);
    EXPECT_EQ(config.GeneratedSettings()[0].levelTo, 4);
    EXPECT_EQ(config.GetSettingType(0), type);
    ASSERT_FALSE(errors.messages.empty());
    EXPECT_NE(errors.messages[0].find(std::to_string(count)), std::string::npos) << errors.messages[0];
  }
}

TEST(LevelSettingsConfigTest, ChangedInputsDiscardGeneratedStretches) {
  LevelSettingsConfig config;
  (void)config.GetSettingType(50);
  config.levelsCountInGeneratedSetting = 10;
  (void)config.GetSettingType(50);
  // With five levels a stretch, index 50 needed 11 stretches; with ten it needs 6, ending at 59.
  // Stretches kept from the first query would show up in this count.
  EXPECT_EQ(config.GeneratedSettings().size(), 6U);
  EXPECT_EQ(config.GeneratedSettings()[0].levelTo, 9);
}

TEST(LevelSettingsConfigTest, LevelsWithoutASettingAnswerDefaultWithTheError) {
  struct Case {
    int level;
    const char* why;
  };
  const Case cases[] = {
      {4, "a gap in the configured list"},
      {-1, "a negative index"},
      {LevelSettingsConfig::kMaxGeneratedLevel + 1, "beyond the generated range"},
  };
  for (const Case& c : cases) {
    ErrorLog errors;
    LevelSettingsConfig config;
    // Index 4 stands for number 5, which lies between the configured 1 and 10 and is not listed.
    config.levelSettings = {{1, Type::neon}, {10, Type::yakuza}};
    (void)config.GetSettingType(30);  // stretches exist; the answer must not come from them
    EXPECT_EQ(config.GetSettingType(c.level), Type::Default) << c.why;
    ASSERT_FALSE(errors.messages.empty()) << c.why;
    // The last message counts, as the earlier query may have logged too; it carries the 0-based
    // index that was asked, not the level number.
    EXPECT_EQ(errors.messages.back(), "Not fount map_settings for level " + std::to_string(c.level));
  }
}

TEST(LevelSettingsConfigTest, TextFormNamesTheSetting) {
  EXPECT_EQ((LevelSettingsConfig::LevelSettingItem{3, Type::wildwest}.ToString()),
            "[settings level_number=3 setting=wildwest]");
}

}  // namespace
}  // namespace game

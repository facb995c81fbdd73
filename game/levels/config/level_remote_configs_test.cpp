// The level configuration's remote values: a value that parses but means nothing usable for
// play falls back to the previous one and is reported.
#include "game/levels/config/level_remote_configs.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/app/remote/fake_remote_config_service.h"
#include "game/app/remote/remote_test_world.h"
#include "game/levels/config/config.h"
#include "game/levels/config/level_soft_money_profit.h"
#include "game/levels/config/levels_config.h"
#include "game/levels/config/levels_timers_config.h"

namespace game {
namespace {

class LevelRemoteConfigsTest : public ::testing::Test {
 protected:
  // Binds the fake service before the test body runs, ahead of any manager the test starts.
  void SetUp() override { w.BindService(service); }

  testing::RemoteTestWorld w;
  testing::FakeRemoteConfigService service;
};

// Sends one bad value per round and expects all four objects to keep their values and the issue to
// name the key. A refused value changes nothing, so the same objects serve every round.
TEST_F(LevelRemoteConfigsTest, LevelConfigurationValuesThatMeanNothingUsableFallBack) {
  LevelsConfig levels;
  levels.levels = {{1, {3, 4}}};
  LevelsTimersConfig timers;
  timers.levelsTimers = {{1, 40.0F}};
  Config general;
  LevelSoftMoneyProfit rewards;
  rewards.softMoney = {100};
  ASSERT_TRUE(LevelRemoteConfigs::Register(w.configs, "config/level_soft_money_profit", rewards));
  ASSERT_TRUE(LevelRemoteConfigs::Register(w.configs, "config/levels_config", levels));
  ASSERT_TRUE(LevelRemoteConfigs::Register(w.configs, "config/levels_timers_config", timers));
  ASSERT_TRUE(LevelRemoteConfigs::Register(w.configs, "config/config", general));
  EXPECT_FALSE(LevelRemoteConfigs::Register(w.configs, "config/config", general)) << "a listed path is ignored";

  struct Case {
    const char* key;
    const char* text;
  };
  // An empty sub_levels list and a zero timer get past NonEmptyList, so those two rounds cover
  // refusals made outside these rules. The multipliers 0.8 and 1e9 lie on either side of the
  // allowed range.
  for (const Case& c :
       {Case{"config_levels", "[]"}, Case{"config_levels", R"([{"level_number": 1, "sub_levels": []}])"},
        Case{"config_sublevels_timers", R"([{"sublevel_number": 1, "timer": 0}])"},
        Case{"config_sublevels_timers", "[]"}, Case{"additional_time", R"({"duration": 30, "multiplier": 0.8})"},
        Case{"additional_time", R"({"duration": 30, "multiplier": 1e9})"},
        Case{"level_complete_reward_amount", "[100, 2000000000]"}}) {
    SCOPED_TRACE(std::string(c.key) + " <- " + c.text);
    // Replaces the whole set, so each round offers a single key.
    service.values = {{c.key, c.text}};
    FirebaseManager* m = w.StartManager();
    m->UpdateConfigs(false);
    EXPECT_EQ(levels.levels.size(), 1U);
    EXPECT_EQ(levels.levels[0].sub_levels, (std::vector<int>{3, 4}));
    // An assertion that stops the test, since the next line reads element 0.
    ASSERT_EQ(timers.levelsTimers.size(), 1U);
    EXPECT_FLOAT_EQ(timers.levelsTimers[0].timer, 40.0F);
    // The test never sets this multiplier, so 1.3 is the built-in value.
    EXPECT_FLOAT_EQ(general.m_bonusConfig.multiplier, 1.3F);
    EXPECT_EQ(rewards.softMoney, std::vector<int>{100});
    bool listed = false;
    for (const auto& p : m->LastIssue().affectedParameters) {
      if (p.parameterName == c.key) {
        listed = true;
        EXPECT_EQ(p.receivedValue, c.text);
        EXPECT_FALSE(p.reason.empty());
      }
    }
    EXPECT_TRUE(listed);
    // Switches this round's manager off before the next round starts another.
    m->object().SetActive(false);
  }
}

TEST_F(LevelRemoteConfigsTest, ALevelListNamingABombWithoutATemplateFallsBack) {
  // Bombs 3 and 4 have templates, 7 too although the catalogue may not list it.
  const auto exists = [](int number) { return number == 3 || number == 4 || number == 7; };
  LevelsConfig levels;
  levels.levels = {{1, {3, 4}}};
  // Registered through the adapter directly, because LevelRemoteConfigs::Register would apply
  // Rules(), which knows nothing of bomb templates.
  ASSERT_TRUE(RemoteConfigAdapter::Register(w.configs, "config/levels_config", levels,
                                            LevelRemoteConfigs::LevelListRules(exists)));
  struct Case {
    const char* text;
    bool refused;
    std::vector<int> expected;
  };
  // The accepted list comes last because it replaces {3, 4}, which the refused rounds expect to
  // find untouched. In [3, 99] one unknown bomb refuses the whole list, although bomb 3 exists.
  for (const Case& c : {Case{R"([{"level_number": 1, "sub_levels": [99]}])", true, {3, 4}},
                        Case{R"([{"level_number": 1, "sub_levels": [3, 99]}])", true, {3, 4}},
                        Case{R"([{"level_number": 1, "sub_levels": []}])", true, {3, 4}},
                        Case{R"([{"level_number": 1, "sub_levels": [7, 3]}])", false, {7, 3}}}) {
    SCOPED_TRACE(c.text);
    service.values = {{"config_levels", c.text}};
    FirebaseManager* m = w.StartManager();
    m->UpdateConfigs(false);
    ASSERT_EQ(levels.levels.size(), 1U);
    EXPECT_EQ(levels.levels[0].sub_levels, c.expected);
    bool refused = false;
    // Looks through all reported parameters, so the accepted round also proves that config_levels
    // is not among them.
    for (const auto& p : m->LastIssue().affectedParameters) refused = refused || p.parameterName == "config_levels";
    EXPECT_EQ(refused, c.refused);
    m->object().SetActive(false);
  }
}

}  // namespace
}  // namespace game

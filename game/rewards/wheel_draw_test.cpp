/*
 * Covers the wheel rules from three sides: the draw itself, the config that says which levels have
 * a wheel, and the bar that fills toward the next one. The values passed to Pick are fixed, so the
 * results don't depend on chance. The config tests start from its default fields and change just
 * what a case needs.
 */
#include "game/rewards/wheel_draw.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/rewards/wheel_gift_config.h"
#include "game/rewards/wheel_progress_bar.h"

namespace game {
namespace {

// Builds a wheel from (weight, step) pairs; the gifts are named g0, g1 and so on in that order.
WheelDraw Wheel(std::vector<std::pair<int, int>> weightsAndSteps) {
  std::vector<WheelCell> cells;
  for (auto [weight, step] : weightsAndSteps) cells.push_back({"g" + std::to_string(cells.size()), weight, step});
  return WheelDraw(std::move(cells));
}

TEST(WheelDrawTest, WeightsSplitTheRangeAndAWonCellLeavesItsShareToTheOthers) {
  // The weights add up to 4, so the slices end at 0.25, 0.5 and 1, and 0.9 falls in the third.
  // Without that cell the sum is 2 and the same 0.9 belongs to the second.
  WheelDraw draw = Wheel({{1, 0}, {1, 0}, {2, 0}});
  EXPECT_FLOAT_EQ(draw.cells()[0].chanceMax, 0.25F);
  EXPECT_FLOAT_EQ(draw.cells()[1].chanceMax, 0.5F);
  EXPECT_FLOAT_EQ(draw.cells()[2].chanceMin, 0.5F);
  EXPECT_EQ(draw.Pick(1, 0.9F), 2U);
  draw.Remove(2);
  EXPECT_FLOAT_EQ(draw.cells()[0].chanceMax, 0.5F);
  EXPECT_FLOAT_EQ(draw.cells()[1].chanceMax, 1.0F);
  EXPECT_EQ(draw.Pick(2, 0.9F), 1U);
}

TEST(WheelDrawTest, ForcedStepsAndTheFallbacksWhenNoSliceMatches) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> cells;
    std::vector<size_t> won;  // removed before the spin
    int spin;
    float r;
    std::optional<size_t> lands;
  };
  const Case cases[] = {
      {"forced on its spin", {{5, 0}, {1, 2}}, {}, 2, 0.1F, 1U},
      {"never before it", {{5, 0}, {1, 2}}, {}, 1, 0.99F, 0U},
      {"all weights zero: the last drawable cell", {{0, 0}, {0, 0}}, {}, 1, 0.5F, 1U},
      {"only later forced cells: the lowest step", {{1, 0}, {1, 3}, {1, 2}}, {0}, 1, 0.5F, 2U},
      {"nothing left", {{1, 0}}, {0}, 2, 0.5F, std::nullopt},
  };
  // Cells are removed by their original index, which stays valid because a removed cell keeps its
  // place in the list.
  for (const Case& c : cases) {
    WheelDraw draw = Wheel(c.cells);
    for (size_t i : c.won) draw.Remove(i);
    EXPECT_EQ(draw.Pick(c.spin, c.r), c.lands) << c.what;
  }
}

TEST(WheelGiftConfigTest, WhichLevelsHaveAWheelAndWhichRemoteValuesAreRefused) {
  WheelGiftConfig config;
  EXPECT_FALSE(config.HasWheelForLevel(4)) << "no wheel entries: never a wheel";
  // The last configured level is 6 and the default interval is 4, so wheels repeat at 10 and 14.
  // Level 2 lies before the configured levels and isn't listed.
  config.postLevelsWheels = {{3, true, {{1, 0, "coin_100"}}}, {6, false, {{1, 0, "coin_100"}}}};
  for (int level : {3, 6, 10, 14}) EXPECT_TRUE(config.HasWheelForLevel(level)) << level;
  for (int level : {7, 8, 9, 2}) EXPECT_FALSE(config.HasWheelForLevel(level)) << level;
  config.showIntervalInRandomLevels = 0;
  EXPECT_FALSE(config.HasWheelForLevel(10));

  const std::string good =
      R"([{"level_number": 3, "is_free": true, "gifts": [{"weight": 1, "wheel_step_for_reward": 0, "gift_id": "coin_100"}]}])";
  ASSERT_TRUE(config.SetRemote(WheelGiftConfig::kPostLevelsWheelsKey, good));
  for (
      const char* bad :
      {R"([{"level_number": 3, "is_free": true, "gifts": [{"weight": -1, "wheel_step_for_reward": 0, "gift_id": "coin_100"}]}])",
       R"([{"level_number": 3, "is_free": true, "gifts": []}])"}) {
    EXPECT_FALSE(config.SetRemote(WheelGiftConfig::kPostLevelsWheelsKey, bad)) << bad;
  }
  // Compared with the parsed and dumped text, since the config returns its own serialization and
  // not the spacing it was given.
  EXPECT_EQ(config.RemoteValue(WheelGiftConfig::kPostLevelsWheelsKey), nlohmann::json::parse(good).dump())
      << "the last applied value stays";
  EXPECT_FALSE(config.SetRemote(WheelGiftConfig::kSpinCountKey, "0")) << "a wheel with no spin";
  EXPECT_EQ(config.m_maxTurnWheelCount, 3);
  EXPECT_TRUE(config.SetRemote(WheelGiftConfig::kSpinCountKey, "2"));
}

TEST(WheelProgressBarTest, TheSegmentAroundTheLevelAndNoBarWithoutANextWheel) {
  WheelGiftConfig config;
  // Level 8 lies between wheels 6 and 12: it moves the bar from (8 - 6 - 1) / 6 to (8 - 6) / 6.
  // The gift lists can stay empty because Fills reads only the level numbers.
  config.postLevelsWheels = {{6, true, {}}, {12, false, {}}};
  float start = 0.0F;
  float end = 0.0F;
  ASSERT_TRUE(WheelProgressBar::Fills(config, 8, start, end));
  EXPECT_FLOAT_EQ(start, 1.0F / 6.0F);
  EXPECT_FLOAT_EQ(end, 2.0F / 6.0F);
  EXPECT_FALSE(WheelProgressBar::Fills(config, 4, start, end)) << "below the first wheel level";
  config.showIntervalInRandomLevels = 0;
  EXPECT_FALSE(WheelProgressBar::Fills(config, 14, start, end)) << "no interval: no segment to divide by";
}

}  // namespace
}  // namespace game

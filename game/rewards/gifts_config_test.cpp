/*
 * Checks the level rules and the remote updates of GiftsConfig on objects built in memory. The
 * first test runs a table of level indexes and then a configuration without entries; the second
 * sends unusable texts after a good one and looks at what remains stored.
 */
#include "game/rewards/gifts_config.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(GiftsConfigTest, WhichLevelsOpenTheWindow) {
  GiftsConfig config;
  config.postLevelsGifts = {{3, 1, true}, {5, 2, false}};
  config.giftShowAfterRandomLevel = 7;
  struct Case {
    int index;
    size_t bombGifts;
    bool shows;
  };
  // The highest entry is level 5. Index 11 is level 12, and 12 - 5 = 7 opens the window; index 10
  // is level 11 and needs a bomb gift.
  const Case cases[] = {{4, 0, true},   {2, 0, true},  {3, 0, false}, {11, 0, true},
                        {10, 0, false}, {10, 1, true}, {-1, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(config.CanShowGiftWindow(c.index, c.bombGifts), c.shows) << c.index;
  // No configured level: the trigger level is 0 and every 7th level offers one paid gift.
  GiftsConfig empty;
  EXPECT_EQ(empty.TriggerLevel(), 0);
  // Index 6 is level 7, a multiple of the default interval of 7.
  EXPECT_TRUE(empty.CanShowGiftWindow(6, 0));
  engine::Random random;
  const auto entry = empty.LevelEntry(6, random);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->max_gifts_count, 1);
  EXPECT_FALSE(entry->is_free);
}

TEST(GiftsConfigTest, RemoteEntriesOutsideTheirRangesAreRefusedAndTheLastValueStays) {
  GiftsConfig config;
  ASSERT_TRUE(config.SetRemote(GiftsConfig::kPostLevelsGiftsKey,
                               R"([{"level_number": 3, "max_gifts_count": 2, "is_free": false}])"));
  // Each text breaks one bound: level below 1, count below 1, count above 100.
  for (const char* bad : {R"([{"level_number": 0, "max_gifts_count": 1, "is_free": true}])",
                          R"([{"level_number": 3, "max_gifts_count": 0, "is_free": true}])",
                          R"([{"level_number": 3, "max_gifts_count": 101, "is_free": true}])"}) {
    EXPECT_FALSE(config.SetRemote(GiftsConfig::kPostLevelsGiftsKey, bad)) << bad;
  }
  ASSERT_EQ(config.postLevelsGifts.size(), 1U);
  EXPECT_EQ(config.postLevelsGifts[0].max_gifts_count, 2);
  EXPECT_FALSE(config.SetRemote(GiftsConfig::kGiftShowAfterRandomLevelKey, "seven"));
  EXPECT_EQ(config.giftShowAfterRandomLevel, 7);
}

}  // namespace
}  // namespace game

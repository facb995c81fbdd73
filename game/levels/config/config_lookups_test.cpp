/*
 * Tests the lookups of the level configuration on tables built in code, without content files. The
 * cases lean on the edges: the first and last entry, indices outside the list, repeated entries
 * and empty tables. Random draws use fixed seeds, so the sets of results they are compared with do
 * not vary from run to run.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/levels/config/bomb_level_settings.h"
#include "game/levels/config/level_multipliers.h"
#include "game/levels/config/level_soft_money_profit.h"
#include "game/levels/config/levels.h"
#include "game/levels/config/levels_timers_config.h"

namespace game {
namespace {

using Type = LevelSettingsConfig::SettingType;

// 999 and 1000 sit on either side of the gift boundary. 1500 is above it but missing from the
// catalogue, and gets a path in the general folder.
TEST(ConfigLookupsTest, GiftBombsStartAtOneThousandAndLoadFromTheirOwnFolder) {
  Levels catalogue;
  catalogue.GeneralLevels = {{12}, {999}};
  catalogue.GiftLevels = {{1000}, {1003}};
  EXPECT_FALSE(Levels::LevelItem{999}.IsGift());
  EXPECT_TRUE(Levels::LevelItem{1000}.IsGift());
  EXPECT_EQ(catalogue.BombPath(12), "bombs/general/bomb_12");
  EXPECT_EQ(catalogue.BombPath(1003), "bombs/gifts/bomb_gift_1003");
  EXPECT_EQ(catalogue.BombPath(1500), "bombs/general/bomb_1500") << "a number missing from the catalogue";
  EXPECT_EQ(catalogue.AllBombs().size(), 4U);
}

TEST(ConfigLookupsTest, TimerIsTheFirstMatchingEntryElseTheDefault) {
  LevelsTimersConfig timers;
  // Number 3 appears twice to show that the first entry, 40, wins over 99; number 4 has none and
  // gets the default 30.
  timers.levelsTimers = {{3, 40}, {5, 25}, {3, 99}};
  EXPECT_FLOAT_EQ(timers.GetTimer(3), 40);
  EXPECT_FLOAT_EQ(timers.GetTimer(5), 25);
  EXPECT_FLOAT_EQ(timers.GetTimer(4), 30);
  EXPECT_EQ(timers.levelsTimers[1].ToString(), "[sublevel_number=5 timer=25]");
}

TEST(ConfigLookupsTest, RawProfitClampsToTheList) {
  LevelSoftMoneyProfit profit;
  EXPECT_EQ(profit.GetLevelRawProfit(0), 0);
  // Fills indices 0 to 19 with 100 to 119, so index 19 is the last real entry and 20 and 500 clamp
  // to it. The empty list above gives 0 instead.
  for (int i = 0; i < 20; ++i) profit.softMoney.push_back(100 + i);
  EXPECT_EQ(profit.GetLevelRawProfit(0), 100);
  EXPECT_EQ(profit.GetLevelRawProfit(18), 118);
  for (int index : {19, 20, 500}) EXPECT_EQ(profit.GetLevelRawProfit(index), 119) << index;
  EXPECT_EQ(profit.GetLevelRawProfit(-1), 100);
}

TEST(ConfigLookupsTest, MultiplierTable) {
  LevelMultipliers m;
  // Level n gets the multipliers 10n and 10n + 1, so a result shows which level and which try it
  // came from.
  for (int level = 1; level <= 5; ++level) m.m_LevelMultipliersItems.push_back({level, {level * 10, level * 10 + 1}});
  m.m_LevelMultipliersItems[1].multipliers = {0, -4};
  m.m_LevelMultipliersItems[2].multipliers = {};
  struct Case {
    int levelIndex;
    int tryIndex;
    int each;
    int expected;  // 0: any item's multiplier
  };
  // The five items cover indices 0 to 4. With a step of 3, indices 7 and 10 are 3 and 6 levels
  // past the last item and draw from the table, while 6 and 8 are 2 and 4 past it and give 1. A
  // step of 0 never draws.
  const Case cases[] = {
      {0, 0, 3, 10}, {0, 1, 3, 11}, {0, 9, 3, 11}, {0, -2, 3, 10},  // tries clamp to the list
      {1, 0, 3, 1},  {1, 1, 3, 1},                                  // entries below 1 read as 1
      {2, 0, 3, 1},                                                 // no entries at all
      {6, 0, 3, 1},  {7, 0, 3, 0},  {10, 0, 3, 0}, {8, 0, 3, 1},    // every third level past 5
      {7, 0, 0, 1},  {6, 0, -1, 0}, {5, 0, 1, 0},
  };
  for (const Case& c : cases) {
    m.m_showWheelEachLevel = c.each;
    // Seeded afresh for each case, so a result does not depend on the cases before it.
    engine::Random random(7);
    const int got = m.GetLevelMultiplier(c.levelIndex, c.tryIndex, random);
    if (c.expected != 0) {
      EXPECT_EQ(got, c.expected) << c.levelIndex << "/" << c.tryIndex << " each " << c.each;
    } else {
      EXPECT_TRUE(got == 1 || (got >= 10 && got % 10 == 0)) << got;
    }
  }
  // A random item is drawn over the whole list.
  m.m_showWheelEachLevel = 3;
  std::set<int> seen;
  engine::Random random(1);
  for (int i = 0; i < 200; ++i) seen.insert(m.GetLevelMultiplier(7, 0, random));
  // These are the first-try values of the five items; levels 2 and 3 both read as 1, so four
  // distinct values remain.
  EXPECT_EQ(seen, (std::set<int>{1, 10, 40, 50}));
  EXPECT_EQ(LevelMultipliers{}.GetLevelMultiplier(3, 0), 1);
}

class BombBodiesTest : public ::testing::Test {
 protected:
  engine::Object* Body(const char* name) { return world.CreateObject(name); }
  engine::World world;
};

TEST_F(BombBodiesTest, RandomOrPinnedVariantOfTheSetting) {
  engine::Object* a = Body("a");
  engine::Object* b = Body("b");
  engine::Object* c = Body("c");
  engine::Object* holder = Body("holder");
  auto* part = holder->AddComponent<BombLevelSettings>();
  // One setting has an item with no variants, and bigcity below has no item at all; both must give
  // nullptr.
  part->m_settings.m_items = {{Type::neon, {a, b, c}}, {Type::yakuza, {}}};

  std::set<engine::Object*> drawn;
  engine::Random random(3);
  for (int i = 0; i < 100; ++i) drawn.insert(part->GetBomb(Type::neon, random));
  // Equality shows both that every variant can be drawn and that nothing else, such as nullptr,
  // comes out.
  EXPECT_EQ(drawn, (std::set<engine::Object*>{a, b, c}));
  EXPECT_EQ(part->GetBomb(Type::yakuza), nullptr) << "a setting without variants";
  EXPECT_EQ(part->GetBomb(Type::bigcity), nullptr) << "a setting without an item";

  part->m_advancedSettings = {{Type::neon, 2}};
  EXPECT_NE(part->GetBomb(Type::neon, random), nullptr) << "random choice wins while m_getAllRandom is on";
  part->m_getAllRandom = false;
  // Variant 2 is index 1, which is b. Repeating the call tells a pin from a lucky draw, which
  // would hit b five times in a row only once in 243 tries.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(part->GetBomb(Type::neon, random), b);
  part->m_advancedSettings = {{Type::neon, 4}};
  EXPECT_EQ(part->GetBomb(Type::neon), nullptr) << "a pinned number past the list";
  // Numbers start at 1, so 0 is refused and 3 is the last of the three variants.
  EXPECT_EQ(part->m_settings.GetBomb(Type::neon, 0), nullptr);
  EXPECT_EQ(part->m_settings.GetBomb(Type::neon, 3), c);
}

}  // namespace
}  // namespace game

// The balancing report's flag rules on rows made up for the purpose: each rule raised where
// it should and nowhere else, and the allow list marking what it accepts.
#include "apps/defuse-content/balance_flags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::balance {
namespace {

/// One timed bomb per level, seed 1: level, solve seconds, countdown, coins, kinds, mandatory modules.
BombFigures Row(int level, double solve, double countdown, double coins, std::vector<std::string> kinds = {"Wire"},
                int mandatory = 1) {
  // The single bomb is also the level's last, so the coins sit where the played rows would have
  // them.
  BombFigures r;
  r.level = level;
  r.bomb = 1;
  r.seed = 1;
  r.solveSeconds = solve;
  r.countdownSeconds = countdown;
  r.coins = coins;
  r.kinds = std::move(kinds);
  r.mandatoryModules = mandatory;
  r.defused = true;
  return r;
}

// Reduces each flag to level and name, such as "2 solve-jump", so the cases compare what was
// raised and in which order but not the detail text.
std::vector<std::string> Named(const std::vector<LevelFlag>& flags) {
  std::vector<std::string> out;
  for (const LevelFlag& f : flags) out.push_back(std::to_string(f.level) + " " + NameOf(f.kind));
  return out;
}

TEST(BalanceFlags, EachRuleFlagsItsLevelOnly) {
  struct Case {
    const char* what;
    std::vector<BombFigures> rows;
    std::vector<std::string> flags;
  };
  // Only level 2 has both neighbours, so it alone can be a jump. Coins rise in each case except
  // the two about pay, which keeps reward-falls out of the others. "Wire" is met on level 1 with
  // one mandatory module, so in the crowded case only "Button" and "Keypad" are new on level 2.
  const std::vector<Case> cases = {
      {"an even run", {Row(1, 10, 60, 50), Row(2, 11, 60, 60), Row(3, 12, 60, 70)}, {}},
      {"a countdown shorter than the solve", {Row(1, 10, 60, 50), Row(2, 11, 9, 60), Row(3, 12, 60, 70)}, {"2 negative-slack"}},
      {"a spike", {Row(1, 10, 60, 50), Row(2, 15, 60, 60), Row(3, 10, 60, 70)}, {"2 solve-jump"}},
      {"40 % is not yet a spike", {Row(1, 10, 60, 50), Row(2, 14, 60, 60), Row(3, 10, 60, 70)}, {}},
      {"a dip", {Row(1, 10, 60, 50), Row(2, 5, 60, 60), Row(3, 10, 60, 70)}, {"2 solve-jump"}},
      {"paying less for longer", {Row(1, 10, 60, 50), Row(2, 11, 60, 40), Row(3, 12, 60, 70)}, {"2 reward-falls"}},
      {"paying less for shorter", {Row(1, 10, 60, 50), Row(2, 9.5, 60, 40), Row(3, 10, 60, 70)}, {}},
      {"a kind met first among two others",
       {Row(1, 10, 60, 50), Row(2, 11, 60, 60, {"Button", "Keypad", "Wire"}, 3), Row(3, 12, 60, 70)},
       {"2 crowded-debut"}},
      {"a kind met first beside one other",
       {Row(1, 10, 60, 50), Row(2, 11, 60, 60, {"Keypad", "Wire"}, 2), Row(3, 12, 60, 70)},
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Named(FindFlags(c.rows)), c.flags) << c.what;
}

TEST(BalanceFlags, TheAllowListMarksWhatItAccepts) {
  // Level 2 breaks two rules at once: its slack is 9 - 15 = -6 s, and 15 s is 5 s off the
  // neighbours' mean of 10 s, where 4 s is allowed.
  std::vector<BombFigures> rows = {Row(1, 10, 60, 50), Row(2, 15, 9, 60), Row(3, 10, 60, 70)};
  std::vector<LevelFlag> flags = FindFlags(rows);
  // Asserted rather than expected, because the lines below index into flags. Negative slack comes
  // first as it is declared first in FlagKind.
  ASSERT_EQ(Named(flags), (std::vector<std::string>{"2 negative-slack", "2 solve-jump"}));
  ApplyFlags(flags, {{{2, FlagKind::SolveJump}, "the chapter's end"}}, rows);
  EXPECT_FALSE(flags[0].Accepted());
  EXPECT_EQ(flags[1].acceptedBecause, "the chapter's end");
  EXPECT_EQ(rows[1].flags, (std::vector<std::string>{"negative-slack", "solve-jump(accepted)"}));
  EXPECT_TRUE(rows[0].flags.empty());
}

}  // namespace
}  // namespace game::balance

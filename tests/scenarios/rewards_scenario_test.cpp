// The reward windows after a victory as a player meets them, played through the automation
// driver: level 3's free gift, level 5's two gifts behind the "gift" video (one video
// failing on the way), the bomb gift of level 4, level 6's free wheel and level 9's paid
// one, and what they gave still there after a restart.
#include <string>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

// Drives the post-victory gift window and prize wheel by sending JSON commands and reading the
// reported state back. Each test starts a session on a chosen level, defuses it, then goes through
// the helpers in player order: wait for a button, tap it, wait for the prize, compare balance and
// gift index. Helpers keep no state between calls, reading it afresh from the running session.
// Balances are therefore sampled just before the step under test, and tests that check persistence
// end the session and launch another.
class RewardsScenario : public scenarios::BombPlayer {
 protected:
  /// A run that starts on 0-based level `level`, past the tutorial.
  void LaunchAt(int level, int giftIndex = -1) {
    // The preferences go in before the eight-second tick, so they are in place while the session
    // starts up. A tap or state check placed ahead of that tick would meet a game that has not yet
    // reached the level.
    app = GameSession::Launch(7);
    Send({{"cmd", "prefs"}, {"key", "tutorial"}, {"value", 3}, {"type", "int"}});
    Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", level}, {"type", "int"}});
    // With the default of -1 the key is left unwritten, so the cycle begins wherever a fresh
    // profile puts it; 0 or more resumes from that position.
    if (giftIndex >= 0) Send({{"cmd", "prefs"}, {"key", "gift_config_index"}, {"value", giftIndex}, {"type", "int"}});
    Send({{"cmd", "tick"}, {"seconds", 8.0}});
    ASSERT_NO_FATAL_FAILURE(PassMap());
    ASSERT_EQ(Level()["levelIndex"], level);
  }
  Json Gifts() { return State()["rewards"]["gifts"]; }
  /// Waits for the gift window's button `name` and taps it.
  void TapGiftButton(const std::string& name) {
    // The object check comes first because the window's state is null while it is closed, and
    // looking up its buttons then would fail. ASSERT returns from this helper alone, so callers
    // wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_TRUE(TickUntil(
        [&](const Json& s) {
          return s["rewards"]["gifts"].is_object() && s["rewards"]["gifts"]["buttons"].contains(name);
        },
        4.0))
        << "no gift button " << name << ": " << State()["rewards"].dump();
    Send({{"cmd", "tap"}, {"object", Gifts()["buttons"][name]}});
  }
  /// Ticks until the opened box shows its gift; the gift's catalogue name.
  std::string Revealed() {
    // EXPECT is used because gtest's ASSERT macros need a void function. On a timeout the result
    // is an empty string, which then fails the caller's comparison with a gift name.
    EXPECT_TRUE(TickUntil([](const Json& s) { return s["rewards"]["gifts"]["revealed"].is_string(); }, 2.0))
        << State()["rewards"].dump();
    return Gifts()["revealed"].is_string() ? Gifts()["revealed"].get<std::string>() : "";
  }
  Json Wheel() { return State()["rewards"]["wheel"]; }
  /// Taps the wheel's spin button once it shows.
  void TapSpin() {
    // Unlike the gift helper, this looks up the buttons without checking that the wheel exists, so
    // a test must first wait for the wheel to be an object.
    ASSERT_TRUE(TickUntil([](const Json& s) { return s["rewards"]["wheel"]["buttons"].contains("spin"); }, 4.0))
        << State()["rewards"].dump();
    Send({{"cmd", "tap"}, {"object", Wheel()["buttons"]["spin"]}});
  }
  /// Lets the spin run until the wheel stops; the gift it landed on.
  std::string Landed() {
    EXPECT_TRUE(TickUntil([](const Json& s) { return s["rewards"]["wheel"]["won"].is_string(); }, 4.0))
        << State()["rewards"].dump();
    return Wheel()["won"].is_string() ? Wheel()["won"].get<std::string>() : "";
  }
  /// The amount the coins cell of `gift` showed in `cells`.
  static double Amount(const Json& cells, const std::string& gift) {
    for (const Json& cell : cells) {
      // The first cell with a matching gift decides. std::stod accepts a leading plus, so "+100"
      // gives 100, but it throws on text that does not start with a number; ask for coin gifts
      // only. A gift with no cell gives 0.
      if (cell["gift"] == gift) return std::stod(cell["text"].get<std::string>());
    }
    return 0.0;
  }
  int Checks() {
    int checks = 0;
    // The local copy keeps the cells alive for the loop: a range-for over Wheel()["cells"] would
    // refer into a temporary that is already destroyed.
    const Json wheel = Wheel();
    for (const Json& cell : wheel["cells"]) checks += cell["check"].get<bool>() ? 1 : 0;
    return checks;
  }
  int GiftIndex() {
    // Without a value the prefs command reads the key. A missing or non-numeric value becomes -1,
    // which cannot be mistaken for a real position.
    const Json value = Send({{"cmd", "prefs"}, {"key", "gift_config_index"}})["value"];
    return value.is_number() ? value.get<int>() : -1;
  }
};

TEST_F(RewardsScenario, LevelThreeGivesAFreeGiftWhoseCoinsAreStoredAtOnceAndSurviveARestart) {
  ASSERT_NO_FATAL_FAILURE(LaunchAt(2));
  ASSERT_TRUE(DefuseLevel());
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["rewards"]["gifts"].is_object(); }, 6.0)) << "the window opens";
  EXPECT_EQ(State()["result"]["panel"], nullptr) << "the victory panel waits for the gifts";
  EXPECT_FALSE(Gifts()["buttons"].contains("open")) << "level 3's gift is free";
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["rewards"]["gifts"]["buttons"].contains("openFree"); }, 2.0));
  EXPECT_EQ(Gifts()["freeLabel"], "OPEN!");
  const double before = Coins();
  ASSERT_NO_FATAL_FAILURE(TapGiftButton("openFree"));
  EXPECT_EQ(Revealed(), "coin_100") << "the cycle's first gift";
  EXPECT_EQ(Gifts()["revealedText"], "+100");
  EXPECT_DOUBLE_EQ(Coins(), before + 100) << "the coins are the player's as soon as the box shows them";
  EXPECT_EQ(GiftIndex(), 1);

  // One gift on level 3: the window closes by itself and the victory panel follows.
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["rewards"]["gifts"].is_null(); }, 4.0));
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["result"]["panel"] == "victory"; }, 2.0));
  // Read before the session ends, because the expected balance after the restart is the old
  // balance plus 100 for the gift plus this amount.
  const double pending = State()["result"]["pendingCoins"].get<double>();

  // Killed on the victory panel: the gift stays, and the level's coins come at the next start.
  app.reset();
  // Launched directly, since LaunchAt would overwrite the stored progress that this restart is
  // meant to pick up.
  app = GameSession::Launch(7);
  Send({{"cmd", "tick"}, {"seconds", 8.0}});
  EXPECT_DOUBLE_EQ(Coins(), before + 100 + pending);
  EXPECT_EQ(GiftIndex(), 1);
}

TEST_F(RewardsScenario, LevelFiveGivesTwoGiftsBehindTheVideoAndAFailedVideoOffersTheButtonAgain) {
  // Level index 4 is level 5, and the cycle starts at stored position 1. The two opened gifts take
  // it to 2 and then 3.
  ASSERT_NO_FATAL_FAILURE(LaunchAt(4, 1));
  ASSERT_TRUE(DefuseLevel());
  ASSERT_NO_FATAL_FAILURE(TapGiftButton("open"));
  Send({{"cmd", "tick"}});
  ASSERT_TRUE(State()["adShowing"].get<bool>()) << "the \"gift\" video plays";
  EXPECT_FALSE(Gifts()["buttons"].contains("close")) << "no way out under the video";
  Send({{"cmd", "ad"}, {"action", "watch"}});
  EXPECT_EQ(Revealed(), "character_11") << "the cycle goes on from the stored position";
  EXPECT_EQ(State()["rewards"]["character"], "character_11") << "a skin is worn at once";
  EXPECT_EQ(GiftIndex(), 2);

  // The second gift, behind the again button; its video fails first.
  ASSERT_NO_FATAL_FAILURE(TapGiftButton("openAgain"));
  Send({{"cmd", "tick"}});
  ASSERT_TRUE(State()["adShowing"].get<bool>());
  Send({{"cmd", "ad"}, {"action", "fail"}});
  Send({{"cmd", "tick"}, {"seconds", 0.3}});
  const Json notification = Send({{"cmd", "find"}, {"name", "NotificationPanel"}});
  ASSERT_GE(notification["count"].get<int>(), 1);
  EXPECT_TRUE(notification["objects"][0]["active"].get<bool>()) << "the player is told to try again";
  // This also guards the next Revealed call, which would return at once with the first gift's name
  // if that were still reported.
  EXPECT_TRUE(Gifts()["revealed"].is_null());
  const double before = Coins();
  Send({{"cmd", "tick"}, {"seconds", 0.5}});  // the player reads the message
  ASSERT_NO_FATAL_FAILURE(TapGiftButton("openAgain"));
  Send({{"cmd", "tick"}});
  Send({{"cmd", "ad"}, {"action", "watch"}});
  EXPECT_EQ(Revealed(), "coin_150");
  EXPECT_DOUBLE_EQ(Coins(), before + 150);
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["result"]["panel"] == "victory"; }, 5.0))
      << "two gifts on level 5, then the victory panel";

  app.reset();
  app = GameSession::Launch(7);
  Send({{"cmd", "tick"}, {"seconds", 8.0}});
  EXPECT_EQ(State()["rewards"]["character"], "character_11") << "the skin survives the restart";
  // Two gifts from position 1 give 3, so the failed video in between did not move the cycle.
  EXPECT_EQ(GiftIndex(), 3);
}

TEST_F(RewardsScenario, TheGiftBombOfLevelFourIsOfferedFreeAndAdvancesTheCycle) {
  ASSERT_NO_FATAL_FAILURE(LaunchAt(3));
  ASSERT_TRUE(DefuseLevel());
  const double before = Coins();
  ASSERT_NO_FATAL_FAILURE(TapGiftButton("openFree"));
  // The cycle's first gift is coin_100, as the level 3 test shows, so coins_25 comes from the bomb
  // and not from the cycle, though opening it still moves the index to 1.
  EXPECT_EQ(Revealed(), "coins_25") << "the gift the bomb carried";
  EXPECT_DOUBLE_EQ(Coins(), before + 25);
  EXPECT_EQ(GiftIndex(), 1) << "every opened gift moves the cycle on";
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["result"]["panel"] == "victory"; }, 5.0))
      << "level 4 has no regular gifts: one bomb gift, then the victory panel";
}

TEST_F(RewardsScenario, LevelSixHasAFreeWheelWithOneSpinWhosePrizeIsStored) {
  ASSERT_NO_FATAL_FAILURE(LaunchAt(5));
  ASSERT_TRUE(DefuseLevel());
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["rewards"]["wheel"].is_object(); }, 6.0)) << "the wheel opens";
  EXPECT_EQ(Wheel()["cells"].size(), 6U);
  EXPECT_FALSE(Wheel()["adIcon"].get<bool>()) << "a free wheel has no ad icon";
  EXPECT_EQ(Wheel()["spinText"], "SPIN!");
  ASSERT_NO_FATAL_FAILURE(TapSpin());
  Send({{"cmd", "tick"}, {"seconds", 1.0}});
  EXPECT_TRUE(Wheel()["spinning"].get<bool>());
  EXPECT_TRUE(Wheel()["won"].is_null()) << "the target is not shown before the wheel stops";
  EXPECT_FALSE(Wheel()["buttons"].contains("close")) << "a free wheel has no close button";
  // Sampled while the wheel is still turning, so coins credited at the start of the spin would
  // already be included and the comparison after landing would fail.
  const double before = Coins();
  const Json cells = Wheel()["cells"];
  const std::string won = Landed();
  ASSERT_FALSE(won.empty());
  const double amount = Amount(cells, won);
  EXPECT_DOUBLE_EQ(Coins(), before + amount) << won;
  EXPECT_EQ(Checks(), 1) << "the won cell keeps its check";
  EXPECT_FALSE(Wheel()["buttons"].contains("spin")) << "one spin on a free wheel";
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["rewards"]["wheel"].is_null(); }, 4.0));
  ASSERT_TRUE(TickUntil([](const Json& s) { return !s["result"]["buttons"].empty(); }, 6.0))
      << "the panel's buttons come after the wheel";
  const Json progress = State()["result"]["wheelProgress"];
  ASSERT_TRUE(progress.is_object()) << State()["result"].dump();
  EXPECT_TRUE(progress["check"].get<bool>()) << "the wheel was spun: " << progress.dump();
  EXPECT_FALSE(progress["cross"].get<bool>());

  app.reset();
  app = GameSession::Launch(7);
  Send({{"cmd", "tick"}, {"seconds", 8.0}});
  // At least, not exactly: the session ends before the level's own coins are collected, and those
  // are added at the next start on top of the prize.
  EXPECT_GE(Coins(), before + amount) << "the prize survives the restart";
}

TEST_F(RewardsScenario, LevelNineHasAPaidWheelOfThreeSpinsBehindTheVideoWithTheSkinForcedOnTheSecond) {
  ASSERT_NO_FATAL_FAILURE(LaunchAt(8));
  ASSERT_TRUE(DefuseLevel());
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["rewards"]["wheel"].is_object(); }, 6.0));
  EXPECT_TRUE(Wheel()["adIcon"].get<bool>());
  std::vector<std::string> won;
  for (int spin = 1; spin <= 3; ++spin) {
    // The third round taps spin twice: once for the failing video, after which the count must
    // still be 2, and once for the video that is watched.
    if (spin == 3) {
      // A video that fails spins nothing; the button comes back.
      ASSERT_NO_FATAL_FAILURE(TapSpin());
      Send({{"cmd", "tick"}});
      ASSERT_TRUE(State()["adShowing"].get<bool>());
      Send({{"cmd", "ad"}, {"action", "fail"}});
      Send({{"cmd", "tick"}, {"seconds", 0.6}});
      EXPECT_EQ(Wheel()["spins"], 2);
    }
    ASSERT_NO_FATAL_FAILURE(TapSpin());
    Send({{"cmd", "tick"}});
    ASSERT_TRUE(State()["adShowing"].get<bool>()) << "spin " << spin << " is behind the \"wheel_spin\" video";
    // Taken with the video up but not yet watched, so the difference after landing is this spin's
    // prize alone.
    const double before = Coins();
    const Json cells = Wheel()["cells"];
    Send({{"cmd", "ad"}, {"action", "watch"}});
    won.push_back(Landed());
    // Checks accumulate over the spins, so the count equals the spin number: 1, 2, then 3.
    EXPECT_EQ(Checks(), spin);
    if (spin == 2) {
      EXPECT_EQ(won.back(), "character_12") << "the skin is forced on the second spin";
      EXPECT_EQ(State()["rewards"]["character"], "character_12");
      EXPECT_DOUBLE_EQ(Coins(), before);
    } else {
      EXPECT_DOUBLE_EQ(Coins(), before + Amount(cells, won.back())) << "spin " << spin << " won " << won.back();
    }
  }
  // The second prize is fixed as the skin, which leaves the first and third as the drawn pair to
  // compare.
  EXPECT_NE(won[0], won[2]) << "a won cell is never drawn again";
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["rewards"]["wheel"].is_null(); }, 5.0))
      << "after the third spin the wheel goes away";
  ASSERT_TRUE(TickUntil([](const Json& s) { return !s["result"]["buttons"].empty(); }, 6.0));

  app.reset();
  app = GameSession::Launch(7);
  Send({{"cmd", "tick"}, {"seconds", 8.0}});
  EXPECT_EQ(State()["rewards"]["character"], "character_12");
}

}  // namespace

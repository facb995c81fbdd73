// The game closed while the victory coins are still flying to the balance: the flight's
// callbacks must not reach the level controller that the unload has already destroyed, and
// the level's coins are the player's on the next run, once, whenever in the flight the game
// was closed.
#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class QuitInFlightScenario : public scenarios::BombPlayer, public ::testing::WithParamInterface<int> {};

TEST_P(QuitInFlightScenario, TheCoinsInFlightAreCreditedOnTheNextRun) {
  Launch();
  ASSERT_TRUE(DefuseLevel());
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["result"].is_object(); }, 6.0));
  ASSERT_GE(State()["result"]["multiplier"].get<int>(), 2) << "the first level offers the multiplier";
  ASSERT_TRUE(TapResultButton("noThanks"));
  Send({{"cmd", "tick"}, {"frames", GetParam()}});
  ASSERT_TRUE(State()["result"].is_object()) << "the coins are still flying";
  app.reset();  // closed mid-flight

  Launch();
  EXPECT_EQ(Coins(), 50.0);
  EXPECT_EQ(Progress(), 1);
  app.reset();
  Launch();
  EXPECT_EQ(Coins(), 50.0) << "credited once";
}

INSTANTIATE_TEST_SUITE_P(Frames, QuitInFlightScenario, ::testing::Values(1, 5, 20, 49));

}  // namespace

// The revive on the game's first bomb, which has no countdown, played through the automation
// driver: a wrong wire ends the time at once, and after the watched video the granted
// seconds are on a clock the player sees.
#include <string>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class ReviveClockScenario : public scenarios::BombPlayer {
 protected:
  [[nodiscard]] bool ClockShown() {
    return Send({{"cmd", "get"}, {"object", "Canvas/GameScreen/Screen/MainGameWindow/Clock"}})["active"].get<bool>();
  }
};

TEST_F(ReviveClockScenario, AReviveOnTheFirstBombShowsTheClockOfTheGrantedTime) {
  Launch();
  CloseInstructions();
  const Json level = Level();
  ASSERT_LT(level["timeLeft"].get<float>(), 0.0F) << "the first bomb has no countdown";
  EXPECT_FALSE(ClockShown());
  const std::string decoy = Decoy(level);
  ASSERT_FALSE(decoy.empty());
  Send({{"cmd", "tap"}, {"object", decoy}});
  ASSERT_EQ(Level()["gameState"], "ExtraEventTimeOut") << "a wrong wire ends the time at once";

  const Json button = Send({{"cmd", "find"}, {"name", "ReviveButton"}});
  ASSERT_EQ(button["count"], 1);
  Send({{"cmd", "tap"}, {"object", button["objects"][0]["path"]}});
  Send({{"cmd", "tick"}});
  Send({{"cmd", "ad"}, {"action", "watch"}});
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  ASSERT_EQ(Level()["gameState"], "Ready");
  EXPECT_TRUE(ClockShown()) << "the granted seconds are shown";

  ASSERT_NO_FATAL_FAILURE(StartClock());
  Send({{"cmd", "tick"}, {"seconds", 2.0}});
  EXPECT_LT(Level()["timeLeft"].get<float>(), 14.0F) << "and they count";
  EXPECT_TRUE(ClockShown());
}

}  // namespace

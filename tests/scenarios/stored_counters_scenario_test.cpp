// The level-flow and session counters a player's data may hold after years of play or an
// edit, met by a whole game: counters at the end of their range stay there while a level is
// played, and values past the end are kept aside and counted from the end, never wrapped.
#include <cstdint>
#include <limits>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

constexpr int64_t kInt = std::numeric_limits<int>::max();
constexpr int64_t kInt64 = std::numeric_limits<int64_t>::max();

class StoredCountersScenario : public scenarios::BombPlayer {
 protected:
  /// Stores the integer values through one run, then starts the next run.
  void LaunchOver(const std::vector<std::pair<std::string, int64_t>>& values) {
    {
      auto first = GameSession::Launch(7);
      for (const auto& [key, value] : values) {
        GameSession::Send(*first, {{"cmd", "prefs"}, {"key", key}, {"value", value}, {"type", "int"}});
      }
    }
    Launch();
  }
  Json Pref(const std::string& key) { return Send({{"cmd", "prefs"}, {"key", key}})["value"]; }
};

TEST_F(StoredCountersScenario, CountersAtTheEndOfTheirRangeStayThereThroughALevel) {
  LaunchOver({{"session_id", kInt},
              {"attemptsCounter", kInt},
              {"reviveSessionCounter", kInt},
              {"levelStartSessionCounter", kInt64}});
  EXPECT_EQ(Pref("session_id"), kInt);
  EXPECT_EQ(Pref("attemptsCounter"), kInt) << "the attempt at the level started";
  EXPECT_EQ(Pref("levelStartSessionCounter"), kInt64);
  ASSERT_TRUE(DefuseLevel());
  CollectReward(Reward::Decline);
  EXPECT_EQ(Coins(), 50.0);
  EXPECT_EQ(Progress(), 1);
  EXPECT_EQ(Pref("attemptsCounter"), 1) << "a won level starts the next one's count";
  EXPECT_EQ(Pref("reviveSessionCounter"), kInt);
  EXPECT_EQ(Pref("levelStartSessionCounter"), kInt64);
  for (const char* key : {"session_id", "attemptsCounter", "reviveSessionCounter", "levelStartSessionCounter"}) {
    EXPECT_TRUE(Pref(std::string(key) + ".unreadable").is_null()) << key << " was within its range";
  }
}

TEST_F(StoredCountersScenario, CountersPastTheEndOfTheirRangeAreKeptAsideAndCountFromTheEnd) {
  LaunchOver({{"session_id", kInt + 1},
              {"attemptsCounter", kInt + 1},
              {"levelStartSessionCounter", -1},
              {"PlayerOverallProgress", kInt}});
  EXPECT_EQ(Level()["levelIndex"], 1000000) << "the progress is held to its maximum";
  ASSERT_NO_FATAL_FAILURE(PassMap());  // a later level opens the map first; its play starts the attempt
  ASSERT_NO_FATAL_FAILURE(StartClock());
  EXPECT_EQ(Pref("session_id"), kInt);
  EXPECT_EQ(Pref("attemptsCounter"), kInt);
  EXPECT_EQ(Pref("levelStartSessionCounter"), 1) << "counted from 0";
  EXPECT_EQ(Pref("session_id.unreadable"), kInt + 1);
  EXPECT_EQ(Pref("attemptsCounter.unreadable"), kInt + 1);
  EXPECT_EQ(Pref("levelStartSessionCounter.unreadable"), -1);
  EXPECT_EQ(Pref("PlayerOverallProgress.unreadable"), kInt);
}

}  // namespace

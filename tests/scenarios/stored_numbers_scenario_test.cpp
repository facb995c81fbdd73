// Stored numbers a player's data may hold after a fault or an edit, met by a whole game: an
// out-of-range level progress is played within its range, a progress that is no number is
// kept aside, an overflowing balance stops at the unreadable-profile choice, and a large but
// valid balance shows without overflow.
#include "tests/scenarios/game_session.h"

namespace {

using engine::Json;

class StoredNumbersScenario : public scenarios::GameSession {
 protected:
  /// Stores the values (key, JSON value, type) through one run, then starts the next run and
  /// lets the loading scene finish.
  std::unique_ptr<engine::Application> LaunchOver(
      const std::vector<std::tuple<std::string, Json, std::string>>& values) {
    {
      auto first = Launch();
      for (const auto& [key, value, type] : values) {
        Send(*first, {{"cmd", "prefs"}, {"key", key}, {"value", value}, {"type", type}});
      }
    }
    auto app = Launch();
    Send(*app, {{"cmd", "tick"}, {"seconds", 7.0}});
    return app;
  }
};

TEST_F(StoredNumbersScenario, AProgressBeyondItsRangeIsPlayedAtTheLastLevel) {
  auto app = LaunchOver({{"PlayerOverallProgress", 1000000000000, "int"}});
  const Json state = Send(*app, {{"cmd", "state"}});
  ASSERT_TRUE(state["level"].is_object()) << state.dump();
  EXPECT_EQ(state["level"]["levelIndex"], 1000000) << "held to the maximum, not wrapped";
  // Every other reader of the stored progress (the map's caption) sees the level played.
  EXPECT_EQ(Send(*app, {{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}})["value"], 1000000);
  EXPECT_EQ(Send(*app, {{"cmd", "prefs"}, {"key", "PlayerOverallProgress.unreadable"}})["value"], 1000000000000);
}

TEST_F(StoredNumbersScenario, AProgressThatIsNoNumberIsKeptAsideAndPlayedFromTheStart) {
  auto app = LaunchOver({{"PlayerOverallProgress", "twelve", "string"}});
  const Json state = Send(*app, {{"cmd", "state"}});
  ASSERT_TRUE(state["level"].is_object()) << state.dump();
  EXPECT_EQ(state["level"]["levelIndex"], 0);
  EXPECT_EQ(Send(*app, {{"cmd", "prefs"}, {"key", "PlayerOverallProgress.unreadable"}})["value"], "twelve");
}

TEST_F(StoredNumbersScenario, ABalanceBeyondItsBoundMakesTheProfileUnreadable) {
  const std::string profile =
      R"({"Id": "TestUserId", "Items": [{"$type": "Model.Item.Currency.CoinsCurrency, ombrix-meta", "Id": "Coins",
          "Value": 1e19}]})";
  auto app = LaunchOver({{"User", profile, "string"}});
  const Json state = Send(*app, {{"cmd", "state"}});
  EXPECT_TRUE(state["loading"]["startupError"].get<bool>()) << state.dump();
  EXPECT_EQ(Send(*app, {{"cmd", "prefs"}, {"key", "User"}})["value"], profile) << "kept as it is";
}

TEST_F(StoredNumbersScenario, ALargeValidBalanceShowsWithoutOverflow) {
  const std::string profile =
      R"({"Id": "TestUserId", "Items": [{"$type": "Model.Item.Currency.CoinsCurrency, ombrix-meta", "Id": "Coins",
          "Value": 100000000000000}]})";
  auto app = LaunchOver({{"User", profile, "string"}});
  const Json state = Send(*app, {{"cmd", "state"}});
  EXPECT_EQ(state["coins"], 1.0e14) << state.dump();
  // The coins panel opens only between levels now; its number format for such balances is
  // StringUtilsTest's.
  EXPECT_FALSE(state["loading"]["startupError"].get<bool>()) << "a large balance within the bound is readable";
}

TEST_F(StoredNumbersScenario, PreferencesOutsideTheirStoredRangeAreRefusedNotWrapped) {
  auto app = LaunchOver({});
  for (const char* line : {R"({"cmd":"prefs","key":"k","value":18446744073709551615,"type":"int"})",
                           R"({"cmd":"prefs","key":"k","value":1e39,"type":"float"})"}) {
    const Json answer = Json::parse(app->automation().HandleLine(line));
    EXPECT_FALSE(answer["ok"].get<bool>()) << line << " -> " << answer.dump();
  }
  EXPECT_TRUE(Send(*app, {{"cmd", "prefs"}, {"key", "k"}})["value"].is_null()) << "nothing was stored";
}

TEST_F(StoredNumbersScenario, AProfileStoredAsANumberIsUnreadable) {
  auto app = LaunchOver({{"User", 42, "int"}});
  const Json state = Send(*app, {{"cmd", "state"}});
  ASSERT_TRUE(state["loading"]["startupError"].get<bool>()) << state.dump();
  Send(*app, {{"cmd", "startNewProfile"}});
  Send(*app, {{"cmd", "tick"}, {"seconds", 1.0}});
  EXPECT_EQ(Send(*app, {{"cmd", "state"}})["coins"], 0.0);
  EXPECT_EQ(Send(*app, {{"cmd", "prefs"}, {"key", "User.unreadable"}})["value"], "42") << "the number is kept";
}

}  // namespace

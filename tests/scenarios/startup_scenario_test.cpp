// The game's start-up as a player meets it, driven through the automation commands:
// a first launch reaches the game scene with an empty purse; an unreadable saved profile
// stops at a clear message, keeps the old text, and starts afresh only when asked.
#include "tests/scenarios/game_session.h"

namespace {

using engine::Json;

class StartupScenario : public scenarios::GameSession {
 protected:
  static bool HasScene(const Json& state, const std::string& name) {
    for (const auto& s : state["scenes"]) {
      if (s == name) return true;
    }
    return false;
  }
};

TEST_F(StartupScenario, FirstLaunchReachesTheGameSceneWithTheCoinsPanel) {
  auto app = Launch();
  Send(*app, {{"cmd", "tick"}});
  Json state = Send(*app, {{"cmd", "state"}});
  EXPECT_EQ(state["activeScene"], "Loading");

  Send(*app, {{"cmd", "tick"}, {"seconds", 1.0}});
  state = Send(*app, {{"cmd", "state"}});
  EXPECT_TRUE(state["loading"]["IsLoading"].get<bool>()) << "the splash is still showing";

  // No remote source is configured, so nothing is waited for: the splash and the loading
  // bar's own fill and hold take the start to about 3.6 s.
  Send(*app, {{"cmd", "tick"}, {"seconds", 2.0}});
  EXPECT_TRUE(Send(*app, {{"cmd", "state"}})["loading"]["IsLoading"].get<bool>());
  Send(*app, {{"cmd", "tick"}, {"seconds", 1.0}});
  state = Send(*app, {{"cmd", "state"}});
  EXPECT_FALSE(state["loading"]["IsLoading"].get<bool>());
  EXPECT_FLOAT_EQ(state["loading"]["progress"].get<float>(), 1.0F);
  EXPECT_TRUE(HasScene(state, "Bomb3D_Casual")) << state.dump();
  EXPECT_EQ(state["coins"], 0.0);
  // The first level keeps the coin counter closed: it would sit over the clock.
  EXPECT_TRUE(state["views"].empty()) << state["views"].dump();

  // The profile was created and saved under its key.
  const Json user = Send(*app, {{"cmd", "prefs"}, {"key", "User"}});
  EXPECT_EQ(user["type"], "string");
  EXPECT_NE(user["value"].get<std::string>().find("\"Coins\""), std::string::npos);
}

TEST_F(StartupScenario, AnUnreadableProfileIsKeptAsideOnlyWhenThePlayerChoosesANewOne) {
  const std::string broken = "{\"Id\": \"TestUserId\", \"Items\": [ {\"$ty";
  {
    auto app = Launch();
    Send(*app, {{"cmd", "prefs"}, {"key", "User"}, {"value", broken}, {"type", "string"}});
  }
  auto app = Launch();
  Send(*app, {{"cmd", "tick"}, {"seconds", 7.0}});
  Json state = Send(*app, {{"cmd", "state"}});
  ASSERT_TRUE(state["loading"]["startupError"].get<bool>()) << state.dump();
  EXPECT_FALSE(state["loading"]["message"].get<std::string>().empty());
  EXPECT_FALSE(HasScene(state, "Bomb3D_Casual")) << "no game scene over an unreadable profile";
  Send(*app, {{"cmd", "tick"}, {"seconds", 2.0}});
  EXPECT_EQ(Send(*app, {{"cmd", "prefs"}, {"key", "User"}})["value"], broken) << "nothing saved over it";

  Send(*app, {{"cmd", "startNewProfile"}});
  Send(*app, {{"cmd", "tick"}, {"seconds", 1.0}});
  state = Send(*app, {{"cmd", "state"}});
  EXPECT_TRUE(HasScene(state, "Bomb3D_Casual")) << state.dump();
  EXPECT_EQ(state["coins"], 0.0);
  EXPECT_EQ(Send(*app, {{"cmd", "prefs"}, {"key", "User.unreadable"}})["value"], broken) << "kept byte for byte";
}

}  // namespace

// Crates and the social rule played through the whole game: the bot reads the crate card,
// works the switches or buttons it lists (or the module that opens a crate directly), then
// the step cards that come in, on every crate level. The social rule turns the yellow button
// of bomb 323 into the social-follow button for a player who has not followed yet.
#include <string>
#include <vector>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class CratesScenario : public scenarios::BombPlayer {
 protected:
  /// A later session that starts on level `number` (counted from 1); "instagram_view" as
  /// given (not stored when negative).
  void LaunchAt(int number, int instagramView) {
    app = GameSession::Launch(7);
    Send({{"cmd", "prefs"}, {"key", "tutorial"}, {"value", 3}, {"type", "int"}});
    Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", number - 1}, {"type", "int"}});
    if (instagramView >= 0) {
      Send({{"cmd", "prefs"}, {"key", "instagram_view"}, {"value", instagramView}, {"type", "int"}});
    }
    Send({{"cmd", "tick"}, {"seconds", 8.0}});
    PassMap();
    ASSERT_EQ(Level()["levelIndex"], number - 1);
  }

  /// No completion the controller judged was a mistake: every completed module of the bomb
  /// was accepted (the crate's own switches are not the bomb's and are never judged).
  void ExpectNoPenalty(const Json& level, const std::string& where) {
    for (const Json& m : level["modules"]) {
      if (m["completed"].get<bool>()) EXPECT_TRUE(m["accepted"].get<bool>()) << where << ": " << m["path"];
    }
  }

  static const Json* Find(const Json& list, const std::string& kind) {
    for (const Json& m : list) {
      if (m["kind"] == kind) return &m;
    }
    return nullptr;
  }
};

TEST_F(CratesScenario, EveryCrateLevelIsDefusedFromItsCardsWithoutAPenalty) {
  for (int number : {22, 28, 34, 40}) {
    SCOPED_TRACE(::testing::Message() << "level " << number);
    ASSERT_NO_FATAL_FAILURE(LaunchAt(number, -1));
    const int bombs = Level()["bombs"].get<int>();
    bool sawCrate = false;
    for (int bomb = 0; bomb < bombs; ++bomb) {
      const Json start = Level();
      for (const Json& crate : start["crates"]) {
        sawCrate = true;
        EXPECT_FALSE(crate["open"].get<bool>());
        EXPECT_FALSE(crate.contains("contents")) << "a closed crate shows nothing of what it holds";
      }
      ASSERT_TRUE(DefuseBomb()) << "bomb " << bomb + 1;
      const Json done = Level();
      EXPECT_EQ(done["gameState"], "Transition");
      ExpectNoPenalty(done, "bomb " + std::to_string(bomb + 1));
      for (const Json& crate : done["crates"]) {
        EXPECT_TRUE(crate["open"].get<bool>()) << "the crate had to open for its steps";
        EXPECT_FALSE(crate["contents"].empty());
      }
      Send({{"cmd", "tick"}, {"seconds", 3.0}});
      CloseAd();
    }
    EXPECT_TRUE(sawCrate);
    app.reset();
  }
}

TEST_F(CratesScenario, TheCrateCardComesFirstAndItsGroupedSwitchesShareOneEntry) {
  ASSERT_NO_FATAL_FAILURE(LaunchAt(22, -1));
  const Json level = Level();
  ASSERT_FALSE(level["cards"].empty());
  const Json& first = level["cards"][0];
  ASSERT_TRUE(first["crate"].get<bool>());
  EXPECT_EQ(first["number"], 1);
  ASSERT_EQ(first["entries"].size(), 1U);
  EXPECT_EQ(first["entries"][0]["text"], "ARM FUSE POWER");
  for (size_t i = 1; i < level["cards"].size(); ++i) {
    EXPECT_TRUE(level["cards"][i]["hidden"].get<bool>()) << "steps wait for the crate";
  }
  // What the crate holds is out of sight, and a tap on the lid reaches nothing.
  for (const Json& m : level["modules"]) EXPECT_EQ(m["path"].get<std::string>().find("/crate/"), std::string::npos);
  CloseInstructions();
  std::string lid;
  for (const Json& o : Send({{"cmd", "find"}, {"name", "lid"}})["objects"]) {
    if (o["path"].get<std::string>().find("crate/hinge/lid") != std::string::npos) lid = o["path"];
  }
  ASSERT_FALSE(lid.empty());
  Send({{"cmd", "tap"}, {"object", lid}});
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  EXPECT_FALSE(Level()["crates"][0]["open"].get<bool>());
  ExpectNoPenalty(Level(), "a tap on the lid");
}

TEST_F(CratesScenario, TheSocialButtonStandsWhereTheModuleWasUntilThePlayerFollows) {
  // Level 34 starts with bomb 323, whose yellow button carries the social rule.
  ASSERT_NO_FATAL_FAILURE(LaunchAt(34, 1));
  const Json followed = Level();
  EXPECT_EQ(Find(followed["modules"], "InstagramButton"), nullptr) << "a follower keeps the original";
  const Json* yellow = Find(followed["modules"], "Button");
  ASSERT_NE(yellow, nullptr);
  const Json original = Send({{"cmd", "find"}, {"name", "button_yellow"}});
  ASSERT_EQ(original["count"], 1);
  const Json where = original["objects"][0]["position"];
  app.reset();

  ASSERT_NO_FATAL_FAILURE(LaunchAt(34, 0));
  const Json level = Level();
  const Json* social = Find(level["modules"], "InstagramButton");
  ASSERT_NE(social, nullptr) << level["modules"].dump();
  EXPECT_EQ(Send({{"cmd", "find"}, {"name", "button_yellow"}})["count"], 0);
  const Json found = Send({{"cmd", "find"}, {"name", "instagram_button"}});
  ASSERT_EQ(found["count"], 1);
  for (size_t axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(found["objects"][0]["position"][axis].get<double>(), where[axis].get<double>(), 1e-4);
  }

  // The player works the bomb; the social button completes when its panel closes, and it
  // was on the cards.
  ASSERT_TRUE(DefuseBomb());
  const Json done = Level();
  ExpectNoPenalty(done, "bomb 323");
  for (const Json& m : done["modules"]) {
    if (m["kind"] == "InstagramButton") {
      EXPECT_TRUE(m["completed"].get<bool>());
      EXPECT_TRUE(m["accepted"].get<bool>());
    }
  }
}

}  // namespace

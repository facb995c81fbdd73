// Crates and the social rule played through the whole game: the bot reads the crate card,
// works the switches or buttons it lists (or the module that opens a crate directly), then
// the step cards that come in, on every crate level. The social rule turns the yellow button
// of bomb 323 into the social-follow button for a player who has not followed yet.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class CratesScenario : public scenarios::BombPlayer {
 protected:
  /// The crate levels are numbered among the levels of other kinds; a level list that lacks
  /// some of those numbers would put ours past its end, where levels are drawn at random.
  /// The game plays a copy of the shipped content whose missing numbers below ours are
  /// filled with level 1's bomb (with the whole list shipped, the copy is the same).
  void SetUp() override {
    contentDirectory = temp / "content";
    std::filesystem::copy(DEFUSE_CONTENT_DIR, contentDirectory, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = contentDirectory / "config" / "levels_config.json";
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json list = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    ASSERT_TRUE(list.is_object() && list["levels"].is_array());
    std::set<int> numbers;
    for (const Json& level : list["levels"]) numbers.insert(level["level_number"].get<int>());
    for (int number = 1; number < 40; ++number) {
      if (!numbers.contains(number)) list["levels"].push_back({{"level_number", number}, {"sub_levels", {1}}});
    }
    std::ofstream(file) << list.dump(2);
  }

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
      if (m["completed"].get<bool>()) {
        EXPECT_TRUE(m["accepted"].get<bool>()) << where << ": " << m["path"];
      }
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
  int crateCards = 0;
  for (const Json& card : level["cards"]) {
    if (!card["crate"].get<bool>()) {
      EXPECT_TRUE(card["hidden"].get<bool>()) << "steps wait for the crate: " << card.dump();
      continue;
    }
    ++crateCards;
    EXPECT_FALSE(card["hidden"].get<bool>());
    ASSERT_EQ(card["entries"].size(), 1U) << card.dump();
    EXPECT_EQ(card["entries"][0]["text"], "ARM FUSE POWER");
  }
  EXPECT_EQ(crateCards, 1) << "one crate card however many of its steps were drawn";
  // What the crate holds is out of sight, and a tap on the lid reaches nothing.
  for (const Json& m : level["modules"]) EXPECT_EQ(m["path"].get<std::string>().find("/crate/"), std::string::npos);
  CloseInstructions();
  std::string lid;
  const Json lids = Send({{"cmd", "find"}, {"name", "lid"}});
  for (const Json& o : lids["objects"]) {
    if (o["path"].get<std::string>().find("crate/hinge/lid") != std::string::npos) lid = o["path"];
  }
  ASSERT_FALSE(lid.empty()) << lids.dump();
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

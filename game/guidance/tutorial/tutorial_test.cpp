// The stored tutorial stage: read within its range, and the steps a returning player skips.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/storage/player_prefs.h"
#include "game/guidance/tutorial/tutorial.h"

namespace game {
namespace {

struct SkipCase {
  int stored;
  int levelIndex;
  int step;
  int expected;
};

TEST(TutorialStage, ReturningPlayersSkipTheStepsTheyArePast) {
  const SkipCase cases[] = {
      {0, 0, 1, 0},                              // the first level on a fresh profile: step 1 still to come
      {0, 1, 1, 1},                              // a level won: step 1 is done
      {2, 1, 1, 2},                              // only step 1 is skipped this way, never lowered
      {1, 1, 3, 1},                              // the workshop step waits for the second workshop level
      {1, 2, 3, 3}, {2, 2, 3, 3}, {4, 2, 3, 4},  // already past: kept
  };
  for (const SkipCase& c : cases) {
    std::unique_ptr<engine::PlayerPrefs> prefs = engine::PlayerPrefs::OpenInMemory().prefs;
    if (c.stored != 0) prefs->SetInt("tutorial", c.stored);
    Tutorial::CheckTutorial(prefs.get(), c.levelIndex, c.step);
    EXPECT_EQ(Tutorial::StoredTutorialStep(prefs.get()), c.expected)
        << "stored " << c.stored << ", level " << c.levelIndex << ", step " << c.step;
  }
}

TEST(TutorialStage, AStoredStepOutsideItsRangeIsKeptAsideNotWrapped) {
  const std::pair<int64_t, int> cases[] = {{-4, 0}, {99, 5}, {4294967297LL, 5}};
  for (const auto& [stored, read] : cases) {
    std::unique_ptr<engine::PlayerPrefs> prefs = engine::PlayerPrefs::OpenInMemory().prefs;
    prefs->SetInt("tutorial", stored);
    EXPECT_EQ(Tutorial::StoredTutorialStep(prefs.get()), read) << stored;
    EXPECT_TRUE(prefs->HasKey("tutorial.unreadable")) << stored;
  }
  std::unique_ptr<engine::PlayerPrefs> prefs = engine::PlayerPrefs::OpenInMemory().prefs;
  Tutorial::SetStoredTutorialStep(prefs.get(), 9);
  EXPECT_FALSE(prefs->HasKey("tutorial")) << "no step 9 is ever stored";
  EXPECT_EQ(Tutorial::StoredTutorialStep(nullptr), 0);
}

}  // namespace
}  // namespace game

// The soak: the card-reading player plays level after level in one process. Nothing may
// accumulate: each time a level starts on a bomb seen before, the live subscriptions are
// exactly what they were the first time and the live objects within a few of it (the decoys
// drawn for a bomb and the parts it loses vary its object count by a dozen either way; a
// leak of one object a level would pass any such margin within the run), and resident
// memory stays flat. The suite plays 100 levels (30 under the sanitizers);
// DEFUSE_SOAK_LEVELS=1000 plays the long soak.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

/// Resident memory of this process in kilobytes.
long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer holds freed memory back (its quarantine), so resident memory says nothing
// there; and its levels are ten times slower, so it plays fewer of them.
constexpr bool kMemoryTells = false;
constexpr int kDefaultLevels = 30;
#else
constexpr bool kMemoryTells = true;
constexpr int kDefaultLevels = 100;
#endif

int SoakLevels() {
  const char* text = std::getenv("DEFUSE_SOAK_LEVELS");
  const int levels = text ? std::atoi(text) : kDefaultLevels;
  return levels >= 20 && levels <= 100000 ? levels : kDefaultLevels;
}

class SoakScenario : public scenarios::BombPlayer {};

TEST_F(SoakScenario, LevelAfterLevelNothingAccumulates) {
  Launch();
  const int levels = SoakLevels();
  // The bomb a level starts on, known by its modules, and what was live the first time.
  std::map<std::string, std::pair<std::size_t, std::size_t>> seen;
  // Memory is compared from the level after the configured list on (or half-way through a
  // shorter run): until then each level may bring bombs and module kinds not yet loaded,
  // whose templates the content library keeps; past it every bomb comes from the same
  // catalogue.
  const int reference = std::min(levels / 2, 41);
  long memoryAtReference = 0;
  for (int level = 0; level < levels; ++level) {
    const Json state = State();
    ASSERT_EQ(state["level"]["levelIndex"].get<int>(), level);
    std::string bomb;
    for (const Json& module : state["level"]["modules"]) bomb += module["path"].get<std::string>() + ";";
    const auto live =
        std::make_pair(state["liveObjects"].get<std::size_t>(), state["liveSubscriptions"].get<std::size_t>());
    const auto [first, inserted] = seen.emplace(bomb, live);
    if (!inserted) {
      const std::size_t margin = first->second.first / 20 + 20;
      EXPECT_LE(live.first, first->second.first + margin) << "live objects at the start of level " << level + 1;
      EXPECT_EQ(live.second, first->second.second) << "live subscriptions at the start of level " << level + 1;
    }
    if (level == reference) memoryAtReference = ResidentKilobytes();
    if (level == 0) ::testing::Test::RecordProperty("residentKilobytesAtLevel1", static_cast<int>(ResidentKilobytes()));
    if (level == 39) ::testing::Test::RecordProperty("residentKilobytesAtLevel40", static_cast<int>(ResidentKilobytes()));
    ASSERT_EQ(PlayLevel(), level + 1) << "level " << level + 1 << " leads to the next one";
  }
  const long memoryAtEnd = ResidentKilobytes();
  if (kMemoryTells) {
    EXPECT_LT(memoryAtEnd, memoryAtReference + memoryAtReference / 20)
        << "resident memory from level " << reference + 1 << " to " << levels << ": " << memoryAtReference << " kB -> "
        << memoryAtEnd << " kB";
  }
  ::testing::Test::RecordProperty("levels", levels);
  ::testing::Test::RecordProperty("referenceLevel", reference + 1);
  ::testing::Test::RecordProperty("residentKilobytesAtReference", static_cast<int>(memoryAtReference));
  ::testing::Test::RecordProperty("residentKilobytesAtEnd", static_cast<int>(memoryAtEnd));
}

}  // namespace

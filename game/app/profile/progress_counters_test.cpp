/*
 * Checks caching and immediate writing of the four counters, running the same steps on each
 * through a table of member pointers. Every pass opens new in-memory preferences, so no counter
 * sees rows left by another.
 */
#include "game/app/profile/progress_counters.h"

#include <gtest/gtest.h>

#include "engine/storage/player_prefs.h"

namespace game {
namespace {

struct CounterAccess {
  const char* key;
  int (ProgressCounters::*get)();
  void (ProgressCounters::*set)(int);
};

// The keys are literals rather than the class constants, so a changed constant, which would leave
// already stored counters behind, fails these tests.
const CounterAccess kCounters[] = {
    {"currentLevelProgression", &ProgressCounters::GetCurrentLevelProgression,
     &ProgressCounters::SetCurrentLevelProgression},
    {"reviveCounter", &ProgressCounters::GetReviveCounter, &ProgressCounters::SetReviveCounter},
    {"reviveSessionCounter", &ProgressCounters::GetReviveSessionCounter, &ProgressCounters::SetReviveSessionCounter},
    {"attemptsCounter", &ProgressCounters::GetAttemptsCounter, &ProgressCounters::SetAttemptsCounter},
};

TEST(ProgressCountersTest, AZeroIsReReadOnEveryAccessAnyOtherValueIsServedFromTheCache) {
  for (const CounterAccess& c : kCounters) {
    SCOPED_TRACE(c.key);
    auto prefs = engine::PlayerPrefs::OpenInMemory().prefs;
    ProgressCounters counters(*prefs);
    EXPECT_EQ((counters.*c.get)(), 0);
    prefs->SetInt(c.key, 4);  // written behind the cache's back
    EXPECT_EQ((counters.*c.get)(), 4) << "a cached 0 means not read yet";
    prefs->SetInt(c.key, 9);
    EXPECT_EQ((counters.*c.get)(), 4) << "a non-zero value is cached";
  }
}

TEST(ProgressCountersTest, EveryAssignmentIsWrittenAtOnce) {
  for (const CounterAccess& c : kCounters) {
    SCOPED_TRACE(c.key);
    auto prefs = engine::PlayerPrefs::OpenInMemory().prefs;
    ProgressCounters counters(*prefs);
    (counters.*c.set)(3);
    // Asks the preferences and not the getter, which would answer 3 from its cache even if nothing
    // had been written.
    EXPECT_EQ(prefs->GetInt(c.key), 3);
    (counters.*c.set)(0);
    EXPECT_EQ(prefs->GetInt(c.key), 0);
    prefs->SetInt(c.key, 6);
    EXPECT_EQ((counters.*c.get)(), 6) << "after assigning 0 the next read goes to storage";
  }
}

}  // namespace
}  // namespace game

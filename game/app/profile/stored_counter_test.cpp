/*
 * Covers StoredCounter at the edges of its ranges, then the same limits through ProgressCounters.
 * The parameterized test writes an integer row for each case and checks the value read, the
 * repaired row and the copy aside. The plain tests take what that table does not hold: an absent
 * row, a float row and counting up.
 */
#include "game/app/profile/stored_counter.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/storage/player_prefs.h"
#include "game/app/profile/progress_counters.h"

namespace game {
namespace {

// Widened to int64_t so that kInt + 1 below is a real value past the end of int and not an int
// overflow.
constexpr int64_t kInt = std::numeric_limits<int>::max();
constexpr int64_t kInt64 = std::numeric_limits<int64_t>::max();

struct StoredCase {
  const char* name;
  int64_t min;
  int64_t max;
  int64_t stored;  // written as an integer row
  int64_t read;    // what the counter counts from
  bool unreadable;
};

class StoredCounterTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredCounterTest, AValueOutsideItsRangeIsKeptAsideOnceAndCountsAsTheNearerEnd) {
  const StoredCase& c = GetParam();
  auto prefs = engine::PlayerPrefs::OpenInMemory().prefs;
  prefs->SetInt("counter", c.stored);
  // No case expects the default 7, so a stored row mistaken for an absent one fails here.
  EXPECT_EQ(StoredCounter::Read(*prefs, "counter", c.min, c.max, 7), c.read);
  EXPECT_EQ(prefs->GetInt("counter"), c.read) << "the stored value is the one counted from";
  const engine::PlayerPrefs::IntReading aside = prefs->ReadInt("counter.unreadable");
  if (c.unreadable) {
    EXPECT_EQ(aside.value, c.stored) << "the value found is kept as it was";
    prefs->SetInt("counter", c.stored);  // the same fault again keeps the first copy
    // Marks the copy with 1, a value no unreadable case stores. A second read that copied again
    // would put c.stored back, and the check below would fail.
    prefs->SetInt("counter.unreadable", 1);
    EXPECT_EQ(StoredCounter::Read(*prefs, "counter", c.min, c.max, 7), c.read);
    EXPECT_EQ(prefs->GetInt("counter.unreadable"), 1);
  } else {
    EXPECT_EQ(aside.status, engine::PlayerPrefs::IntReading::Status::Absent);
  }
}

// Int64AtItsEnd has no partner past its end because no int64_t is larger. BelowASessionsFirst has
// a lower end of 1, so even a stored 0 is unreadable and is read as 1.
INSTANTIATE_TEST_SUITE_P(Ranges, StoredCounterTest,
                         ::testing::Values(StoredCase{"IntAtItsEnd", 0, kInt, kInt, kInt, false},
                                           StoredCase{"IntPastItsEnd", 0, kInt, kInt + 1, kInt, true},
                                           StoredCase{"Int64AtItsEnd", 0, kInt64, kInt64, kInt64, false},
                                           StoredCase{"Negative", 0, kInt64, -1, 0, true},
                                           StoredCase{"Lowest", 0, kInt, std::numeric_limits<int64_t>::min(), 0, true},
                                           StoredCase{"BelowASessionsFirst", 1, kInt, 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoredCounterReadTest, AbsentGivesTheDefaultAndNoNumberCountsFromTheLowerEnd) {
  auto prefs = engine::PlayerPrefs::OpenInMemory().prefs;
  EXPECT_EQ(StoredCounter::Read(*prefs, "counter", 1, kInt, 1), 1);
  // Reading an absent counter must not create its row; the default is only returned.
  EXPECT_FALSE(prefs->HasKey("counter"));
  // A number, but not a whole one: the read must give the lower end 1 and not a truncated 2.
  prefs->SetFloat("counter", 2.5F);
  EXPECT_EQ(StoredCounter::Read(*prefs, "counter", 1, kInt, 1), 1);
  // The type shows that the row itself was copied, not a converted integer.
  EXPECT_EQ(prefs->GetType("counter.unreadable"), engine::PrefType::Float);
}

TEST(StoredCounterNextTest, CountingUpStopsAtTheEnd) {
  EXPECT_EQ(StoredCounter::Next(4, kInt), 5);
  EXPECT_EQ(StoredCounter::Next(kInt, kInt), kInt);
  // With the range ending at the largest int64_t, adding before comparing would overflow, so this
  // holds Next to comparing first.
  EXPECT_EQ(StoredCounter::Next(kInt64, kInt64), kInt64);
}

TEST(ProgressCountersRangeTest, EveryCounterSaturatesAndAStoredValuePastItsEndIsUnreadable) {
  using Add = void (ProgressCounters::*)();
  using Get = int (ProgressCounters::*)();
  const std::tuple<const char*, Get, Add> counters[] = {
      {"currentLevelProgression", &ProgressCounters::GetCurrentLevelProgression,
       &ProgressCounters::AddCurrentLevelProgression},
      {"reviveCounter", &ProgressCounters::GetReviveCounter, &ProgressCounters::AddRevive},
      {"reviveSessionCounter", &ProgressCounters::GetReviveSessionCounter, &ProgressCounters::AddSessionRevive},
      {"attemptsCounter", &ProgressCounters::GetAttemptsCounter, &ProgressCounters::AddAttempt},
  };
  for (const auto& [key, get, add] : counters) {
    SCOPED_TRACE(key);
    // The end itself, one past it, and the largest storable value. The first get turns the last
    // two into kInt and repairs the row, so the add that follows starts at the end and must stay
    // there.
    for (const int64_t stored : {kInt, kInt + 1, kInt64}) {
      SCOPED_TRACE(stored);
      auto prefs = engine::PlayerPrefs::OpenInMemory().prefs;
      prefs->SetInt(key, stored);
      ProgressCounters progress(*prefs);
      EXPECT_EQ((progress.*get)(), kInt);
      (progress.*add)();
      EXPECT_EQ((progress.*get)(), kInt);
      EXPECT_EQ(prefs->GetInt(key), kInt);
      // Only the two values past the end leave a copy; kInt is valid and leaves none.
      EXPECT_EQ(prefs->HasKey(std::string(key) + ".unreadable"), stored != kInt);
    }
    auto prefs = engine::PlayerPrefs::OpenInMemory().prefs;
    ProgressCounters progress(*prefs);
    (progress.*add)();
    EXPECT_EQ((progress.*get)(), 1) << "an absent counter counts from 0";
  }
}

}  // namespace
}  // namespace game

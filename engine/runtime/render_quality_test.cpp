#include "engine/runtime/render_quality.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr double kBudget = 1.0 / 60.0;

// Feeds `seconds` of frames whose work takes `work` (each frame lasting at least a budget,
// as the real-time loop waits for the next one) and returns every level change.
std::vector<int> PlayFrames(RenderQualityGovernor& g, double work, double seconds) {
  std::vector<int> changes;
  const double frame = std::max(work, kBudget);
  for (double t = 0.0; t < seconds; t += frame) {
    if (auto changed = g.AddFrame(work, frame)) changes.push_back(*changed);
  }
  return changes;
}

TEST(RenderQualityGovernor, StepsByTheAverageOfTwoSecondsAndNeverReturnsToALevelFoundTooSlow) {
  struct Case {
    const char* what;
    int start;
    std::vector<std::pair<double, double>> phases;  // work per frame, seconds
    std::vector<int> changes;
  };
  const std::vector<Case> cases = {
      {"on budget: nothing changes", 1, {{kBudget, 10.0}}, {}},
      {"inside the tolerance either way: nothing changes", 1, {{kBudget * 1.15, 6.0}, {kBudget * 0.85, 6.0}}, {}},
      {"too slow: one step per two seconds down to the last level", 1, {{kBudget * 1.6, 9.0}}, {2, 3}},
      {"a short slow burst inside a window does not move it", 1, {{kBudget * 0.9, 1.5}, {kBudget * 2.0, 0.3}, {kBudget * 0.9, 4.0}}, {}},
      {"headroom steps up, one level per window", 3, {{kBudget * 0.5, 7.0}}, {2, 1, 0}},
      {"down, then headroom again: never back to the level that was too slow", 1,
       {{kBudget * 1.5, 2.1}, {kBudget * 0.4, 10.0}}, {2}},
      {"up until too slow, then settles one below", 2, {{kBudget * 0.5, 2.1}, {kBudget * 1.5, 2.1}, {kBudget * 0.5, 10.0}},
       {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderQualityGovernor g(c.start, {});
    std::vector<int> changes;
    for (auto [work, seconds] : c.phases) {
      for (int level : PlayFrames(g, work, seconds)) changes.push_back(level);
    }
    EXPECT_EQ(changes, c.changes);
  }
}

TEST(RenderQualityGovernor, StallsAndNonsenseTimesAreNotCounted) {
  RenderQualityGovernor g(1, {});
  for (int i = 0; i < 100; ++i) {
    EXPECT_FALSE(g.AddFrame(1.0, 1.0));      // a stall: a window drag, a debugger
    EXPECT_FALSE(g.AddFrame(-1.0, kBudget));  // a clock that went back
    EXPECT_FALSE(g.AddFrame(0.01, 0.0));
  }
  EXPECT_EQ(g.level(), 1);
  EXPECT_EQ(RenderQualityGovernor(99, {}).level(), 3);
  EXPECT_EQ(RenderQualityGovernor(-5, {}).level(), 0);
}

}  // namespace
}  // namespace engine

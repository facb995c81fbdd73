/*
 * Checks Evaluate in three ways: exact ends and clamping for every curve in the enum's name table,
 * hand-computed points in the middle, and the range reached by the curves that overshoot.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOneAndClampsItsInput) {
  // The curves come from the name table in ease.h, so a curve listed there is covered without a
  // change here.
  for (const auto& [name, ease] : EnumNames<Ease>::Table()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Evaluate(ease, 0.0F), 0.0F);
    EXPECT_EQ(Evaluate(ease, 1.0F), 1.0F);
    EXPECT_EQ(Evaluate(ease, -0.5F), 0.0F);
    EXPECT_EQ(Evaluate(ease, 1.5F), 1.0F);
    // Continuous at the end: just before 1 is close to 1.
    EXPECT_NEAR(Evaluate(ease, 0.9999F), 1.0F, 0.01F);
  }
  // Guards the loop above: a curve dropped from the table would otherwise go untested unnoticed.
  EXPECT_EQ(EnumNames<Ease>::Table().size(), 14U);
}

struct Point {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, KnownValuesInBetween) {
  // For example, InOutQuad at 0.75 is 1 - 0.5 * 0.5 / 2 = 0.875, and OutBounce at 0.5 lies in the
  // second parabola: 0.015625 + 0.75.
  const Point points[] = {
      {Ease::Linear, 0.25F, 0.25F},       {Ease::InQuad, 0.5F, 0.25F},       {Ease::OutQuad, 0.5F, 0.75F},
      {Ease::InOutQuad, 0.25F, 0.125F},   {Ease::InOutQuad, 0.75F, 0.875F},  {Ease::InCubic, 0.5F, 0.125F},
      {Ease::OutCubic, 0.5F, 0.875F},     {Ease::InOutCubic, 0.5F, 0.5F},    {Ease::InSine, 0.5F, 0.2928932F},
      {Ease::OutSine, 0.5F, 0.7071068F},  {Ease::InOutSine, 0.5F, 0.5F},     {Ease::OutBounce, 1.0F / 2.75F, 1.0F},
      {Ease::OutBounce, 0.5F, 0.765625F}, {Ease::InBack, 0.5F, -0.0876975F}, {Ease::OutBack, 0.5F, 1.0876975F},
  };
  for (const Point& p : points) {
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5F) << static_cast<int>(p.ease) << " at " << p.t;
  }
}

TEST(EaseTest, OvershootingCurvesLeaveTheUnitRangeAndElasticSettles) {
  float maxOutBack = 0;
  float minInBack = 0;
  float maxElastic = 0;
  // Samples only the inside of the range, since both ends are fixed by the clamp.
  for (int i = 1; i < 100; ++i) {
    const float t = static_cast<float>(i) / 100.0F;
    maxOutBack = std::max(maxOutBack, Evaluate(Ease::OutBack, t));
    minInBack = std::min(minInBack, Evaluate(Ease::InBack, t));
    maxElastic = std::max(maxElastic, Evaluate(Ease::OutElastic, t));
  }
  EXPECT_GT(maxOutBack, 1.05F);
  EXPECT_LT(minInBack, -0.05F);
  EXPECT_GT(maxElastic, 1.2F);
  EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.9F), 1.0F, 0.01F);
}

}  // namespace
}  // namespace engine

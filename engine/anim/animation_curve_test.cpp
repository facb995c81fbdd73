#include "engine/anim/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(AnimationCurveTest, EvaluatesKeysSegmentsAndClampsOutside) {
  const AnimationCurve linear = AnimationCurve::Linear(1.0F, 10.0F, 3.0F, 20.0F);
  struct Case {
    float t;
    float expected;
  };
  const Case cases[] = {{-5.0F, 10.0F}, {1.0F, 10.0F}, {1.5F, 12.5F}, {2.0F, 15.0F}, {3.0F, 20.0F}, {9.0F, 20.0F}};
  for (const auto& c : cases) EXPECT_NEAR(linear.Evaluate(c.t), c.expected, 1e-4F) << "t = " << c.t;
  EXPECT_EQ(linear.length(), 2u);
  EXPECT_FLOAT_EQ(linear.duration(), 2.0F);
}

TEST(AnimationCurveTest, EaseInOutIsFlatAtTheEndsAndSymmetric) {
  const AnimationCurve ease = AnimationCurve::EaseInOut(0.0F, 0.0F, 1.0F, 1.0F);
  EXPECT_NEAR(ease.Evaluate(0.5F), 0.5F, 1e-5F);
  EXPECT_NEAR(ease.Evaluate(0.25F) + ease.Evaluate(0.75F), 1.0F, 1e-5F);
  // Slower than linear near the start, i.e. the tangent there is flat.
  EXPECT_LT(ease.Evaluate(0.1F), 0.05F);
  EXPECT_GT(ease.Evaluate(0.1F), 0.0F);
}

TEST(AnimationCurveTest, TangentsShapeTheSegmentAsSlopesPerSecond) {
  // Over a 2-second segment from 0 to 0 with a leaving slope of 1/s and an arriving slope
  // of -1/s, Hermite gives h10 * 2 * 1 + h11 * 2 * (-1) at s = 0.5: 0.25 + 0.25.
  AnimationCurve bump({Keyframe{0.0F, 0.0F, 0.0F, 1.0F}, Keyframe{2.0F, 0.0F, -1.0F, 0.0F}});
  EXPECT_NEAR(bump.Evaluate(1.0F), 0.5F, 1e-5F);
  EXPECT_NEAR(bump.Evaluate(0.0F), 0.0F, 1e-6F);
  EXPECT_NEAR(bump.Evaluate(2.0F), 0.0F, 1e-6F);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheEarlierValue) {
  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step({Keyframe{0.0F, 1.0F, 0.0F, inf}, Keyframe{1.0F, 5.0F, 0.0F, 0.0F}});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99F), 1.0F);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0F), 5.0F);
}

TEST(AnimationCurveTest, EmptySingleAndConstantCurves) {
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3.0F), 0.0F);
  AnimationCurve one;
  one.AddKey(2.0F, 7.0F);
  EXPECT_FLOAT_EQ(one.Evaluate(-1.0F), 7.0F);
  EXPECT_FLOAT_EQ(one.Evaluate(10.0F), 7.0F);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0.0F, 1.0F, 4.0F).Evaluate(0.3F), 4.0F);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndReplacesSameTime) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(2.0F, 2.0F), 0u);
  EXPECT_EQ(c.AddKey(0.0F, 0.0F), 0u);
  EXPECT_EQ(c.AddKey(1.0F, 1.0F), 1u);
  EXPECT_EQ(c.AddKey(1.0F, 9.0F), 1u);
  ASSERT_EQ(c.length(), 3u);
  EXPECT_FLOAT_EQ(c.keys[1].value, 9.0F);
  // Keys given out of order to the constructor are sorted.
  AnimationCurve unsorted({Keyframe{1.0F, 1.0F, 1.0F, 1.0F}, Keyframe{0.0F, 0.0F, 1.0F, 1.0F}});
  EXPECT_NEAR(unsorted.Evaluate(0.5F), 0.5F, 1e-5F);
}

}  // namespace
}  // namespace engine

/*
 * Maps a tween's progress to an eased fraction, one closed formula per curve. Evaluate settles
 * both ends before it picks a formula, so the formulas only see t strictly between 0 and 1.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot of the Back curves (about 10 %).
constexpr float kBack = 1.70158F;

// Four parabolas with one steepness, which meet at height 1. The first ends at t = 1/2.75, where
// 7.5625 * t * t = 1; the second dips to 0.75 at t = 1.5/2.75.
float OutBounce(float t) {
  constexpr float n = 7.5625F;
  constexpr float d = 2.75F;
  if (t < 1.0F / d) return n * t * t;
  if (t < 2.0F / d) {
    t -= 1.5F / d;
    return n * t * t + 0.75F;
  }
  if (t < 2.5F / d) {
    t -= 2.25F / d;
    return n * t * t + 0.9375F;
  }
  t -= 2.625F / d;
  return n * t * t + 0.984375F;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0.0F)) return 0.0F;  // also catches NaN
  if (t >= 1.0F) return 1.0F;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0F - std::cos(t * kPi / 2.0F);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0F);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0F) / 2.0F;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0F - (1.0F - t) * (1.0F - t);
    case Ease::InOutQuad:
      return t < 0.5F ? 2.0F * t * t : 1.0F - std::pow(-2.0F * t + 2.0F, 2.0F) / 2.0F;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0F - std::pow(1.0F - t, 3.0F);
    case Ease::InOutCubic:
      return t < 0.5F ? 4.0F * t * t * t : 1.0F - std::pow(-2.0F * t + 2.0F, 3.0F) / 2.0F;
    case Ease::OutBack: {
      // u runs from -1 to 0. At t = 0.5 the terms are -0.3377 and 0.4254, giving about 1.0877.
      const float u = t - 1.0F;
      return 1.0F + (kBack + 1.0F) * u * u * u + kBack * u * u;
    }
    case Ease::InBack:
      return (kBack + 1.0F) * t * t * t - kBack * t * t;
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::OutElastic:
      // The swing shrinks as 2^(-10t). At t = 1 the formula would give about 1.0005, so the early
      // return is what makes the end exact.
      return std::pow(2.0F, -10.0F * t) * std::sin((t * 10.0F - 0.75F) * (2.0F * kPi / 3.0F)) + 1.0F;
  }
  return t;
}

}  // namespace engine

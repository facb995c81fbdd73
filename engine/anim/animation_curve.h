#pragma once
// Keyframed scalar curves: a value over time, shaped by cubic Hermite segments.

#include <cstddef>
#include <vector>

#include "engine/core/serialize.h"

namespace engine {

/// One key of a curve. The tangents are slopes (value per second) of the curve as it
/// arrives at the key (inTangent) and as it leaves it (outTangent). An infinite tangent
/// makes the segment on that side a step that holds the earlier key's value.
struct Keyframe {
  float time = 0.0F;
  float value = 0.0F;
  float inTangent = 0.0F;
  float outTangent = 0.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("time", &Keyframe::time)("value", &Keyframe::value)("inTangent", &Keyframe::inTangent)("outTangent",
                                                                                             &Keyframe::outTangent);
  }
};

/// A curve through keys kept in time order. Before the first key the curve holds the
/// first value and after the last key the last value; an empty curve is 0 everywhere.
struct AnimationCurve {
  std::vector<Keyframe> keys;

  template <typename T>
  static void DescribeFields(T& t) {
    t("keys", &AnimationCurve::keys);
  }

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k);

  [[nodiscard]] float Evaluate(float time) const;
  /// The number of keys (as game code calls it); see duration() for the time span.
  [[nodiscard]] size_t length() const { return keys.size(); }
  /// Time from the first key to the last (0 with fewer than two keys).
  [[nodiscard]] float duration() const;
  /// Inserts a key in time order and returns its index. A key at the same time replaces it.
  size_t AddKey(const Keyframe& key);
  size_t AddKey(float time, float value);

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// An S-shaped curve from (t0, v0) to (t1, v1) with flat ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// The same value from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float value);
};

}  // namespace engine

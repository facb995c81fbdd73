/*
 * Evaluates a keyframed curve as cubic Hermite segments between neighbouring keys, and builds
 * common shapes from two keys. Evaluate finds its segment by binary search and so depends on
 * `keys` being in time order. The constructor sorts and AddKey inserts in place, but code that
 * edits the public vector directly must keep the order itself.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0F;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key strictly after `time`; the segment runs from the key before it.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  // A time strictly between the first and last keys puts `next` after begin() and before end(), so
  // both neighbours exist.
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0.0F) return k1.value;
  // Caught before the sum below, which an infinite slope would make infinite or NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Hermite basis; the tangents are slopes per second, so they scale with the segment length.
  const float h00 = 2.0F * s3 - 3.0F * s2 + 1.0F;
  const float h10 = s3 - 2.0F * s2 + s;
  const float h01 = -2.0F * s3 + 3.0F * s2;
  const float h11 = s3 - s2;
  // Linear(1, 10, 3, 20) at 1.5 has s = 0.25, dt = 2 and slopes of 5: 8.4375 + 1.40625 + 3.125 -
  // 0.46875 = 12.5.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

float AnimationCurve::duration() const {
  if (keys.size() < 2) return 0.0F;
  return keys.back().time - keys.front().time;
}

size_t AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(keys.begin(), keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys.end() && it->time == key.time) {
    *it = key;
  } else {
    it = keys.insert(it, key);
  }
  return static_cast<size_t>(it - keys.begin());
}

size_t AnimationCurve::AddKey(float time, float value) {
  return AddKey(Keyframe{time, value, 0.0F, 0.0F});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Giving both ends the slope of the chord makes the cubic a straight line; equal times would
  // divide by zero.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0F;
  return AnimationCurve({Keyframe{t0, v0, 0.0F, slope}, Keyframe{t1, v1, slope, 0.0F}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({Keyframe{t0, v0, 0.0F, 0.0F}, Keyframe{t1, v1, 0.0F, 0.0F}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({Keyframe{t0, value, 0.0F, 0.0F}, Keyframe{t1, value, 0.0F, 0.0F}});
}

}  // namespace engine

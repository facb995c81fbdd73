#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace engine {

namespace detail {
// Exact at both ends, so a finished tween lands on its end value (and a yoyo on its start).
template <typename V>
V Interpolate(const V& a, const V& b, float f) {
  if (f == 0.0F) return a;
  if (f == 1.0F) return b;
  return a + (b - a) * f;
}
template <>
inline Quat Interpolate(const Quat& a, const Quat& b, float f) {
  if (f == 0.0F) return a;
  if (f == 1.0F) return b;
  return glm::slerp(a, b, f);  // the shorter way round
}
template <>
inline Color Interpolate(const Color& a, const Color& b, float f) {
  if (f == 0.0F) return a;
  if (f == 1.0F) return b;
  // Not clamped: overshooting curves overshoot colours too.
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}
}  // namespace detail

template <typename V>
concept Tweenable = std::is_same_v<V, float> || std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> ||
    std::is_same_v<V, Vec4> || std::is_same_v<V, Quat> || std::is_same_v<V, Color>;

/// The world's tween service. It advances every tween in its BeginFrame, i.e. at the start
/// of each frame (after input, before any Update), by that frame's delta (scaled, or
/// unscaled for tweens set so): values read in Update are already this frame's. A tween
/// created during a frame first moves in the next one, so a one-second tween created before
/// sixty frames of 1/60 s ends, exactly on its end value, on the sixtieth.
class Tweener : public WorldSystem {
 public:
  Tweener() = default;
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  /// The world's tweener, added on first use.
  static Tweener& Of(World& world);

  void BeginFrame(World& world) override;

  /// Tweens whatever `getter` reads and `setter` writes to `end` over `duration` seconds.
  /// The lambdas must stay valid while the tween runs; bind it to an object (SetTarget) when
  /// they reach into one.
  template <Tweenable V, typename Getter, typename Setter>
  Tween To(Getter getter, Setter setter, V end, float duration) {
    auto core = std::make_shared<detail::TweenCore>();
    auto start = std::make_shared<V>();
    core->duration = std::max(0.0F, duration);
    core->capture = [getter = std::move(getter), start] { *start = getter(); };
    core->apply = [setter = std::move(setter), start, end](float f) { setter(detail::Interpolate(*start, end, f)); };
    return Add(std::move(core));
  }

  // Transform shortcuts, bound to the object's life.
  Tween MoveTo(Object& object, Vec3 worldPosition, float duration);
  Tween LocalMoveTo(Object& object, Vec3 localPosition, float duration);
  Tween ScaleTo(Object& object, Vec3 localScale, float duration);
  Tween ScaleTo(Object& object, float uniformScale, float duration);
  Tween RotateTo(Object& object, Quat worldRotation, float duration);
  Tween LocalRotateTo(Object& object, Quat localRotation, float duration);
  /// Euler angles in degrees, turned into a rotation (the shorter way round).
  Tween RotateTo(Object& object, Vec3 worldEulerDegrees, float duration);
  Tween LocalRotateTo(Object& object, Vec3 localEulerDegrees, float duration);

  Sequence CreateSequence();

  /// Kills every tween bound to `target` (also inside sequences); returns how many.
  int KillAll(const Object& target, bool complete = false) {
    return KillAll(static_cast<const void*>(&target), complete);
  }
  int KillAll(const Component& target, bool complete = false) {
    return KillAll(static_cast<const void*>(&target), complete);
  }
  /// Tweens still running at the top level (sequences count once).
  [[nodiscard]] size_t ActiveCount() const;

 private:
  Tween Add(std::shared_ptr<detail::TweenCore> core);
  int KillAll(const void* key, bool complete);

  std::vector<std::shared_ptr<detail::TweenCore>> m_tweens;
};

}  // namespace engine

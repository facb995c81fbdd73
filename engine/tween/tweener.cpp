/*
 * Owns the world's running tweens and advances them once per frame. New tweens and sequences go
 * into one shared list, which keeps them alive even when the caller drops the handle. BeginFrame
 * moves the top-level ones on and then removes those that are finished, killed or nested in a
 * sequence. The transform shortcuts build on To and bind the result to the object's life.
 */
#include "engine/tween/tweener.h"

#include <algorithm>

#include "engine/core/object.h"

namespace engine {

Tweener& Tweener::Of(World& world) {
  if (auto* existing = world.GetSystem<Tweener>()) return *existing;
  return *world.AddSystem(std::make_unique<Tweener>());
}

void Tweener::BeginFrame(World& world) {
  const double scaled = world.time().deltaTime;
  const double unscaled = world.time().unscaledDeltaTime;
  // Tweens created by callbacks during this pass are appended and wait for the next frame.
  const size_t count = m_tweens.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<detail::TweenCore> core = m_tweens[i];  // the vector may grow meanwhile
    // A nested tween is rendered by its sequence; advancing it here too would run it on a second
    // clock.
    if (core->nested) continue;
    core->Advance(core->unscaled ? unscaled : scaled);
  }
  // Removal waits until the loop is over, so indices stay valid while callbacks run. Tweens killed
  // between frames also leave the list here.
  std::erase_if(m_tweens, [](const auto& core) { return core->nested || !core->Active(); });
}

Tween Tweener::Add(std::shared_ptr<detail::TweenCore> core) {
  m_tweens.push_back(core);
  return Tween(std::move(core));
}

// The sequence must get its contents before the next BeginFrame: with zero length and no delay it
// would complete there at once.
Sequence Tweener::CreateSequence() {
  auto core = std::make_shared<detail::TweenCore>();
  core->isSequence = true;
  core->ease = Ease::Linear;
  m_tweens.push_back(core);
  return Sequence(std::move(core));
}

// Keys are compared by address, so a tween bound to a component is not matched by its object.
// `complete` applies to top-level matches; matches inside a sequence are killed without
// completing. Tweens already finished or killed count as 0.
int Tweener::KillAll(const void* key, bool complete) {
  int n = 0;
  // Completing may run callbacks that add tweens, so walk a copy.
  std::vector<std::shared_ptr<detail::TweenCore>> tweens = m_tweens;
  for (auto& core : tweens) {
    if (!core->nested) n += core->KillBound(key, complete);
  }
  return n;
}

// Filters the list because ended and nested tweens stay in it until the next BeginFrame.
size_t Tweener::ActiveCount() const {
  return static_cast<size_t>(std::count_if(m_tweens.begin(), m_tweens.end(),
                                           [](const auto& core) { return !core->nested && core->Active(); }));
}

namespace {
// Builds a tween on one transform property. Both lambdas test the Ref before each access, and
// SetTarget lets the tween be killed before it is rendered again once the object is gone. It also
// supplies the key that KillAll looks for.
template <typename V, typename Get, typename Set>
Tween Shortcut(Tweener& tweener, Object& object, V end, float duration, Get get, Set set) {
  Ref<Object> ref(&object);
  Tween t = tweener.To([ref, get] { return ref ? get(ref->transform()) : V{}; },
                       [ref, set](V v) {
                         if (ref) set(ref->transform(), v);
                       },
                       end, duration);
  t.SetTarget(object);
  return t;
}
}  // namespace

// Start and end are both world positions, so the path is interpolated in world space even under a
// parent.
Tween Tweener::MoveTo(Object& object, Vec3 worldPosition, float duration) {
  return Shortcut(
      *this, object, worldPosition, duration, [](Transform& t) { return t.position(); },
      [](Transform& t, Vec3 v) { t.SetPosition(v); });
}

Tween Tweener::LocalMoveTo(Object& object, Vec3 localPosition, float duration) {
  return Shortcut(
      *this, object, localPosition, duration, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, Vec3 v) { t.SetLocalPosition(v); });
}

Tween Tweener::ScaleTo(Object& object, Vec3 localScale, float duration) {
  return Shortcut(
      *this, object, localScale, duration, [](Transform& t) { return t.localScale(); },
      [](Transform& t, Vec3 v) { t.SetLocalScale(v); });
}

Tween Tweener::ScaleTo(Object& object, float uniformScale, float duration) {
  return ScaleTo(object, Vec3(uniformScale), duration);
}

Tween Tweener::RotateTo(Object& object, Quat worldRotation, float duration) {
  return Shortcut(
      *this, object, worldRotation, duration, [](Transform& t) { return t.rotation(); },
      [](Transform& t, Quat q) { t.SetRotation(q); });
}

Tween Tweener::LocalRotateTo(Object& object, Quat localRotation, float duration) {
  return Shortcut(
      *this, object, localRotation, duration, [](Transform& t) { return t.localRotation(); },
      [](Transform& t, Quat q) { t.SetLocalRotation(q); });
}

// Only the final orientation survives the conversion, not the number of turns: from no rotation,
// 270 degrees about one axis plays as 90 degrees the other way, and 360 shows no turn.
Tween Tweener::RotateTo(Object& object, Vec3 worldEulerDegrees, float duration) {
  return RotateTo(object, QuatFromEulerDegrees(worldEulerDegrees), duration);
}

Tween Tweener::LocalRotateTo(Object& object, Vec3 localEulerDegrees, float duration) {
  return LocalRotateTo(object, QuatFromEulerDegrees(localEulerDegrees), duration);
}

}  // namespace engine

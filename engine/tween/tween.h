#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/serialize.h"
#include "engine/tween/ease.h"

namespace engine {

class Object;
class Component;

/// What a tween does after each pass: start over, or run back to where it began.
enum class LoopType { Restart, Yoyo };

namespace detail {

/// The state behind a Tween handle: a value tween (leaf) or a sequence of tweens. Times are
/// in seconds; a tween's timeline is its delay followed by its loops.
struct TweenCore {
  // Settings.
  double duration = 0;
  double delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  bool hasTarget = false;
  std::weak_ptr<char> targetLife;
  const void* targetKey = nullptr;

  // A value tween reads its start value when it first plays, then applies eased fractions.
  std::function<void()> capture;
  std::function<void(float)> apply;
  bool captured = false;

  // A sequence: tweens and callbacks placed on its timeline.
  struct Item {
    double at = 0;
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
  };
  bool isSequence = false;
  std::vector<Item> items;
  double sequenceLength = 0;
  double lastStart = 0;  // where the last appended tween began (for Join)
  double playhead = -1;  // last rendered time in the current pass (for callbacks)

  // Progress.
  double elapsed = 0;  // top level only: time since the tween was created
  int64_t loop = 0;
  bool started = false;
  bool finished = false;  // a nested tween reached its end in the current pass of its sequence
  bool completed = false;
  bool killed = false;
  bool nested = false;

  [[nodiscard]] double LoopLength() const { return isSequence ? sequenceLength : duration; }
  [[nodiscard]] int LoopCount() const { return loops == 0 ? 1 : loops; }
  /// Delay plus every loop; infinite for endless loops.
  [[nodiscard]] double TotalLength() const;
  [[nodiscard]] bool TargetAlive() const { return !hasTarget || !targetLife.expired(); }
  [[nodiscard]] bool Active() const { return !killed && !completed && TargetAlive(); }

  /// Top level: moves the timeline on by `dt` and completes when it reaches the end.
  void Advance(double dt);
  /// Shows the state at time `x` of the timeline; true when `x` is at or past its end.
  bool Goto(double x);
  void Kill(bool complete);
  /// Kills this tween and, for a sequence, everything in it bound to `key` (or all of it).
  int KillBound(const void* key, bool complete);

 private:
  void RenderLoop(int64_t index, double local);
  void RenderSequence(double t, bool forward);
  void EnterLoop(int64_t index);
  void KillChildren();
};

}  // namespace detail

/// A handle to a running tween (copyable; all copies control the same tween). Settings are
/// meant to be chained right after creation, before the tween's first frame:
///
///   Tweener::Of(world).LocalMoveTo(lid, Vec3(0, 1, 0), 0.5F).SetEase(Ease::OutBack).OnComplete(Open);
///
/// The default curve is OutQuad. A value tween reads its start value when it starts to play
/// (after its delay), so a tween queued behind another starts from where the first ended.
/// An empty handle ignores every call.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : m_core(std::move(core)) {}

  Tween& SetEase(Ease ease);
  /// Seconds before the first loop starts (once, not per loop).
  Tween& SetDelay(float seconds);
  /// `count` passes in all (-1: forever). Yoyo runs every other pass backwards, so an even
  /// count ends where the tween began.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  /// True: driven by unscaled time (keeps running while the game is paused by time scale).
  Tween& SetUpdate(bool unscaled);
  /// Called once when the tween reaches its end (or on Complete), never when it is killed.
  Tween& OnComplete(std::function<void()> fn);
  /// Called after every change of the value.
  Tween& OnUpdate(std::function<void()> fn);
  /// Binds the tween to an object's or component's life: once it is destroyed the tween is
  /// killed without completing and never touches it again. The shortcuts do this themselves.
  Tween& SetTarget(const Object& target);
  Tween& SetTarget(const Component& target);

  /// Stops the tween where it is; with `complete`, jumps to the end first (OnComplete runs).
  void Kill(bool complete = false);
  /// Jumps to the end and completes (for endless loops: the end of the current pass).
  void Complete() { Kill(true); }
  /// False once completed, killed, or its target destroyed.
  [[nodiscard]] bool IsActive() const { return m_core && m_core->Active(); }
  /// Length of the whole timeline in seconds (delay and loops included; infinite if endless).
  [[nodiscard]] double TotalDuration() const { return m_core ? m_core->TotalLength() : 0.0; }

  [[nodiscard]] const std::shared_ptr<detail::TweenCore>& core() const { return m_core; }

 protected:
  std::shared_ptr<detail::TweenCore> m_core;
};

}  // namespace engine

DEFUSE_ENUM_NAMES(engine::LoopType, {"Restart", engine::LoopType::Restart}, {"Yoyo", engine::LoopType::Yoyo});

#pragma once

#include <functional>

#include "engine/tween/tween.h"

namespace engine {

/// Tweens and callbacks laid out on one timeline, played as one tween (with its own delay,
/// loops, OnComplete). Build it right after creation, before its first frame; a tween added
/// to a sequence is driven by the sequence alone. A tween inside whose target is destroyed
/// is dropped while the rest plays on. Ease settings of the sequence itself are ignored.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

  /// Starts `tween` when everything added so far has ended.
  Sequence& Append(const Tween& tween);
  /// Starts `tween` together with the last appended one.
  Sequence& Join(const Tween& tween);
  /// Starts `tween` at `seconds` from the start of the sequence.
  Sequence& Insert(float seconds, const Tween& tween);
  /// Waits `seconds` before whatever is appended next.
  Sequence& AppendInterval(float seconds);
  /// Calls `fn` when the sequence reaches the current end of its timeline (once per pass).
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float seconds, std::function<void()> fn);

  /// Length of one pass in seconds.
  [[nodiscard]] double Duration() const { return m_core ? m_core->sequenceLength : 0.0; }

 private:
  bool Adopt(const Tween& tween);
};

}  // namespace engine

#include "engine/tween/tween.h"

#include <cmath>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

namespace detail {

namespace {
// Frame deltas are floats summed in doubles; a tween counts as finished within this margin
// so that sixty frames of 1/60 s end a one-second tween on the sixtieth frame.
constexpr double kEpsilon = 1e-6;
}  // namespace

double TweenCore::TotalLength() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return delay + LoopLength() * LoopCount();
}

void TweenCore::Advance(double dt) {
  if (killed || completed) return;
  if (!TargetAlive()) {
    Kill(false);
    return;
  }
  elapsed += dt;
  const bool ended = Goto(elapsed);
  if (!ended || killed || completed) return;  // a callback may have killed or completed it
  completed = true;
  KillChildren();
  if (onComplete) {
    std::function<void()> fn = onComplete;  // the callback may release the last handle
    fn();
  }
}

bool TweenCore::Goto(double x) {
  const double length = LoopLength();
  const int count = LoopCount();
  if (x < delay) {
    if (started) RenderLoop(0, 0);  // a sequence running backwards rewinds it
    return false;
  }
  started = true;
  const double e = x - delay;
  if (length <= kEpsilon) {
    // Nothing to animate: the end state at once, even for endless loops.
    RenderLoop(count > 0 ? count - 1 : 0, length);
    return true;
  }
  if (count > 0 && e >= length * count - kEpsilon) {
    const int64_t last = count - 1;
    if (loop < last) {
      RenderLoop(loop, length);
      EnterLoop(last);
    }
    RenderLoop(last, length);
    return true;
  }
  int64_t index = static_cast<int64_t>(std::floor(e / length));
  if (count > 0) index = std::min<int64_t>(index, count - 1);
  const double local = e - static_cast<double>(index) * length;
  if (index != loop) {
    // Passing into a later pass shows the end of the one left, so nothing is skipped over
    // (callbacks at the end of a sequence, the exact end value of a restart loop).
    if (index > loop) RenderLoop(loop, length);
    EnterLoop(index);
  }
  RenderLoop(index, local);
  return false;
}

void TweenCore::EnterLoop(int64_t index) {
  loop = index;
  playhead = -1;
  for (auto& item : items) {
    if (item.tween) item.tween->finished = false;
  }
}

void TweenCore::RenderLoop(int64_t index, double local) {
  const double length = LoopLength();
  const bool backwards = loopType == LoopType::Yoyo && (index % 2) == 1;
  const double t = backwards ? length - local : local;
  if (isSequence) {
    RenderSequence(t, !backwards);
  } else {
    if (!captured) {
      if (capture) capture();
      captured = true;
    }
    const float fraction = length > 0 ? static_cast<float>(t / length) : 1.0F;
    if (apply) apply(Evaluate(ease, fraction));
  }
  if (onUpdate) onUpdate();
}

void TweenCore::RenderSequence(double t, bool forward) {
  // Tweens not reached yet but played before (an earlier pass, or a backwards pass) are
  // rewound first, latest first; then the reached ones are shown in order, so that when
  // several animate the same property the one nearest to `t` has the last word.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    TweenCore* child = it->tween.get();
    if (!child || child->killed || t >= it->at || !child->started) continue;
    if (!child->TargetAlive()) {
      child->Kill(false);
      continue;
    }
    child->Goto(0);
  }
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (!item.tween) {
      if (item.callback && forward && playhead < item.at && item.at <= t) {
        std::function<void()> fn = item.callback;
        fn();
        if (killed) return;
      }
      continue;
    }
    TweenCore* child = item.tween.get();
    if (child->killed || t < item.at) continue;
    if (!child->TargetAlive()) {
      child->Kill(false);
      continue;
    }
    const bool ended = child->Goto(t - item.at);
    if (ended && forward && !child->finished) {
      child->finished = true;
      if (child->onComplete) {
        std::function<void()> fn = child->onComplete;
        fn();
        if (killed) return;
      }
    }
  }
  playhead = t;
}

void TweenCore::Kill(bool complete) {
  if (killed || completed) return;
  if (complete && TargetAlive()) {
    const double end = loops < 0 ? delay + LoopLength() * static_cast<double>(loop + 1) : TotalLength();
    Goto(end);
    if (killed || completed) return;
    completed = true;
    KillChildren();
    if (onComplete) {
      std::function<void()> fn = onComplete;
      fn();
    }
    return;
  }
  killed = true;
  KillChildren();
}

void TweenCore::KillChildren() {
  for (auto& item : items) {
    if (item.tween) item.tween->Kill(false);
  }
}

int TweenCore::KillBound(const void* key, bool complete) {
  if (killed || completed) return 0;
  if (targetKey == key) {
    Kill(complete);
    return 1;
  }
  int n = 0;
  for (auto& item : items) {
    if (item.tween) n += item.tween->KillBound(key, false);
  }
  return n;
}

}  // namespace detail

Tween& Tween::SetEase(Ease ease) {
  if (m_core) m_core->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (m_core) m_core->delay = std::max(0.0F, seconds);
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (m_core) {
    m_core->loops = count < 0 ? -1 : count;
    m_core->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
  if (m_core) m_core->unscaled = unscaled;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (m_core) m_core->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (m_core) m_core->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::SetTarget(const Object& target) {
  if (m_core) {
    m_core->hasTarget = true;
    m_core->targetLife = target.Life().Watch();
    m_core->targetKey = &target;
  }
  return *this;
}

Tween& Tween::SetTarget(const Component& target) {
  if (m_core) {
    m_core->hasTarget = true;
    m_core->targetLife = target.Life().Watch();
    m_core->targetKey = &target;
  }
  return *this;
}

void Tween::Kill(bool complete) {
  if (m_core) m_core->Kill(complete);
}

}  // namespace engine

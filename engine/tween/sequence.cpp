/*
 * Builds a sequence's timeline as a list of items, each with a start time and either a tween or a
 * callback. Two numbers in the shared core steer placement: the length so far, where appended
 * items go, and the last start, which Join reuses. Without a core, the calls change nothing.
 */
#include "engine/tween/sequence.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

bool Sequence::Adopt(const Tween& tween) {
  const auto& child = tween.core();
  if (!m_core || !child) return false;
  if (child == m_core || child->nested || child->started || !child->Active()) {
    log::Warning("Sequence: a tween that is already playing, finished or in a sequence cannot be added");
    return false;
  }
  // An endless child would have no finite length to place later items after.
  if (child->loops < 0) {
    log::Warning("Sequence: a tween with endless loops cannot be nested; it plays once");
    child->loops = 1;
  }
  child->nested = true;
  return true;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (!Adopt(tween)) return *this;
  const double at = m_core->sequenceLength;
  m_core->items.push_back({at, tween.core(), nullptr});
  m_core->lastStart = at;
  // The child's length is read once, here, so set anything that changes it beforehand.
  m_core->sequenceLength = at + tween.core()->TotalLength();
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (!Adopt(tween)) return *this;
  const double at = m_core->lastStart;
  m_core->items.push_back({at, tween.core(), nullptr});
  // Joining 2 s to an appended 1 s tween makes the length 2, so the next Append starts at 2.
  m_core->sequenceLength = std::max(m_core->sequenceLength, at + tween.core()->TotalLength());
  return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
  if (!Adopt(tween)) return *this;
  // Negative times become 0. The last start stays as it was, so a later Join ignores inserted
  // tweens.
  const double at = std::max(0.0F, seconds);
  m_core->items.push_back({at, tween.core(), nullptr});
  m_core->sequenceLength = std::max(m_core->sequenceLength, at + tween.core()->TotalLength());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (m_core) {
    // A Join right after an interval starts with the gap, not after it.
    m_core->lastStart = m_core->sequenceLength;
    m_core->sequenceLength += std::max(0.0F, seconds);
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (m_core) m_core->items.push_back({m_core->sequenceLength, nullptr, std::move(fn)});
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
  if (m_core) {
    const double at = std::max(0.0F, seconds);
    m_core->items.push_back({at, nullptr, std::move(fn)});
    m_core->sequenceLength = std::max(m_core->sequenceLength, at);
  }
  return *this;
}

}  // namespace engine

/*
 * Collects pointer events in a queue and turns them into one frame's worth of button, scroll and
 * touch state. The Queue methods only append and BeginFrame alone consumes, so what the queries
 * read stays put between two calls of it. An event that can't share a frame with an earlier one
 * goes into a deferred list together with everything behind it, and that list becomes the queue
 * for the next frame.
 */
#include "engine/core/input.h"

#include <algorithm>

namespace engine {

bool Input::anyPressThisFrame() const {
  for (bool d : m_down) {
    if (d) return true;
  }
  return std::any_of(m_touches.begin(), m_touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

void Input::QueueMouseMove(Vec2 position) {
  m_queue.push_back({Pending::MouseMove, 0, false, {}, position, 0});
}

void Input::QueueMouseButton(int button, bool down, Vec2 position) {
  m_queue.push_back({Pending::MouseButton, button, down, {}, position, 0});
}

void Input::QueueScroll(float delta) {
  m_queue.push_back({Pending::Scroll, 0, false, {}, {}, delta});
}

void Input::QueueTouch(int fingerId, TouchPhase phase, Vec2 position) {
  m_queue.push_back({Pending::TouchEvt, fingerId, false, phase, position, 0});
}

void Input::QueueReleaseAll() {
  m_queue.push_back({Pending::ReleaseAll, 0, false, {}, {}, 0});
}

void Input::BeginFrame() {
  // Touches that ended last frame are gone; the rest are stationary until they move.
  std::erase_if(m_touches,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : m_touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0F);
  }
  // The edge flags and the scroll sum last one frame; m_held is left alone because it carries over
  // until a release.
  for (int b = 0; b < kMouseButtons; ++b) m_down[b] = m_up[b] = false;
  m_scroll = 0.0F;

  bool buttonChanged[kMouseButtons] = {};
  std::vector<int> fingersChanged;
  std::deque<Pending> deferred;
  while (!m_queue.empty()) {
    Pending e = m_queue.front();
    m_queue.pop_front();
    if (!deferred.empty()) {  // keep order once something had to wait
      deferred.push_back(e);
      continue;
    }
    switch (e.kind) {
      case Pending::MouseMove:
        m_mousePosition = e.position;
        break;
      case Pending::Scroll:
        m_scroll += e.scroll;
        break;
      case Pending::MouseButton: {
        if (!Valid(e.id)) break;
        // One change per button and frame: with press, release, press queued at once, the first
        // press lands in this frame, the release in the next and the second press in the one
        // after.
        if (buttonChanged[e.id]) {
          deferred.push_back(e);
          break;
        }
        // The pointer moves even when the button already had this state and no edge is raised.
        m_mousePosition = e.position;
        if (e.down && !m_held[e.id]) {
          m_held[e.id] = true;
          m_down[e.id] = true;
          buttonChanged[e.id] = true;
        } else if (!e.down && m_held[e.id]) {
          m_held[e.id] = false;
          m_up[e.id] = true;
          buttonChanged[e.id] = true;
        }
        break;
      }
      case Pending::TouchEvt: {
        auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        const bool changed = std::find(fingersChanged.begin(), fingersChanged.end(), e.id) != fingersChanged.end();
        if (e.phase == TouchPhase::Began) {
          if (it != m_touches.end()) {
            deferred.push_back(e);  // the old touch with this id must end first
            break;
          }
          m_touches.push_back(Touch{e.id, e.position, Vec2(0.0F), TouchPhase::Began, 1});
          fingersChanged.push_back(e.id);
        } else if (it != m_touches.end()) {
          if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
            // Summed rather than assigned, so that several moves in one frame add up: x going 10,
            // 12, 15 gives a delta of 5.
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            // A touch that began this frame keeps Began even when it moves, or the press would go
            // unseen.
            if (it->phase == TouchPhase::Stationary && it->deltaPosition != Vec2(0.0F)) it->phase = TouchPhase::Moved;
          } else {  // Ended / Canceled
            // Ending it now would overwrite Began before any query had seen it.
            if (changed && it->phase == TouchPhase::Began) {
              deferred.push_back(e);
              break;
            }
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            it->phase = e.phase;
            fingersChanged.push_back(e.id);
          }
        }
        break;
      }
      case Pending::ReleaseAll: {
        for (int b = 0; b < kMouseButtons; ++b) {
          if (m_held[b]) {
            m_held[b] = false;
            m_up[b] = true;
          }
        }
        // The touches stay listed as Canceled for this frame and are erased at the start of the
        // next.
        for (auto& t : m_touches) t.phase = TouchPhase::Canceled;
        break;
      }
    }
  }
  m_queue = std::move(deferred);
}

}  // namespace engine

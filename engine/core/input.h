#pragma once
// Pointer input. Screen coordinates are pixels with the origin at the lower-left corner of
// the window, y up. SDL (in the window) and tests / the automation driver (injected events)
// feed the same queue; the world applies it at the start of each frame.

#include <deque>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0F};
  Vec2 deltaPosition{0.0F};
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

class Input {
 public:
  static constexpr int kMouseButtons = 3;

  // Queries, valid for the current frame.
  [[nodiscard]] Vec2 mousePosition() const { return m_mousePosition; }
  [[nodiscard]] bool GetMouseButton(int button) const { return Valid(button) && m_held[button]; }
  [[nodiscard]] bool GetMouseButtonDown(int button) const { return Valid(button) && m_down[button]; }
  [[nodiscard]] bool GetMouseButtonUp(int button) const { return Valid(button) && m_up[button]; }
  [[nodiscard]] float mouseScrollDelta() const { return m_scroll; }
  [[nodiscard]] int touchCount() const { return static_cast<int>(m_touches.size()); }
  [[nodiscard]] const Touch& GetTouch(int index) const { return m_touches.at(static_cast<size_t>(index)); }
  [[nodiscard]] const std::vector<Touch>& touches() const { return m_touches; }
  /// True when any touch or mouse button was pressed this frame.
  [[nodiscard]] bool anyPressThisFrame() const;

  // Feeding. Events are queued and take effect at the next frame's input step. A press and
  // its release never land in the same frame: the release waits one frame, so a quick tap
  // is always seen as down, then up.
  void QueueMouseMove(Vec2 position);
  void QueueMouseButton(int button, bool down, Vec2 position);
  void QueueScroll(float delta);
  void QueueTouch(int fingerId, TouchPhase phase, Vec2 position);
  /// Drops every held button and touch (focus loss).
  void QueueReleaseAll();

  /// Applies the queued events for a new frame (called by the world).
  void BeginFrame();

 private:
  struct Pending {
    enum Kind { MouseMove, MouseButton, Scroll, TouchEvt, ReleaseAll } kind;
    int id = 0;
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0F};
    float scroll = 0.0F;
  };
  static bool Valid(int b) { return b >= 0 && b < kMouseButtons; }

  std::deque<Pending> m_queue;
  Vec2 m_mousePosition{0.0F};
  bool m_held[kMouseButtons] = {};
  bool m_down[kMouseButtons] = {};
  bool m_up[kMouseButtons] = {};
  float m_scroll = 0.0F;
  std::vector<Touch> m_touches;
};

/// Screen facts: size in pixels, density and the safe area (pixels, lower-left origin).
struct Screen {
  int width = 1080;
  int height = 1920;
  float dpi = 160.0F;
  Rect safeArea{0, 0, 1080, 1920};
  [[nodiscard]] bool portrait() const { return height >= width; }
};

}  // namespace engine

#pragma once

#include <map>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

/// Turns pointer input into UI events. Every frame, right after input is applied, it
/// brings layouts up to date and then, for the mouse (left button, pointer id -1) and each
/// touch (its finger id), hit-tests the canvases and delivers press, release, click, drag
/// and enter/exit events to the handler interfaces of pointer_event_data.h.
///
/// A press goes to the nearest pointer-down handler above the top-most hit (or, lacking
/// one, the nearest click handler); the release goes back to it, and it is clicked when the
/// release happens over the same click handler. A drag starts once the pointer has moved
/// kDragThreshold pixels from the press; when the drag handler is another object the press
/// is released without a click, so scroll views can hold buttons. The mouse wheel goes to
/// the nearest scroll handler under the mouse. An idle mouse (no movement, no button) is
/// not hit-tested again, so its enter/exit state refreshes when it next moves.
class EventSystem : public WorldSystem {
 public:
  static constexpr float kDragThreshold = 10.0F;

  /// The world's event system, added on first use.
  static EventSystem& Of(World& world);

  void BeginFrame(World& world) override;

  /// True when the pointer (the mouse for -1, else a touch's finger id) is over a
  /// raycast-target graphic of any canvas. A finger that is not down is over nothing.
  [[nodiscard]] bool IsPointerOverUI(int pointerId = PointerEventData::kMousePointerId) const;
  /// Every raycast-target graphic under a screen point, top-most first: higher sortingOrder
  /// canvases first, then later drawn before earlier.
  [[nodiscard]] std::vector<UiHit> RaycastAll(Vec2 screenPosition) const;
  /// The object that took the press of a pointer that is down (or null).
  [[nodiscard]] Object* currentPressed(int pointerId) const;
  /// The world this system last ran in (set on the first frame; Of sets it at once).
  [[nodiscard]] World* world() const { return m_world; }

 private:
  struct PointerState {
    Ref<Object> press;
    Ref<Object> rawPress;
    Ref<Object> drag;
    Ref<Object> enter;
    UiHit pressHit;
    Vec2 pressPosition{0.0F};
    Vec2 position{0.0F};
    bool hasPosition = false;
    bool down = false;
    bool dragging = false;
    bool eligibleForClick = false;
  };

  void Process(PointerState& s, int id, Vec2 position, bool pressed, bool released, bool canceled);
  void Press(PointerState& s, PointerEventData& data, const UiHit& hit);
  void Release(PointerState& s, PointerEventData& data, bool canceled);
  void UpdateEnter(PointerState& s, PointerEventData& data, Object* over);
  static PointerEventData MakeData(const PointerState& s, int id, Vec2 position, Vec2 delta);

  World* m_world = nullptr;
  std::map<int, PointerState> m_pointers;
};

}  // namespace engine

#pragma once
// What the event system tells UI components about a pointer (the mouse, id -1, or a touch,
// its finger id), and the handler interfaces components implement to hear about it. The
// event system delivers each event to the nearest object, from the hit object up through
// its parents, that has an enabled component implementing the interface; every such
// component on that object receives it.

#include "engine/core/math.h"

namespace engine {

class Object;
class Graphic;

/// One hit of a UI ray cast. `depth` grows with drawing order inside a canvas (higher is
/// drawn later, so on top).
struct UiHit {
  Object* object = nullptr;
  Graphic* graphic = nullptr;
  int depth = 0;
  int sortingOrder = 0;
};

struct PointerEventData {
  static constexpr int kMousePointerId = -1;

  int pointerId = kMousePointerId;
  Vec2 position{0.0F};
  Vec2 pressPosition{0.0F};
  /// Movement since the previous frame, in screen pixels.
  Vec2 delta{0.0F};
  /// The object that received the press (or would receive the click); null once a drag
  /// took the pointer over.
  Object* pointerPress = nullptr;
  /// The top-most object under the pointer when it was pressed.
  Object* rawPointerPress = nullptr;
  Object* pointerDrag = nullptr;
  /// The top-most object under the pointer now.
  Object* pointerEnter = nullptr;
  UiHit pointerCurrentRaycast;
  UiHit pointerPressRaycast;
  bool dragging = false;
  bool eligibleForClick = false;
  /// Mouse wheel notches this frame (positive: away from the user); scroll events only.
  float scrollDelta = 0.0F;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

/// Raised on release when the pointer is still over the object that took the press.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

/// Raised once the pointer has moved past the drag threshold while pressed.
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

/// The mouse wheel turned over the object.
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& eventData) = 0;
};

}  // namespace engine

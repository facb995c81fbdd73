#pragma once

#include "engine/core/event.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class MovementType {
  Unrestricted,  // the content may be dragged anywhere
  Elastic,       // it may be pulled past the edges and springs back on release
  Clamped,       // it never leaves the viewport's edges
};

/// A scroll view: dragging inside it moves `content` within `viewport` (its own rectangle
/// when unset). `content` is expected to be a child of the viewport. With inertia the
/// content keeps moving after a release and slows down by decelerationRate per second.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  DEFUSE_COMPONENT(ScrollRect)
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  /// Seconds the elastic spring takes to settle (roughly).
  float elasticity = 0.1F;
  bool inertia = true;
  float decelerationRate = 0.135F;
  /// Canvas units the content moves per mouse-wheel notch.
  float scrollSensitivity = 60.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("content", &ScrollRect::content)("viewport", &ScrollRect::viewport)("horizontal", &ScrollRect::horizontal)(
        "vertical", &ScrollRect::vertical)("movementType", &ScrollRect::movementType)(
        "elasticity", &ScrollRect::elasticity)("inertia", &ScrollRect::inertia)("decelerationRate",
                                                                                &ScrollRect::decelerationRate);
  }

  /// Raised with normalizedPosition whenever the content moves.
  Event<Vec2> onValueChanged;

  /// 0..1 on each axis: 0 shows the content's left / bottom edge, 1 its right / top edge.
  [[nodiscard]] Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 value);
  [[nodiscard]] float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  [[nodiscard]] float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);
  [[nodiscard]] Vec2 velocity() const { return m_velocity; }
  void StopMovement() { m_velocity = Vec2(0.0F); }
  [[nodiscard]] bool isDragging() const { return m_dragging; }

  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;
  /// The wheel scrolls vertically (horizontally when only that axis scrolls); turning it
  /// away from the user reveals what is above.
  void OnScroll(const PointerEventData& eventData) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vec2 min{0.0F};
    Vec2 max{0.0F};
    [[nodiscard]] Vec2 size() const { return max - min; }
  };
  [[nodiscard]] RectTransform* Viewport() const;
  /// The viewport's rectangle and the content's (grown to the viewport's size when
  /// smaller), both in the viewport's local space.
  [[nodiscard]] Bounds ViewBounds() const;
  [[nodiscard]] Bounds ContentBounds() const;
  /// How far the content, moved by `delta`, lies past the viewport's edges.
  [[nodiscard]] Vec2 CalculateOffset(Vec2 delta) const;
  /// Moves the content by a vector in viewport space, on the enabled axes.
  void MoveContent(Vec2 viewportDelta);
  void NotifyIfMoved();

  bool m_dragging = false;
  Vec2 m_pointerStart{0.0F};
  Vec2 m_contentStart{0.0F};
  Vec2 m_velocity{0.0F};
  Vec2 m_lastPosition{-1.0F};
  Vec2 m_prevContentPosition{0.0F};
};

}  // namespace engine

DEFUSE_ENUM_NAMES(engine::MovementType, {"Unrestricted", engine::MovementType::Unrestricted},
                  {"Elastic", engine::MovementType::Elastic}, {"Clamped", engine::MovementType::Clamped});

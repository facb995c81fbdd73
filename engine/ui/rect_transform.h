#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// A 2D affine map (column-major 3x3) from a rectangle's local space to screen pixels.
using UiMatrix = glm::mat3;

/// Where a UI element lives: its local rectangle (origin at its pivot) and the map from
/// that space to screen pixels (lower-left origin, y up).
struct RectFrame {
  UiMatrix toScreen{1.0F};
  Rect rect;
};

/// Placement of a UI element inside its parent's rectangle, the way common engines define
/// it: the anchors are fractions of the parent rectangle, the element's size is
/// (anchorMax - anchorMin) * parentSize + sizeDelta, and anchoredPosition is the offset of
/// the pivot from the anchor point (the anchor rectangle interpolated by the pivot).
///
/// The object's Transform contributes its localScale (x, y) and its rotation about Z; its
/// localPosition is not used for UI objects (the RectTransform owns the placement).
/// Objects without a RectTransform inside a canvas pass their parent's rectangle through.
class RectTransform final : public Component {
  DEFUSE_COMPONENT(RectTransform)
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  Vec2 anchorMin{0.5F, 0.5F};
  Vec2 anchorMax{0.5F, 0.5F};
  Vec2 pivot{0.5F, 0.5F};
  Vec2 anchoredPosition{0.0F, 0.0F};
  Vec2 sizeDelta{100.0F, 100.0F};

  template <typename T>
  static void DescribeFields(T& t) {
    t("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax)("pivot", &RectTransform::pivot)(
        "anchoredPosition", &RectTransform::anchoredPosition)("sizeDelta", &RectTransform::sizeDelta);
  }

  /// The local rectangle: lower-left corner relative to the pivot, and size.
  [[nodiscard]] Rect rect() const;
  /// Corners in screen pixels: lower-left, upper-left, upper-right, lower-right (the order
  /// common engines use for GetWorldCorners).
  [[nodiscard]] std::array<Vec2, 4> GetWorldCorners() const;
  void GetWorldCorners(Vec2 out[4]) const;
  /// The pivot in screen pixels.
  [[nodiscard]] Vec2 screenPosition() const;
  /// Moves the element so that its pivot lands on a screen point.
  void SetScreenPosition(Vec2 screenPoint);
  /// A screen point in this element's local space (pivot origin).
  [[nodiscard]] Vec2 ScreenToLocal(Vec2 screenPoint) const;
  [[nodiscard]] bool ContainsScreenPoint(Vec2 screenPoint) const;

  /// Sets the size along one axis keeping the anchors (adjusts sizeDelta).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Anchors the element to one edge of its parent at `inset` from it, with `size`.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  /// Size inside a parent rectangle of the given size.
  [[nodiscard]] Vec2 SizeIn(Vec2 parentSize) const { return (anchorMax - anchorMin) * parentSize + sizeDelta; }
  /// This element's frame given its parent's.
  [[nodiscard]] RectFrame ComputeFrame(const RectFrame& parent) const;

  /// The frame of any object: a root canvas spans the scaled screen, a RectTransform is
  /// placed inside its parent's frame, anything else passes its parent's frame through, and
  /// outside every canvas the parent is the screen itself.
  static RectFrame FrameOf(const Object& object);
  /// The frame an object's parent gives it.
  static RectFrame ParentFrameOf(const Object& object);
};

namespace ui {
UiMatrix Translate(Vec2 t);
UiMatrix Scale(Vec2 s);
UiMatrix RotateDegrees(float degrees);
inline Vec2 Apply(const UiMatrix& m, Vec2 p) {
  return Vec2(m * Vec3(p, 1.0F));
}
/// Corners of a local rect through a matrix: lower-left, upper-left, upper-right, lower-right.
std::array<Vec2, 4> Corners(const RectFrame& frame);
/// The axis-aligned bounds of four points.
Rect Bounds(const std::array<Vec2, 4>& corners);
/// The overlap of two rectangles (zero-sized when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);
bool Overlaps(const Rect& a, const Rect& b);
}  // namespace ui

}  // namespace engine

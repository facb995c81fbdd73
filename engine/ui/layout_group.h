#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/draw_queue.h"

namespace engine {

class RectTransform;

/// Space kept free inside a layout group's rectangle, in canvas units.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  template <typename T>
  static void DescribeFields(T& t) {
    t("left", &RectOffset::left)("right", &RectOffset::right)("top", &RectOffset::top)("bottom", &RectOffset::bottom);
  }
  [[nodiscard]] int horizontal() const { return left + right; }
  [[nodiscard]] int vertical() const { return top + bottom; }
};

/// Minimum, preferred and flexible size of a layout element along one axis.
struct LayoutSizes {
  float min = 0.0F;
  float preferred = 0.0F;
  float flexible = 0.0F;
};

/// Base of the layout groups: arranges the active direct children that have a
/// RectTransform (and no LayoutElement with ignoreLayout). Children are placed from the
/// upper-left corner of the group's rectangle: their anchors are set to the upper-left and
/// their anchoredPosition and sizeDelta are written, the pivot is kept.
///
/// Layouts are not recomputed every frame: see LayoutRebuilder for when they are.
class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// The group's own sizes along an axis (0 horizontal, 1 vertical), from its children.
  [[nodiscard]] virtual LayoutSizes CalculateSizes(int axis) const = 0;
  /// Places the children inside the group's current rectangle.
  virtual void SetLayout() = 0;

  /// The children this group arranges, in sibling order.
  [[nodiscard]] std::vector<RectTransform*> LayoutChildren() const;
  /// The sizes a child offers along an axis: its LayoutElement's values where set, else
  /// those of its own layout group, else its graphic's preferred size.
  static LayoutSizes SizesOf(const Object& child, int axis);

  /// A change-detection key over what this group's result depends on; the rebuilder
  /// compares it between frames. Not serialised.
  uint64_t layoutSignature = 0;
  /// Set by LayoutRebuilder::MarkLayoutForRebuild; cleared by the next rebuild.
  bool layoutDirty = false;

 protected:
  /// Fraction along an axis (0 left / top, 1 right / bottom) where childAlignment puts a block.
  [[nodiscard]] float AlignmentOnAxis(int axis) const;
  /// Places `child` with its rectangle's top-left at `pos` (x right, y down from the group's
  /// upper-left corner) and the given size.
  static void PlaceChild(RectTransform& child, int axis, float pos, float size);
};

}  // namespace engine

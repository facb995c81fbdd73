/*
 * Measures and places children in a single row or column, with one algorithm serving both
 * directions. ChildSizes gives the minimum, preferred and flexible size per child, which
 * CalculateSizes combines into the group's own sizes and SetLayout turns into positions. Along the
 * main axis sizes add up; across it the largest child decides.
 */
#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/component_lookup.h"
#include "engine/ui/rect_transform.h"

namespace engine {

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, Vec2 parentSize) const {
  LayoutSizes s;
  if (Controls(axis)) {
    s = SizesOf(child.object(), axis);
  } else {
    // Minimum equals preferred here, so a child whose size is not controlled never shrinks.
    const float size = child.SizeIn(parentSize)[axis];
    s = {size, size, 0.0F};
  }
  // Forced expansion only raises the weight to 1; a child with a flexible weight of 3 keeps it.
  if (Expands(axis)) s.flexible = std::max(s.flexible, 1.0F);
  return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateSizes(int axis) const {
  const auto* rt = ui::Find<RectTransform>(object());
  const Rect r = rt ? rt->rect() : Rect{};
  const Vec2 size(r.width, r.height);
  const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool along = axis == (m_vertical ? 1 : 0);
  const auto children = LayoutChildren();

  LayoutSizes total{pad, pad, 0.0F};
  for (const RectTransform* child : children) {
    const LayoutSizes c = ChildSizes(*child, axis, size);
    // With padding 20, spacing 10 and preferred sizes 100 and 50, the main axis gives 20 + 150 +
    // 10 = 180 and the cross axis max(120, 70) = 120.
    if (along) {
      total.min += c.min;
      total.preferred += c.preferred;
      total.flexible += c.flexible;
    } else {
      total.min = std::max(total.min, c.min + pad);
      total.preferred = std::max(total.preferred, c.preferred + pad);
      total.flexible = std::max(total.flexible, c.flexible);
    }
  }
  if (along && children.size() > 1) {
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    total.min += gaps;
    total.preferred += gaps;
  }
  total.preferred = std::max(total.preferred, total.min);
  return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  const auto* rt = ui::Find<RectTransform>(object());
  if (!rt) return;
  const Rect r = rt->rect();
  const Vec2 size(r.width, r.height);
  const auto children = LayoutChildren();
  if (children.empty()) return;

  // Width goes first, and sizes are measured anew for each axis, because a nested grid derives its
  // height from the width this pass gives it.
  for (int axis = 0; axis < 2; ++axis) {
    const float start = static_cast<float>(axis == 0 ? padding.left : padding.top);
    const float inner = size[axis] - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float align = AlignmentOnAxis(axis);
    std::vector<LayoutSizes> sizes;
    sizes.reserve(children.size());
    for (const RectTransform* child : children) sizes.push_back(ChildSizes(*child, axis, size));

    if (axis != (m_vertical ? 1 : 0)) {
      for (size_t i = 0; i < children.size(); ++i) {
        const LayoutSizes& s = sizes[i];
        float childSize = s.preferred;
        // With inner 200 and preferred 80, a rigid child gets 80 and a flexible one 200; a minimum
        // of 250 wins over both and overflows.
        if (Controls(axis)) childSize = std::max(s.min, std::min(inner, s.flexible > 0.0F ? inner : s.preferred));
        PlaceChild(*children[i], axis, start + (inner - childSize) * align, childSize);
      }
      continue;
    }

    float sumMin = 0.0F;
    float sumPref = 0.0F;
    float sumFlex = 0.0F;
    for (const LayoutSizes& s : sizes) {
      sumMin += s.min;
      sumPref += s.preferred;
      sumFlex += s.flexible;
    }
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    float pos = start;
    float shrink = 1.0F;  // 1: preferred sizes; towards 0: minimum sizes
    float flexUnit = 0.0F;
    if (inner < sumPref + gaps) {
      // With inner 200, gaps 10, minimums 130 and preferred 250, shrink is 60 / 120 = 0.5. Below
      // the minimums it clamps to 0 and children overflow; equal sums skip the division by zero.
      shrink = sumPref > sumMin ? Clamp01((inner - gaps - sumMin) / (sumPref - sumMin)) : 1.0F;
    } else if (sumFlex > 0.0F) {
      flexUnit = (inner - gaps - sumPref) / sumFlex;
    } else {
      pos += (inner - gaps - sumPref) * align;
    }
    for (size_t i = 0; i < children.size(); ++i) {
      const LayoutSizes& s = sizes[i];
      const float slot = glm::mix(s.min, s.preferred, shrink) + s.flexible * flexUnit;
      if (Controls(axis)) {
        PlaceChild(*children[i], axis, pos, slot);
      } else {
        PlaceChild(*children[i], axis, pos + (slot - s.preferred) * align, s.preferred);
      }
      // Advances by the slot and not the child's size, so an uncontrolled child keeps its expanded
      // slot.
      pos += slot + spacing;
    }
  }
}

}  // namespace engine

/*
 * Provides what the concrete layout groups share: choosing the children, measuring them, and
 * turning alignment into positions. Measuring recurses, since a child with its own enabled group
 * is asked for that group's sizes.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/component_lookup.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  const Object& self = object();
  for (size_t i = 0; i < self.childCount(); ++i) {
    Object* child = self.GetChild(i);
    if (!child->activeSelf() || child->isDestroyed()) continue;
    auto* rt = ui::Find<RectTransform>(*child);
    if (!rt) continue;
    // A disabled LayoutElement does not exclude its child.
    if (auto* le = ui::Find<LayoutElement>(*child); le && le->enabled() && le->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

LayoutSizes LayoutGroup::SizesOf(const Object& child, int axis) {
  LayoutSizes s;
  if (auto* group = ui::Find<LayoutGroup>(child); group && group->enabled()) {
    s = group->CalculateSizes(axis);
  } else {
    ui::ForEach<Graphic>(child, [&](const Graphic& g) {
      // With several graphics on a child, the largest preferred size wins.
      if (g.enabled()) s.preferred = std::max(s.preferred, g.PreferredSize()[axis]);
    });
  }
  if (auto* le = ui::Find<LayoutElement>(child); le && le->enabled()) {
    const float mn = axis == 0 ? le->minWidth : le->minHeight;
    const float pref = axis == 0 ? le->preferredWidth : le->preferredHeight;
    const float flex = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
    if (mn >= 0.0F) s.min = mn;
    if (pref >= 0.0F) s.preferred = pref;
    if (flex >= 0.0F) s.flexible = flex;
  }
  // Runs after the overrides, so a minimum of 80 lifts a preferred size of 50 to 80.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // Relies on anchors being numbered row by row, three per row: index 5 gives 1.0 horizontally and
  // 0.5 vertically.
  const int index = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(index % 3) * 0.5F : static_cast<float>(index / 3) * 0.5F;
}

void LayoutGroup::PlaceChild(RectTransform& child, int axis, float pos, float size) {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

}  // namespace engine

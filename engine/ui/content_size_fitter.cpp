/*
 * Sets the object's size, per axis, to the minimum or preferred size its layout reports, leaving
 * unconstrained axes alone.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/component_lookup.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(ContentSizeFitter)

void ContentSizeFitter::SetLayout() {
  auto* rt = ui::Find<RectTransform>(object());
  if (!rt) return;
  const FitMode fits[2] = {horizontalFit, verticalFit};
  for (int axis = 0; axis < 2; ++axis) {
    if (fits[axis] == FitMode::Unconstrained) continue;
    // Queried inside the loop, so the vertical sizes are read after any horizontal fit has been
    // applied.
    const LayoutSizes s = LayoutGroup::SizesOf(object(), axis);
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis),
                                  fits[axis] == FitMode::MinSize ? s.min : s.preferred);
  }
}

}  // namespace engine

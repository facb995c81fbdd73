#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

/// The shared algorithm of the horizontal and vertical groups: children side by side along
/// one axis with `spacing` between them.
///
/// Along the main axis, with childControl on, a child gets its preferred size; when the
/// preferred sizes do not fit they shrink towards their minimums, and space left over goes
/// to the flexible children (childForceExpand makes every child flexible). With
/// childControl off a child keeps its size; childForceExpand then widens its slot and the
/// child is aligned inside it. Across, a controlled child takes the full inner size when it
/// is flexible or forced, else its preferred size; it is aligned by childAlignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0F;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  template <typename T>
  static void DescribeFields(T& t) {
    t("padding", &HorizontalOrVerticalLayoutGroup::padding)("childAlignment",
                                                            &HorizontalOrVerticalLayoutGroup::childAlignment)(
        "spacing", &HorizontalOrVerticalLayoutGroup::spacing)("childControlWidth",
                                                              &HorizontalOrVerticalLayoutGroup::childControlWidth)(
        "childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)(
        "childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)(
        "childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
  }

  [[nodiscard]] LayoutSizes CalculateSizes(int axis) const override;
  void SetLayout() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

 private:
  [[nodiscard]] LayoutSizes ChildSizes(const RectTransform& child, int axis, Vec2 parentSize) const;
  [[nodiscard]] bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  [[nodiscard]] bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }

  bool m_vertical;
};

}  // namespace engine

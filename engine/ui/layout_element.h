#pragma once

#include "engine/core/component.h"

namespace engine {

/// Overrides the sizes a layout group reads from an element. A negative value leaves that
/// size to the element's own content (a nested layout group, a text, or zero).
class LayoutElement final : public Component {
  DEFUSE_COMPONENT(LayoutElement)
 public:
  bool ignoreLayout = false;
  float minWidth = -1.0F;
  float minHeight = -1.0F;
  float preferredWidth = -1.0F;
  float preferredHeight = -1.0F;
  float flexibleWidth = -1.0F;
  float flexibleHeight = -1.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("ignoreLayout", &LayoutElement::ignoreLayout)("minWidth", &LayoutElement::minWidth)(
        "minHeight", &LayoutElement::minHeight)("preferredWidth", &LayoutElement::preferredWidth)(
        "preferredHeight", &LayoutElement::preferredHeight)("flexibleWidth", &LayoutElement::flexibleWidth)(
        "flexibleHeight", &LayoutElement::flexibleHeight);
  }
};

}  // namespace engine

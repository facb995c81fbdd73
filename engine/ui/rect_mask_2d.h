#pragma once

#include "engine/core/component.h"

namespace engine {

/// Clips its descendants to its own rectangle (the screen-aligned bounds of it): draw
/// items below carry the clip rectangle, items wholly outside are dropped, and pointers
/// outside it do not hit anything below. Nested masks intersect.
class RectMask2D final : public Component {
  DEFUSE_COMPONENT(RectMask2D)
 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}
};

}  // namespace engine

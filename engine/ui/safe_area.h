#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// Fits its RectTransform to the screen's safe area (the part not covered by notches and
/// rounded corners). Meant for a full-screen child of a root canvas: the anchors become
/// the safe area's fractions of the screen and the offsets zero. Follows changes of the
/// screen size and safe area.
class SafeArea final : public Component {
  DEFUSE_COMPONENT(SafeArea)
 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }
  /// Refits now if the screen changed since the last fit.
  void Apply();

 private:
  Rect m_applied{-1, -1, -1, -1};
  Vec2 m_screen{-1.0F};
};

}  // namespace engine

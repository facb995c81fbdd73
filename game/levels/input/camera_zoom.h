#pragma once

#include "engine/core/component.h"

namespace game {

/// A piece of a camera rig that keeps its object on the diagonal (-p, p, p) of its parent,
/// so that one number moves the camera towards or away from what the rig looks at.
class CameraZoom : public engine::Component {
  DEFUSE_COMPONENT(CameraZoom)

 public:
  /// Distance along each axis of the diagonal.
  float m_position = 1.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_position", &CameraZoom::m_position);
  }

  void AdjustPosition(float position) { m_position = position; }
  void Update() override;
};

}  // namespace game

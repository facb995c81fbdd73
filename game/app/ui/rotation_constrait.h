#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

/// Holds its object at a fixed world rotation whatever its parents do (a label that must
/// stay upright on a turning model). Applied after every Update of the frame.
class RotationConstrait : public engine::Component {
  DEFUSE_COMPONENT(RotationConstrait)

 public:
  /// The world rotation, in Euler degrees.
  engine::Vec3 m_eulerAngles{0.0F};

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_eulerAngles", &RotationConstrait::m_eulerAngles);
  }

  void LateUpdate() override;
};

}  // namespace game

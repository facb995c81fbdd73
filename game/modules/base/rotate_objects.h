#pragma once

#include "engine/core/component.h"

namespace game {

/// Turns its object steadily about its own axes.
class RotateObjects : public engine::Component {
  DEFUSE_COMPONENT(RotateObjects)

 public:
  // Degrees per second about the local x, y and z axes.
  float speedX = 0.0F;
  float speedY = 0.0F;
  float speedZ = 0.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("speedX", &RotateObjects::speedX)("speedY", &RotateObjects::speedY)("speedZ", &RotateObjects::speedZ);
  }

  void Update() override;
};

}  // namespace game

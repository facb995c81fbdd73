#pragma once

#include "engine/core/component.h"

namespace game {

/// The alternative entry for starting the game scene without the meta loading flow: it
/// waits half a second and then loads "Bomb3D_Casual" in place of everything loaded.
class Loader : public engine::Component {
  DEFUSE_COMPONENT(Loader)
 public:
  static constexpr const char* kGameScene = "Bomb3D_Casual";
  static constexpr double kDelaySeconds = 0.5;

  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  void Start() override;

 private:
  engine::Routine LoadGameScene();
};

}  // namespace game

#pragma once
// A fixed bomb package for trying bombs out: when a scene holds one, the level controller
// plays these bombs instead of the level's own.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class DebugLevelConfig : public engine::Component {
  DEFUSE_COMPONENT(DebugLevelConfig)

 public:
  /// Bomb templates in play order ("@bombs/general/bomb_3").
  std::vector<engine::Ref<engine::Object>> Bombs;

  template <typename T>
  static void DescribeFields(T& t) {
    t("Bombs", &DebugLevelConfig::Bombs);
  }
};

}  // namespace game

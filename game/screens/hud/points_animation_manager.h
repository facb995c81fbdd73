#pragma once

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace game {

/// A delay of the older level flow: NextLevel() waits `timeBeforeNextLevel` seconds and
/// then asks that flow's manager, through `nextLevelRequested`, to move on.
class PointsAnimationManager : public engine::Component {
  DEFUSE_COMPONENT(PointsAnimationManager)
 public:
  float timeBeforeNextLevel = 1.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("timeBeforeNextLevel", &PointsAnimationManager::timeBeforeNextLevel);
  }

  engine::Event<> nextLevelRequested;

  void NextLevel();
};

}  // namespace game

/*
 * Turns a next-level request into an event fired after a configurable delay.
 */
#include "game/screens/hud/points_animation_manager.h"

namespace game {

DEFUSE_COMPONENT_TYPE(PointsAnimationManager)

void PointsAnimationManager::NextLevel() {
  Invoke([this] { nextLevelRequested.Invoke(); }, timeBeforeNextLevel);
}

}  // namespace game

/*
 * Starts a routine that waits for the delay and then requests the game scene in single mode.
 */
#include "game/app/startup/loader.h"

#include "engine/core/world.h"

namespace game {

DEFUSE_COMPONENT_TYPE(Loader)

void Loader::Start() {
  StartRoutine(LoadGameScene());
}

engine::Routine Loader::LoadGameScene() {
  co_await engine::WaitSeconds{kDelaySeconds};
  world().LoadSceneAsync(kGameScene, engine::LoadSceneMode::Single);
}

}  // namespace game

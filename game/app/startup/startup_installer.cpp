/*
 * Registers the factories of the two start-up commands as single bindings and creates neither
 * command itself.
 */
#include "game/app/startup/startup_installer.h"

#include "engine/di/container.h"
#include "game/app/startup/init_app_command.h"
#include "game/app/startup/load_scene_command.h"

namespace game {

void StartupInstaller::InstallBindings(engine::Container& container) {
  container.BindSingle<LoadSceneCommand::Factory>();
  container.BindSingle<InitAppCommand::Factory>();
}

}  // namespace game

/*
 * Registers the command factories with the container. CustomMacroCommandsFactory resolves the
 * sequence and parallel factories in its constructor, so their bindings must be available there.
 */
#include "game/app/commands/commands_installer.h"

#include "engine/di/container.h"
#include "game/app/commands/custom_macro_commands_factory.h"
#include "game/app/commands/macro_commands_factory.h"

namespace game {

void CommandsInstaller::InstallBindings(engine::Container& container) {
  container.BindSingle<SequenceCommand::Factory>();
  container.BindSingle<ParallelCommand::Factory>();
  container.BindSingle<CustomMacroCommandsFactory>();
  container.BindSingle<MacroCommandsFactory>();
}

}  // namespace game

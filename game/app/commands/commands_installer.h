#pragma once

#include "engine/di/installer.h"

namespace game {

/// Binds the composites' factories and the macro factory, each one shared instance built
/// from the container on first use: SequenceCommand::Factory, ParallelCommand::Factory,
/// CustomMacroCommandsFactory and MacroCommandsFactory (which delegates to the former).
class CommandsInstaller : public engine::Installer {
 public:
  void InstallBindings(engine::Container& container) override;
};

}  // namespace game

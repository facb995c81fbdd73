#pragma once

#include "engine/di/installer.h"

namespace game {

/// Binds the start-up commands' factories, each one shared instance built from the
/// container on first use: InitAppCommand::Factory and LoadSceneCommand::Factory. The
/// container must already hold the World, the composites' factories (CommandsInstaller)
/// and the profile's (ProfileInstaller).
class StartupInstaller : public engine::Installer {
 public:
  void InstallBindings(engine::Container& container) override;
};

}  // namespace game

#pragma once

#include "engine/di/installer.h"

namespace game {

/// Loads the level configuration assets from content (config/…) and binds each as one
/// shared instance: Levels, LevelsConfig, LevelsTimersConfig, LevelSettingsConfig,
/// LevelSoftMoneyProfit, LevelMultipliers and Config. An asset that cannot be read keeps the
/// built-in defaults (the content library logs why). Needs the ContentLibrary bound.
class LevelConfigInstaller : public engine::Installer {
 public:
  void InstallBindings(engine::Container& container) override;
};

}  // namespace game

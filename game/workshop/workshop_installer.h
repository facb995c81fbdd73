#pragma once

#include "engine/di/installer.h"

namespace engine {
class World;
}

namespace game {

/// Binds the workshop: its wall clock, the record, the five tuning tables (read from
/// content/config/workshop/, each checked as it loads), the record's commands, the
/// collection's equip command and, once the profile is bound, the economy.
class WorkshopInstaller : public engine::Installer {
 public:
  explicit WorkshopInstaller(engine::World& world) : m_world(world) {}
  void InstallBindings(engine::Container& container) override;

  /// The content paths of the tables.
  static constexpr const char* kWorkshopConfigPath = "config/workshop/workshop_config";
  static constexpr const char* kCashMachineConfigPath = "config/workshop/cash_machine_config";
  static constexpr const char* kCharactersConfigPath = "config/workshop/characters_config";
  static constexpr const char* kUpgradeWorkersConfigPath = "config/workshop/upgrade_workers_config";
  static constexpr const char* kCoefficientConfigPath = "config/workshop/coefficient_config";

 private:
  engine::World& m_world;
};

}  // namespace game

/*
 * Lists the workshop's config tables with the remote configuration manager, each under the content
 * path the installer defines for it. Every table is looked up in the container first, and one that
 * is not bound is skipped silently while the others still register.
 */
#include "game/workshop/workshop_remote_configs.h"

#include "engine/di/container.h"
#include "game/app/remote/firebase_configs_manager.h"
#include "game/app/remote/remote_config_adapter.h"
#include "game/workshop/cash_machine_config.h"
#include "game/workshop/characters_config.h"
#include "game/workshop/upgrade_workers_config.h"
#include "game/workshop/workshop_config.h"
#include "game/workshop/workshop_installer.h"

namespace game {

// The tables are passed by reference and rewritten when the manager later updates its configs, so
// they must live as long as updates can arrive.
void WorkshopRemoteConfigs::RegisterAll(FirebaseConfigsManager& manager, engine::Container& c) {
  // The characters first: the workers' table resolves its ids in them.
  if (auto* characters = c.TryResolve<CharactersConfig>()) {
    RemoteConfigAdapter::Register(manager, WorkshopInstaller::kCharactersConfigPath, *characters);
  }
  if (auto* workers = c.TryResolve<UpgradeWorkersConfig>()) {
    RemoteConfigAdapter::Register(manager, WorkshopInstaller::kUpgradeWorkersConfigPath, *workers);
  }
  if (auto* workshop = c.TryResolve<WorkshopConfig>()) {
    // Besides its level table this config has single values with keys of their own. Each is listed
    // with the kind it is read as: whole numbers for the first three, fractions for the two
    // factors.
    RemoteConfigAdapter::Register(manager, WorkshopInstaller::kWorkshopConfigPath, *workshop,
                                  {{},
                                   {{WorkshopConfig::kMinIncomeValueKey, RemoteFieldKind::Int},
                                    {WorkshopConfig::kBoostTimeKey, RemoteFieldKind::Int},
                                    {WorkshopConfig::kUpgradesAdsQuantityKey, RemoteFieldKind::Int},
                                    {WorkshopConfig::kBoostModifierKey, RemoteFieldKind::Float},
                                    {WorkshopConfig::kIncomeMultiplierKey, RemoteFieldKind::Float}}});
  }
  if (auto* cash = c.TryResolve<CashMachineConfig>()) {
    RemoteConfigAdapter::Register(manager, WorkshopInstaller::kCashMachineConfigPath, *cash);
  }
}

}  // namespace game

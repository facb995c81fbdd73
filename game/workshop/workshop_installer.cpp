/*
 * Loads and checks the tuning tables, then binds them with the record, its commands and the
 * economy. A table that fails its check is reported but still bound, so the game starts with what
 * was loaded. The order matters: characters are prepared before the workers that refer to them,
 * and everything the economy resolves is bound before it is created.
 */
#include "game/workshop/workshop_installer.h"

#include <memory>
#include <string>

#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "game/app/profile/i_storage.h"
#include "game/app/profile/user.h"
#include "game/collection/equip_item_album_command.h"
#include "game/workshop/cash_machine_config.h"
#include "game/workshop/characters_config.h"
#include "game/workshop/coefficient_config.h"
#include "game/workshop/create_workshop_command.h"
#include "game/workshop/init_workshop_command.h"
#include "game/workshop/load_workshop_command.h"
#include "game/workshop/save_workshop_command.h"
#include "game/workshop/upgrade_workers_config.h"
#include "game/workshop/wall_clock.h"
#include "game/workshop/workshop.h"
#include "game/workshop/workshop_config.h"
#include "game/workshop/workshop_economy.h"

namespace game {

namespace {

// Starts from a default-constructed table and loads over it. Without a content library the
// defaults are returned silently; a failed load gives a warning.
template <typename T>
std::shared_ptr<T> LoadTable(engine::ContentLibrary* content, const char* path) {
  auto asset = std::make_shared<T>();
  if (content && !content->LoadAsset(path, *asset)) {
    engine::log::Warning("\"{}\" unreadable: the built-in values stay", path);
  }
  return asset;
}

// An empty reason means the check passed, and nothing is logged.
void Report(const char* path, const std::string& why) {
  if (!why.empty()) engine::log::Error("\"{0}\": {1}", path, why);
}

}  // namespace

void WorkshopInstaller::InstallBindings(engine::Container& c) {
  auto* content = c.TryResolve<engine::ContentLibrary>();
  // A clock bound earlier is kept, so a caller can supply its own.
  if (!c.HasBinding<WallClock>()) c.BindSingle<WallClock>(std::make_shared<WallClock>(&m_world));
  WallClock& clock = c.Resolve<WallClock>();

  auto workshop = LoadTable<WorkshopConfig>(content, kWorkshopConfigPath);
  Report(kWorkshopConfigPath, workshop->Check());
  auto cash = LoadTable<CashMachineConfig>(content, kCashMachineConfigPath);
  Report(kCashMachineConfigPath, cash->Check());
  auto characters = LoadTable<CharactersConfig>(content, kCharactersConfigPath);
  Report(kCharactersConfigPath, CharactersConfig::Check(characters->m_charactersData));
  characters->UpdateConfig();
  auto workers = LoadTable<UpgradeWorkersConfig>(content, kUpgradeWorkersConfigPath);
  // The workers get a plain pointer to the characters. Moving the shared pointer into the
  // container below doesn't move the object, so the address still holds.
  workers->SetCharactersConfig(characters.get());
  Report(kUpgradeWorkersConfigPath, workers->Check(workers->m_upgradesData));
  workers->UpdateConfig();
  auto coefficient = LoadTable<CoefficientConfig>(content, kCoefficientConfigPath);
  Report(kCoefficientConfigPath, coefficient->Check());
  c.BindSingle<WorkshopConfig>(std::move(workshop));
  c.BindSingle<CashMachineConfig>(std::move(cash));
  c.BindSingle<CharactersConfig>(std::move(characters));
  c.BindSingle<UpgradeWorkersConfig>(std::move(workers));
  c.BindSingle<CoefficientConfig>(std::move(coefficient));

  c.BindSingle<Workshop>(std::make_shared<Workshop>(clock));
  // The tables and the record stay bound even without a profile, but the commands and the economy
  // don't, so their users must cope with them being absent.
  if (!c.HasBinding<IStorage>() || !c.HasBinding<User>()) return;  // no profile: no stored workshop
  c.BindSingle<CreateWorkshopCommand::Factory>();
  c.BindSingle<SaveWorkshopCommand::Factory>();
  c.BindSingle<LoadWorkshopCommand::Factory>();
  c.BindSingle<InitWorkshopCommand::Factory>();
  c.BindSingle<EquipItemAlbumCommand::Factory>();
  c.BindSingle<WorkshopEconomy>(WorkshopEconomy::Create(c, &m_world.random()));
}

}  // namespace game

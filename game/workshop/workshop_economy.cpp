/*
 * Joins income calculation, upgrade status, upgrades and saving over one shared record and user,
 * and turns collected income into coins. Status and upgrades work on the same objects, so a level
 * raised by one is seen by the others. Collection changes coins and record inside a single commit
 * of the saver, which the upgrades also receive.
 */
#include "game/workshop/workshop_economy.h"

#include <algorithm>

#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/i_storage.h"
#include "game/app/profile/item.h"
#include "game/app/profile/user.h"
#include "game/workshop/cash_machine_config.h"
#include "game/workshop/coefficient_config.h"
#include "game/workshop/upgrade_workers_config.h"
#include "game/workshop/workshop.h"
#include "game/workshop/workshop_config.h"

namespace game {

// The upgrades take the addresses of the saver and the status, so both must be declared before
// them. The status callback captures this and reads m_videoAvailable on each call, so a function
// set later takes effect and an empty one means no video.
WorkshopEconomy::WorkshopEconomy(const Parts& parts)
    : m_parts(parts),
      m_calculation(parts.workshop, parts.cashMachine, parts.workers, parts.record, &parts.user),
      m_status({&parts.workshop, &parts.cashMachine, &parts.workers, &parts.coefficient, &parts.record, &parts.user,
                parts.prefs, [this] { return m_videoAvailable && m_videoAvailable(); }}),
      m_saver(parts.prefs, parts.storage, parts.record, parts.user),
      m_upgrades(std::make_unique<WorkshopUpgrades>(
          WorkshopUpgrades::Services{&parts.workshop, &parts.cashMachine, &parts.workers, &parts.coefficient,
                                     &parts.record, &parts.user, parts.prefs, &m_saver, &m_status, parts.random},
          WorkshopUpgrades::Hooks{})) {}

std::shared_ptr<WorkshopEconomy> WorkshopEconomy::Create(engine::Container& c, engine::Random* random) {
  return std::make_shared<WorkshopEconomy>(Parts{c.Resolve<WorkshopConfig>(), c.Resolve<CashMachineConfig>(),
                                                 c.Resolve<UpgradeWorkersConfig>(), c.Resolve<CoefficientConfig>(),
                                                 c.Resolve<Workshop>(), c.Resolve<User>(), c.Resolve<IStorage>(),
                                                 c.Optional<engine::PlayerPrefs>(), random});
}

void WorkshopEconomy::SetHooks(WorkshopUpgrades::Hooks hooks) {
  m_upgrades->SetHooks(std::move(hooks));
}

void WorkshopEconomy::SetVideoAvailability(std::function<bool()> available) {
  m_videoAvailable = std::move(available);
}

bool WorkshopEconomy::Collect(int64_t amount) {
  const auto coins = m_parts.user.GetItem("Coins");
  if (!coins || amount < 0) return false;
  // Bounded before the sum, so even the largest int64_t adds at most kMaxValue.
  const double credit = std::min(static_cast<double>(amount), Item::kMaxValue);
  return m_saver.Commit(
      [&] {
        coins->SetValue(Item::SaturatingSum(coins->Value(), credit));
        WorkshopData& d = m_parts.record.GetWorkshopData();
        // Coins and period start change in one commit; otherwise the same minutes could be paid
        // twice.
        d.StartProduceTime = m_parts.record.Clock().NowTicks();
        d.BoostProduceTime = 0;
      },
      "the collected income");
}

}  // namespace game

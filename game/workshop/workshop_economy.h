#pragma once

#include <memory>

#include "game/workshop/cash_machine_calculation.h"
#include "game/workshop/workshop_saver.h"
#include "game/workshop/workshop_status_manager.h"
#include "game/workshop/workshop_upgrades.h"

namespace engine {
class Container;
class PlayerPrefs;
class Random;
}  // namespace engine

namespace game {

class CashMachineConfig;
class CharactersConfig;
class CoefficientConfig;
class IStorage;
class UpgradeWorkersConfig;
class User;
class Workshop;
class WorkshopConfig;

/// The workshop's economy in one service: the income, the availability of upgrades, the
/// upgrades themselves and the collection of income, over the one record and the one
/// profile. The room and its popup and counter show it; the automation state reads it.
class WorkshopEconomy {
 public:
  struct Parts {
    WorkshopConfig& workshop;
    CashMachineConfig& cashMachine;
    UpgradeWorkersConfig& workers;
    CoefficientConfig& coefficient;
    Workshop& record;
    User& user;
    IStorage& storage;
    engine::PlayerPrefs* prefs;
    engine::Random* random;
  };

  explicit WorkshopEconomy(const Parts& parts);
  /// Takes every part from the container (the random generator from the world passed).
  static std::shared_ptr<WorkshopEconomy> Create(engine::Container& container, engine::Random* random);

  [[nodiscard]] CashMachineCalculation& Calculation() { return m_calculation; }
  [[nodiscard]] WorkshopStatusManager& Status() { return m_status; }
  [[nodiscard]] WorkshopUpgrades& Upgrades() { return *m_upgrades; }
  [[nodiscard]] WorkshopSaver& Saver() { return m_saver; }
  [[nodiscard]] Workshop& Record() { return m_parts.record; }
  [[nodiscard]] User& Profile() { return m_parts.user; }
  [[nodiscard]] const WorkshopConfig& Config() const { return m_parts.workshop; }
  [[nodiscard]] engine::PlayerPrefs* Prefs() const { return m_parts.prefs; }
  [[nodiscard]] engine::Random* Random() const { return m_parts.random; }

  /// Replaces the room's hooks of the upgrades (the room sets them when it starts).
  void SetHooks(WorkshopUpgrades::Hooks hooks);
  /// Whether a rewarded video could be shown now (set by the room; none: never).
  void SetVideoAvailability(std::function<bool()> available);

  /// Credits `amount` coins (held within the balance's bound), starts a new accumulation
  /// period now and clears the boosted seconds, stored together with the profile; false
  /// (nothing credited) when it could not be stored.
  bool Collect(int64_t amount);

 private:
  Parts m_parts;
  CashMachineCalculation m_calculation;
  WorkshopStatusManager m_status;
  WorkshopSaver m_saver;
  std::function<bool()> m_videoAvailable;
  std::unique_ptr<WorkshopUpgrades> m_upgrades;
};

}  // namespace game

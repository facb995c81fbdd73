/*
 * Assembles a whole workshop in one object, building each part after those it needs: preferences,
 * the storage over them, the user, the record, the tables and finally the economy. Tests steer it
 * by moving the clock's ticks, setting failSaves on the storage or setting the coins, and then
 * look at the record or the stored text.
 */
#pragma once
// Test helper: a workshop over real stored preferences in a temporary directory, a clock
// set by hand, small tables built in code, and a storage whose saves can be made to fail.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/random.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/temp_dir.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/i_storage.h"
#include "game/app/profile/player_prefs_storage.h"
#include "game/app/profile/user.h"
#include "game/workshop/cash_machine_config.h"
#include "game/workshop/characters_config.h"
#include "game/workshop/coefficient_config.h"
#include "game/workshop/upgrade_workers_config.h"
#include "game/workshop/workshop.h"
#include "game/workshop/workshop_config.h"
#include "game/workshop/workshop_economy.h"

namespace game::testing {

class HandClock : public UtcClock {
 public:
  [[nodiscard]] int64_t NowTicks() const override { return ticks; }
  // The product is computed as a double and then truncated to whole ticks, so fractions of a
  // minute work: 0.5 advances the clock by 30 seconds.
  void AdvanceMinutes(double minutes) { ticks += static_cast<int64_t>(minutes * 60 * kTicksPerSecond); }
  int64_t ticks = 638'000'000'000'000'000;
};

/// The real storage, except that saves fail while `failSaves` is set (as on a full disk).
class FlakyStorage : public IStorage {
 public:
  explicit FlakyStorage(engine::PlayerPrefs& prefs) : m_inner(prefs) {}
  engine::IObservable<bool> HasProperty(const std::string& key) override { return m_inner.HasProperty(key); }
  engine::IObservable<bool> Load(IPersistence& object, const std::string& key) override {
    return m_inner.Load(object, key);
  }
  bool Save(const IPersistence& object, const std::string& key) override {
    // The flag is tested first, so a failing save never reaches the real storage and the earlier
    // document stays. Reads ignore the flag, which lets a test inspect what is stored while saves
    // fail.
    return !failSaves && m_inner.Save(object, key);
  }
  std::optional<std::string> ReadText(const std::string& key) override { return m_inner.ReadText(key); }
  bool WriteText(const std::string& key, const std::string& text) override {
    return !failSaves && m_inner.WriteText(key, text);
  }
  // Does not look at failSaves itself: a transaction fails through the saves made inside its
  // callback.
  bool WriteTogether(const std::function<void()>& writes) override { return m_inner.WriteTogether(writes); }
  bool failSaves = false;

 private:
  PlayerPrefsStorage m_inner;
};

class WorkshopTestWorld {
 public:
  WorkshopTestWorld() {
    prefs = engine::PlayerPrefs::Open((dir / "data").string()).prefs;
    storage = std::make_unique<FlakyStorage>(*prefs);
    user = std::make_unique<User>(clock);
    // The user starts with a coins item worth 0. Coins and SetCoins dereference that item without
    // a check, so it has to exist.
    user->AddItem(std::make_shared<CoinsCurrency>(0));
    record = std::make_unique<Workshop>(clock);
    // Room 10/min cap 500, cash machine 5/min cap 100, workers cap 300, as in the edge cases.
    workshop.Levels = {{1, 0, 10, 500}, {2, 100, 20, 900}, {3, 300, 30, 1200}};
    workshop.BoostModifier = 2;
    workshop.MinIncomeValue = 100;
    cash.Levels = {{1, 0, 5, 100}, {2, 80, 8, 200}};
    characters.m_charactersData = {{"mechanic", 7, 1}, {"welder", 9, 2}};
    // The characters must be ready before the workers' table is updated, since worker rows refer
    // to them by id.
    characters.UpdateConfig();
    workers.SetCharactersConfig(&characters);
    // Levels 2 and 3 both name "mechanic", while levels 1 and 4 name no character, so repeated and
    // absent characters are both covered.
    workers.m_upgradesData = {
        {1, 0, 300, 0, ""}, {2, 50, 400, 20, "mechanic"}, {3, 60, 500, 0, "mechanic"}, {4, 70, 600, 0, ""}};
    workers.UpdateConfig();
    // Only the third row is flagged for a video offer; the first two leave income unscaled and
    // cost nothing.
    coefficient.Levels = {{1, 0, false}, {1, 0, false}, {1.1F, 40, true}, {1.2F, 90, false}};
    // Comes last because it dereferences the record, user and storage created above.
    economy = std::make_unique<WorkshopEconomy>(
        WorkshopEconomy::Parts{workshop, cash, workers, coefficient, *record, *user, *storage, prefs.get(), &random});
  }

  [[nodiscard]] double Coins() const { return user->GetItem("Coins")->Value(); }
  void SetCoins(double coins) { user->GetItem("Coins")->SetValue(coins); }
  [[nodiscard]] WorkshopData& Data() { return record->GetWorkshopData(); }

  // Members are destroyed in reverse order. Declared first, the directory outlives the preferences
  // stored in it, and the economy goes before everything it was given.
  engine::testing::TempDir dir{"defuse-workshop"};
  HandClock clock;
  std::unique_ptr<engine::PlayerPrefs> prefs;
  std::unique_ptr<FlakyStorage> storage;
  std::unique_ptr<User> user;
  std::unique_ptr<Workshop> record;
  WorkshopConfig workshop;
  CashMachineConfig cash;
  CharactersConfig characters;
  UpgradeWorkersConfig workers;
  CoefficientConfig coefficient;
  // A fixed seed makes the drawn offers repeatable from run to run.
  engine::Random random{7};
  std::unique_ptr<WorkshopEconomy> economy;
};

}  // namespace game::testing

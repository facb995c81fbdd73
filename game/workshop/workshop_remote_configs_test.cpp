// The workshop's tables through remote configuration: usable values replace the authored
// ones; tables with gaps, repeats or negatives, unknown characters and scalars out of
// bounds are refused, reported, and the previous value stays.
#include "game/workshop/workshop_remote_configs.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/di/container.h"
#include "game/app/remote/fake_remote_config_service.h"
#include "game/app/remote/remote_test_world.h"
#include "game/workshop/cash_machine_config.h"
#include "game/workshop/characters_config.h"
#include "game/workshop/upgrade_workers_config.h"
#include "game/workshop/workshop_config.h"

namespace game {
namespace {

// Holds small authored tables with known numbers, such as a workshop income of 10 and a cash
// machine income of 5, so a test can tell a kept value from a replaced one.
class WorkshopRemoteConfigsTest : public ::testing::Test {
 protected:
  WorkshopRemoteConfigsTest() {
    workshop->Levels = {{1, 0, 10, 500}};
    cash->Levels = {{1, 0, 5, 100}};
    characters->m_charactersData = {{"mechanic", 5, 1}};
    // The characters are updated and handed over before the workers' table is, because that table
    // resolves its character ids in them.
    characters->UpdateConfig();
    workers->SetCharactersConfig(characters.get());
    workers->m_upgradesData = {{1, 0, 300, 0, ""}};
    workers->UpdateConfig();
    // The container shares these objects with the fixture, so whatever the remote values change is
    // visible through the members.
    c.BindSingle<WorkshopConfig>(workshop);
    c.BindSingle<CashMachineConfig>(cash);
    c.BindSingle<CharactersConfig>(characters);
    c.BindSingle<UpgradeWorkersConfig>(workers);
  }
  // Only the service and the tables are connected here. Each test fills service.values before it
  // starts a manager.
  void SetUp() override {
    w.BindService(service);
    WorkshopRemoteConfigs::RegisterAll(w.configs, c);
  }

  // Looks only at the manager's latest issue and tells whether it names the given key.
  bool Reported(FirebaseManager& m, const std::string& key) {
    for (const auto& p : m.LastIssue().affectedParameters) {
      if (p.parameterName == key) return true;
    }
    return false;
  }

  testing::RemoteTestWorld w;
  testing::FakeRemoteConfigService service;
  engine::Container c;
  std::shared_ptr<WorkshopConfig> workshop = std::make_shared<WorkshopConfig>();
  std::shared_ptr<CashMachineConfig> cash = std::make_shared<CashMachineConfig>();
  std::shared_ptr<CharactersConfig> characters = std::make_shared<CharactersConfig>();
  std::shared_ptr<UpgradeWorkersConfig> workers = std::make_shared<UpgradeWorkersConfig>();
};

// Each case breaks one rule: levels that start at 2, a negative income, the unknown character
// "ghost", an empty character id, an ads quantity of 7 and a boost modifier of 0.5.
TEST_F(WorkshopRemoteConfigsTest, UnusableValuesAreRefusedAndTheAuthoredOnesStay) {
  struct Case {
    const char* key;
    const char* text;
  };
  for (const Case& bad :
       {Case{"workshop_levels", R"([{"m_level": 2, "m_price": 0, "m_incomeValue": 1, "m_incomeCap": 1}])"},
        Case{"cash_machine_levels", R"([{"m_level": 1, "m_upgradeCost": 0, "m_incomeValue": -1, "m_incomeCap": 1}])"},
        Case{"workers_levels",
             R"([{"level": 1, "upgradeCost": 0, "incomeCap": 1, "incomeValue": 0, "characterId": "ghost"}])"},
        Case{"workshop_characters", R"([{"characterId": "", "incomeValue": 1, "characterRare": 1}])"},
        Case{"workshop_upgrades_ads_quantity", "7"}, Case{"workshop_boost_modifier", "0.5"}}) {
    SCOPED_TRACE(std::string(bad.key) + " <- " + bad.text);
    // The assignment replaces the whole map, so each round offers just one bad value.
    service.values = {{bad.key, bad.text}};
    FirebaseManager* m = w.StartManager();
    m->UpdateConfigs(false);
    EXPECT_TRUE(Reported(*m, bad.key));
    // Every round checks all four tables, not only the one under test, so a refusal that disturbed
    // another table fails too.
    EXPECT_EQ(workshop->Levels.size(), 1U);
    EXPECT_EQ(workshop->Levels[0].m_incomeValue, 10);
    EXPECT_EQ(cash->Levels[0].m_incomeValue, 5);
    // The authored worker row has an empty character id and therefore no item.
    EXPECT_EQ(workers->Levels[0].m_characterItem, nullptr);
    EXPECT_EQ(characters->m_charactersData[0].characterId, "mechanic");
    // The fixture does not set these two values; 1 and 2.0 are what a new WorkshopConfig starts
    // with.
    EXPECT_EQ(workshop->m_upgradesAdsQuantity, 1);
    EXPECT_EQ(workshop->BoostModifier, 2.0F);
    // Switched off so that it is not active beside the manager of the next round.
    m->object().SetActive(false);
  }
}

TEST_F(WorkshopRemoteConfigsTest, UsableValuesReplaceTheTables) {
  // No characters are sent, so "mechanic" in the second worker row has to resolve in the authored
  // characters table.
  service.values = {
      {"workshop_levels", R"([{"m_level": 1, "m_price": 0, "m_incomeValue": 12, "m_incomeCap": 700},
                             {"m_level": 2, "m_price": 90, "m_incomeValue": 15, "m_incomeCap": 900}])"},
      {"workers_levels", R"([{"level": 1, "upgradeCost": 0, "incomeCap": 1, "incomeValue": 0, "characterId": ""},
                            {"level": 2, "upgradeCost": 9, "incomeCap": 2, "incomeValue": 3,
                             "characterId": "mechanic"}])"},
      {"workshop_boost_time", "45"}};
  FirebaseManager* m = w.StartManager();
  m->UpdateConfigs(false);
  // An assertion rather than an expectation, since the next line indexes the second row.
  ASSERT_EQ(workshop->Levels.size(), 2U);
  EXPECT_EQ(workshop->Levels[1].m_price, 90);
  ASSERT_EQ(workers->LevelsCount(), 2);
  // Compares pointers: the worker row must refer to the very item the characters table returns.
  EXPECT_EQ(workers->Levels[1].m_characterItem, characters->Find("mechanic"));
  EXPECT_EQ(workshop->BoostTime, 45);
}

}  // namespace
}  // namespace game

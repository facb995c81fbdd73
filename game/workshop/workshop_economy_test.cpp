// The workshop's economy: the income formula and its clamps, upgrade availability and
// offers, the four upgrades for coins and for videos, the workers' character grant, and
// the one-transaction saves that keep memory and storage equal.
#include <gtest/gtest.h>

#include <limits>

#include "game/app/profile/character_item.h"
#include "game/workshop/level_table.h"
#include "game/workshop/price_text.h"
#include "game/workshop/workshop_test_world.h"

namespace game {
namespace {

using testing::WorkshopTestWorld;
using RB = WorkshopStatusManager::RewardButtonType;

// One row of the income table: minutes passed since the record was created, boosted seconds
// counted in that time, and the whole coins expected.
struct IncomeCase {
  const char* name;
  double minutes;
  float boostedSeconds;
  int64_t expected;
};

class IncomeTest : public ::testing::TestWithParam<IncomeCase> {};

// The clock moves first and the boosted seconds are written straight into the record, so no boost
// has to run. UpdateSetting comes before CalculationIncome so that the rates match the record. In
// the farAhead row the cash machine gives its 100 and the room the remaining 500, which makes 600.
TEST_P(IncomeTest, SharesAreBoundedByTheirCaps) {
  WorkshopTestWorld w;
  const IncomeCase& c = GetParam();
  w.clock.AdvanceMinutes(c.minutes);
  w.Data().BoostProduceTime = c.boostedSeconds;
  CashMachineCalculation& calc = w.economy->Calculation();
  calc.UpdateSetting();
  calc.CalculationIncome();
  EXPECT_EQ(calc.m_income, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Income, IncomeTest,
                         ::testing::Values(IncomeCase{"fresh", 0, 0, 0},
                                           // 30 minutes: 300 from the room, the cash machine's 150 held at 100.
                                           IncomeCase{"halfHour", 30, 0, 400},
                                           // 60 boosted seconds at ×2 add trunc(20 − 10) = 10 to the room.
                                           IncomeCase{"boosted", 30, 60, 410},
                                           // A clock turned back before the start pays nothing.
                                           IncomeCase{"clockBack", -600, 0, 0},
                                           // Far ahead: every share at its cap, no overflow on the way.
                                           IncomeCase{"farAhead", 1e9, 0, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hourly figure is 60 × (10 + 5 + 7 + 20) = 2520, with the workers' 20 a minute included. Ten
// collectable minutes leave that rate out and give 100 + 50 + 70 = 220. The character is owned
// twice, yet its 7 is added once.
TEST(WorkshopIncome, WorkersRateCountsInTheHourOnlyAndCharactersOnceEach) {
  WorkshopTestWorld w;
  w.Data().LevelCharacters().SetValue(2);  // the workers level paying 20/min
  auto chef = std::make_shared<CharacterItem>("mechanic", 2);
  chef->m_incomeValue = 7;
  w.user->AddItem(chef);
  CashMachineCalculation& calc = w.economy->Calculation();
  EXPECT_EQ(calc.GetTotalIncomeInHour(true), 60.0 * (10 + 5 + 7 + 20));
  w.clock.AdvanceMinutes(10);
  calc.CalculationIncome();
  EXPECT_EQ(calc.m_income, 100 + 50 + 70) << "the workers' own 20/min is not collectable";
  EXPECT_TRUE(calc.IsOpenable());
}

// Checks where each track ends. The coefficient table has four entries here, so level 2 still has
// a step ahead and level 3 has none. At the end even a million coins don't allow an upgrade, and a
// level beyond the table gives the price -1, which price texts show as MAX.
TEST(WorkshopStatus, MaximaOffersAndTheCoefficientsLastPosition) {
  WorkshopTestWorld w;
  WorkshopStatusManager& s = w.economy->Status();
  EXPECT_FALSE(s.IsMaxWorkshop());
  w.Data().LevelCoefficient().SetValue(2);  // the table's size − 2
  EXPECT_FALSE(s.IsMaxCoefficient());
  w.Data().LevelCoefficient().SetValue(3);  // size − 1: the end of the track
  EXPECT_TRUE(s.IsMaxCoefficient());
  w.SetCoins(1e6);
  EXPECT_FALSE(s.IsCanUpgradeCoefficient());
  w.Data().Level().SetValue(7);  // past a shortened table: its last entry, at its end
  EXPECT_TRUE(s.IsMaxWorkshop());
  EXPECT_EQ(s.WorkshopPrice(), -1);

  // The quantity is assigned directly to the field, so 9 gets past the check made on remote
  // values. The draw must still stop at three offers: 0, 1, 3 and 9 give 0, 1, 3 and 3.
  for (int quantity : {0, 1, 3, 9}) {
    w.workshop.m_upgradesAdsQuantity = quantity;
    s.RandomRewardButton(w.random);
    EXPECT_EQ(s.CurrentRewardButtons().size(), static_cast<size_t>(std::min(quantity, 3))) << quantity;
  }
}

// Follows one track paid with coins and another paid with a video. The video hook only keeps its
// success callback, so the test decides when the video counts as watched and can look at the state
// before and after.
TEST(WorkshopUpgrades, CoinsBuyALevelUnlessTheTrackCarriesAnOffer) {
  WorkshopTestWorld w;
  std::string videoPlacement;
  std::function<void()> watched;
  nlohmann::ordered_json event;
  WorkshopUpgrades::Hooks hooks;
  hooks.requestVideo = [&](const std::string& placement, std::function<void()> onSuccess) {
    videoPlacement = placement;
    watched = std::move(onSuccess);
  };
  hooks.analytics = [&](const std::string&, const nlohmann::ordered_json& p) { event = p; };
  w.economy->SetHooks(hooks);
  w.SetCoins(150);
  w.economy->Upgrades().UpWorkshopLevel();
  EXPECT_EQ(w.Data().Level().Value(), 2);
  // The step to level 2 costs 100, so 150 coins leave 50, and the analytics event reports the same
  // 100.
  EXPECT_EQ(w.Coins(), 50);
  EXPECT_EQ(event["coins_minus"], 100);
  EXPECT_EQ(event["upgrade_type"], "workshop");
  EXPECT_EQ(event["upgrade_by_rv"], "false");
  EXPECT_TRUE(videoPlacement.empty());
  // Read back from storage rather than from memory, which shows that the level was written as part
  // of the upgrade. An observable level is stored as an object holding its number under Value.
  const nlohmann::json stored = nlohmann::json::parse(*w.storage->ReadText(kWorkshopKey));
  EXPECT_EQ(stored["Level"]["Value"], 2) << "the upgrade is stored with the coins";

  // With the cash machine's offer active (tutorial done, a video at hand) coins are not
  // taken even though they suffice; the watched video raises the level.
  ASSERT_TRUE(w.prefs->SetInt(WorkshopStatusManager::kTutorialKey, 3));
  w.economy->SetVideoAvailability([] { return true; });
  w.workshop.m_upgradesAdsQuantity = 3;
  // With a quantity of 3 the draw puts an offer on the cash machine whatever the random numbers
  // are, so the outcome doesn't depend on the seed.
  w.economy->Status().RandomRewardButton(w.random);
  w.economy->Upgrades().UpdateCashMachine();
  EXPECT_EQ(videoPlacement, "upgrade_cashbox");
  EXPECT_EQ(w.Coins(), 50);
  // Asking for the video must change nothing yet; the level rises only when the success callback
  // runs.
  EXPECT_EQ(w.Data().CashMachine.Level, 1);
  watched();
  EXPECT_EQ(w.Data().CashMachine.Level, 2);
  EXPECT_EQ(event["upgrade_by_rv"], "true");
  EXPECT_EQ(event["coins_minus"], 0);
}

// Here no offers are drawn and no coins are set: with the tutorial value at 4 and a video
// available, the coefficient upgrade asks for a video by itself. Once watched, level 2 must be in
// the stored record and its coefficient 1.1 in the preferences.
TEST(WorkshopUpgrades, TheCoefficientsVideoIsStoredAndWritesRewardCoef) {
  WorkshopTestWorld w;
  std::function<void()> watched;
  WorkshopUpgrades::Hooks hooks;
  hooks.requestVideo = [&](const std::string&, std::function<void()> s) { watched = std::move(s); };
  w.economy->SetHooks(hooks);
  ASSERT_TRUE(w.prefs->SetInt(WorkshopStatusManager::kTutorialKey, 4));
  w.economy->SetVideoAvailability([] { return true; });
  w.economy->Upgrades().UpgradeRewardCoefficient();
  // Stops the test if no video was requested, since calling an empty std::function throws.
  ASSERT_TRUE(watched);
  watched();
  EXPECT_EQ(w.Data().LevelCoefficient().Value(), 2);
  EXPECT_FLOAT_EQ(w.prefs->GetFloat(WorkshopUpgrades::kRewardCoefKey, 0), 1.1F);
  const nlohmann::json stored = nlohmann::json::parse(*w.storage->ReadText(kWorkshopKey));
  EXPECT_EQ(stored["LevelCoefficient"]["Value"], 2) << "a watched coefficient survives a kill";
}

// Three upgrades cost 50, 60 and 70, leaving 820 of 1000 coins. The first grants the mechanic and
// equips it, the second raises its count to 2 instead of adding another item, and the third brings
// no character. The show hook therefore runs twice and the pop hook once.
TEST(WorkshopUpgrades, WorkersGrantTheirCharacterEquippedAndAgainRaisesItsCount) {
  WorkshopTestWorld w;
  std::vector<std::pair<std::string, float>> shown;
  int pops = 0;
  WorkshopUpgrades::Hooks hooks;
  hooks.showCharacter = [&](const std::shared_ptr<CharacterItem>& c, float delay) {
    shown.emplace_back(c->Id(), delay);
  };
  hooks.popCharacter = [&] { ++pops; };
  w.economy->SetHooks(hooks);
  w.SetCoins(1000);
  w.economy->Upgrades().UpgradeCharacters();
  w.economy->Upgrades().UpgradeCharacters();  // level 3 names the same character
  w.economy->Upgrades().UpgradeCharacters();  // level 4 names none
  EXPECT_EQ(w.Data().LevelCharacters().Value(), 4);
  EXPECT_EQ(w.Coins(), 1000 - 50 - 60 - 70);
  const auto owned = w.user->GetItems<CharacterItem>();
  ASSERT_EQ(owned.size(), 1U);
  EXPECT_EQ(owned[0]->Value(), 2);
  EXPECT_EQ(owned[0]->m_incomeValue, 7);
  EXPECT_EQ(w.user->GetEquippedItem<CharacterItem>(), owned[0]);
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, float>>{{"mechanic", 0.2F}, {"mechanic", 0.2F}}));
  EXPECT_EQ(pops, 1);
  w.economy->Calculation().UpdateSetting();
  EXPECT_EQ(w.economy->Calculation().m_charactersIncomePerMinute, 7) << "counted once, whatever its count";
}

// A failed save must leave no trace: coins, level, granted character, equipped slot and period
// start all return to their earlier values. Two saves fail in a row, the upgrade and then the
// collection, but the failure callback runs only once.
TEST(WorkshopSaves, AFailedSaveUndoesTheUpgradeAndTheCollectionInMemory) {
  WorkshopTestWorld w;
  int told = 0;
  w.economy->Saver().OnSaveFailed([&] { ++told; });
  w.SetCoins(500);
  w.storage->failSaves = true;
  w.economy->Upgrades().UpgradeCharacters();
  EXPECT_EQ(w.Coins(), 500);
  EXPECT_EQ(w.Data().LevelCharacters().Value(), 1);
  EXPECT_TRUE(w.user->GetItems<CharacterItem>().empty());
  EXPECT_EQ(w.user->GetEquippedItem<CharacterItem>(), nullptr);
  w.clock.AdvanceMinutes(30);
  // Taken after the clock has moved, so a start wrongly set to the present would differ from it.
  const int64_t start = w.Data().StartProduceTime;
  EXPECT_FALSE(w.economy->Collect(400));
  EXPECT_EQ(w.Coins(), 500);
  EXPECT_EQ(w.Data().StartProduceTime, start);
  EXPECT_EQ(told, 1) << "told once per run of failures";
  EXPECT_FALSE(w.storage->ReadText(kWorkshopKey).has_value()) << "nothing half-stored";

  // Once storage works again the same collection succeeds: 500 + 400 = 900, and the period
  // restarts at the current clock.
  w.storage->failSaves = false;
  EXPECT_TRUE(w.economy->Collect(400));
  EXPECT_EQ(w.Coins(), 900);
  EXPECT_EQ(w.Data().StartProduceTime, w.clock.ticks);
  EXPECT_EQ(w.Data().BoostProduceTime, 0);
}

// The balance has room for 10 more coins and is offered the largest int64_t. The collection still
// succeeds, and the balance stops exactly at its bound.
TEST(WorkshopSaves, CoinsSaturateAtTheBalancesBound) {
  WorkshopTestWorld w;
  w.SetCoins(Item::kMaxValue - 10);
  EXPECT_TRUE(w.economy->Collect(std::numeric_limits<int64_t>::max()));
  EXPECT_EQ(w.Coins(), Item::kMaxValue);
}

// The refused tables are, in order, one that skips level 2, one that repeats level 1, one with a
// price of -5 and an empty one. A refusal must leave the table already in use untouched.
TEST(WorkshopTables, RemoteTablesWithGapsRepeatsOrNegativesAreRefused) {
  WorkshopConfig config;
  config.Levels = {{1, 0, 10, 500}};
  for (
      const char* bad :
      {R"([{"m_level":1,"m_price":0,"m_incomeValue":1,"m_incomeCap":1},{"m_level":3,"m_price":0,"m_incomeValue":1,"m_incomeCap":1}])",
       R"([{"m_level":1,"m_price":0,"m_incomeValue":1,"m_incomeCap":1},{"m_level":1,"m_price":0,"m_incomeValue":1,"m_incomeCap":1}])",
       R"([{"m_level":1,"m_price":-5,"m_incomeValue":1,"m_incomeCap":1}])", "[]"}) {
    EXPECT_FALSE(config.SetRemote(WorkshopConfig::kLevelsKey, bad)) << bad;
  }
  EXPECT_EQ(config.Levels.size(), 1U) << "the previous table stays";
  // Single values are checked too: 4 offers and a boost time of 2.5 are refused, while a modifier
  // of 1.5 is taken.
  EXPECT_FALSE(config.SetRemote(WorkshopConfig::kUpgradesAdsQuantityKey, "4"));
  EXPECT_FALSE(config.SetRemote(WorkshopConfig::kBoostTimeKey, "2.5"));
  EXPECT_TRUE(config.SetRemote(WorkshopConfig::kBoostModifierKey, "1.5"));
  EXPECT_EQ(config.BoostModifier, 1.5F);

  CharactersConfig characters;
  characters.m_charactersData = {{"mechanic", 7, 1}};
  characters.UpdateConfig();
  UpgradeWorkersConfig workers;
  // The workers' table looks up its character ids here, so the characters must be indexed by
  // UpdateConfig and handed over before any remote table arrives. The unknown id ghost makes the
  // whole table fail, and a known id resolves to the very entry that Find returns.
  workers.SetCharactersConfig(&characters);
  EXPECT_FALSE(
      workers.SetRemote(UpgradeWorkersConfig::kLevelsKey,
                        R"([{"level":1,"upgradeCost":0,"incomeCap":1,"incomeValue":0,"characterId":"ghost"}])"));
  EXPECT_TRUE(
      workers.SetRemote(UpgradeWorkersConfig::kLevelsKey,
                        R"([{"level":1,"upgradeCost":0,"incomeCap":1,"incomeValue":0,"characterId":"mechanic"}])"));
  ASSERT_EQ(workers.LevelsCount(), 1);
  EXPECT_EQ(workers.Levels[0].m_characterItem, characters.Find("mechanic"));
}

// One decimal is kept and the rest cut off, so 1599 reads 1.5K and 999999 reads 999.9K rather than
// 1000K. A zero decimal is dropped, as in 12K. Millions are the largest unit, so the highest int
// reads 2147.4M.
TEST(WorkshopPrices, PanelsWriteThousandsAndMillionsCutNotRounded) {
  const std::vector<std::pair<int, std::string>> cases = {
      {-1, "MAX"},    {0, "FREE"},    {950, "950"},       {999, "999"},    {1000, "1K"},      {1500, "1.5K"},
      {1599, "1.5K"}, {12000, "12K"}, {999999, "999.9K"}, {2000000, "2M"}, {2350000, "2.3M"}, {2147483647, "2147.4M"}};
  for (const auto& [price, text] : cases) EXPECT_EQ(PriceText(price), text) << price;
}

}  // namespace
}  // namespace game

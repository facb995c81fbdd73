/*
 * Answers, for the four upgrade tracks, whether a track is finished, what its next level costs and
 * whether it can be taken now. Nothing but the drawn offers is stored here: each answer is worked
 * out from the record, the tables, the coins and the tutorial progress at the time of the call.
 * The checks build on each other, from the end of the track to the price to the upgrade. Three
 * tracks get video offers from RandomRewardButton, while the coefficient's offer comes from its
 * table.
 */
#include "game/workshop/workshop_status_manager.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/user.h"
#include "game/workshop/cash_machine_config.h"
#include "game/workshop/coefficient_config.h"
#include "game/workshop/upgrade_workers_config.h"
#include "game/workshop/workshop.h"
#include "game/workshop/workshop_config.h"

namespace game {

// With no user or no coins item the balance counts as 0, which still covers a price of 0.
double WorkshopStatusManager::Coins() const {
  if (!m_s.user) return 0;
  const auto coins = m_s.user->GetItem("Coins");
  return coins ? coins->Value() : 0.0;
}

// Levels count from 1, so the level equals the table size at the end: with three rows, level 3 is
// the maximum and level 2 is not.
bool WorkshopStatusManager::IsMaxWorkshop() const {
  return m_s.record->GetWorkshopData().Level().Value() >= static_cast<int>(m_s.workshop->Levels.size());
}

bool WorkshopStatusManager::IsMaxCashMachine() const {
  return m_s.record->GetWorkshopData().CashMachine.Level >= static_cast<int>(m_s.cashMachine->Levels.size());
}

bool WorkshopStatusManager::IsMaxCharacters() const {
  return m_s.record->GetWorkshopData().LevelCharacters().Value() >= m_s.workers->LevelsCount();
}

// Ends one level earlier than the other tracks: with four rows, level 3 is already the end. The
// size is cast to int before the subtraction, so an empty table gives -1 and not a huge unsigned
// number.
bool WorkshopStatusManager::IsMaxCoefficient() const {
  return m_s.record->GetWorkshopData().LevelCoefficient().Value() >=
         static_cast<int>(m_s.coefficient->Levels.size()) - 1;
}

// Progress 0 to 2 and 5 block the offers, while 3, 4 and 6 allow them. Missing preferences read as
// 0 and so block them.
bool WorkshopStatusManager::IsRandomAdUpgradeAvailable() const {
  const int64_t progress = m_s.prefs ? m_s.prefs->GetInt(kTutorialKey, 0) : 0;
  return progress > 2 && progress != 5;
}

bool WorkshopStatusManager::Offered(RewardButtonType type) const {
  return VideoAvailable() && std::find(m_current.begin(), m_current.end(), type) != m_current.end() &&
         IsRandomAdUpgradeAvailable();
}

bool WorkshopStatusManager::IsRewardVideoWorkshop() const {
  return Offered(RewardButtonType::Workshop);
}
bool WorkshopStatusManager::IsRewardedVideoCashMachine() const {
  return Offered(RewardButtonType::Cashmachine);
}
bool WorkshopStatusManager::IsRewardedVideoCharacters() const {
  return Offered(RewardButtonType::Characters);
}

// The offer depends on the flag of the next row, not on the random draw; past the end of the table
// there is no row and no offer.
bool WorkshopStatusManager::IsRewardedVideoCoefficient() const {
  const auto* next = m_s.coefficient->At(m_s.record->GetWorkshopData().LevelCoefficient().Value() + 1);
  return VideoAvailable() && next && next->m_adUpdate && IsRandomAdUpgradeAvailable();
}

// Returns -1 both at the end of the track and when the next row is missing, so callers need a
// single test for "nothing to buy". The other prices follow the same rule.
int WorkshopStatusManager::WorkshopPrice() const {
  if (IsMaxWorkshop()) return -1;
  const auto* next = m_s.workshop->GetLevel(m_s.record->GetWorkshopData().Level().Value() + 1);
  return next ? next->m_price : -1;
}

int WorkshopStatusManager::CashMachinePrice() const {
  if (IsMaxCashMachine()) return -1;
  const auto* next = m_s.cashMachine->GetLevel(m_s.record->GetWorkshopData().CashMachine.Level + 1);
  return next ? next->m_upgradeCost : -1;
}

int WorkshopStatusManager::CharactersPrice() const {
  if (IsMaxCharacters()) return -1;
  const auto* next = m_s.workers->GetLevel(m_s.record->GetWorkshopData().LevelCharacters().Value() + 1);
  return next ? next->m_upgradeCost : -1;
}

int WorkshopStatusManager::CoefficientPrice() const {
  if (IsMaxCoefficient()) return -1;
  const auto* next = m_s.coefficient->At(m_s.record->GetWorkshopData().LevelCoefficient().Value() + 1);
  return next ? next->m_price : -1;
}

bool WorkshopStatusManager::IsCanUpgradeWorkshop() const {
  const int price = WorkshopPrice();
  // The sign is tested first because any balance would satisfy a price of -1. An offer then makes
  // the coins irrelevant.
  return price >= 0 && (IsRewardVideoWorkshop() || Coins() >= price);
}

bool WorkshopStatusManager::IsCanUpgradeCashMachine() const {
  const int price = CashMachinePrice();
  return price >= 0 && (IsRewardedVideoCashMachine() || Coins() >= price);
}

bool WorkshopStatusManager::IsCanUpgradeCharacters() const {
  const int price = CharactersPrice();
  return price >= 0 && (IsRewardedVideoCharacters() || Coins() >= price);
}

bool WorkshopStatusManager::IsCanUpgradeCoefficient() const {
  const int price = CoefficientPrice();
  return price >= 0 && (IsRewardedVideoCoefficient() || Coins() >= price);
}

void WorkshopStatusManager::RandomRewardButton(engine::Random& random) {
  m_current.clear();
  std::vector<RewardButtonType> candidates = {RewardButtonType::Characters, RewardButtonType::Workshop,
                                              RewardButtonType::Cashmachine};
  const int count = m_s.workshop->UpgradesAdsQuantity();
  for (int i = 0; i < count && !candidates.empty(); ++i) {
    // The upper bound is exclusive, as the result is used as an index. With a count of 2, the
    // first draw is from 0 to 2; picking 1 takes Workshop out, and the second draw is from 0 to 1
    // over the remaining two. Removing each pick keeps the tracks distinct, and a count above 3
    // stops when none are left.
    const int pick = random.Range(0, static_cast<int>(candidates.size()));
    m_current.push_back(candidates[static_cast<size_t>(pick)]);
    candidates.erase(candidates.begin() + pick);
  }
}

}  // namespace game

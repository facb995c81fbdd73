#include "game/levels/controller/reward_settlement.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/user.h"
#include "game/levels/config/level_multipliers.h"
#include "game/levels/config/level_soft_money_profit.h"

namespace game {

void RewardSettlement::Bind(engine::PlayerPrefs* prefs, User* user, std::shared_ptr<SaveUserCommand> saveUser,
                            const LevelSoftMoneyProfit* profit, const LevelMultipliers* multipliers) {
  m_prefs = prefs;
  m_user = user;
  m_saveUser = std::move(saveUser);
  m_LevelSoftMoneyProfit = profit;
  m_LevelMultipliers = multipliers;
}

void RewardSettlement::WriteTogether(const std::function<void()>& writes) {
  if (m_prefs) {
    m_prefs->WriteTogether(writes);
  } else {
    writes();
  }
}

// ---- progress ----------------------------------------------------------------------------------

int RewardSettlement::LoadProgress() const {
  return m_prefs ? static_cast<int>(m_prefs->GetInt(kPlayerOverallProgressKey, 0)) : 0;
}

void RewardSettlement::SaveProgress(int playerOverallProgress) {
  if (m_prefs) m_prefs->SetInt(kPlayerOverallProgressKey, playerOverallProgress);
  if (m_saveUser) m_saveUser->Execute();
}

void RewardSettlement::ResetProgress() {
  if (m_prefs) m_prefs->SetInt(kPlayerOverallProgressKey, 0);
}

// ---- the reward of a won level -------------------------------------------------------------------

bool RewardSettlement::ComputeLevelReward(int wonLevel) {
  const bool notFirstTry = m_ProfitMultiplierTryIndex >= 1;
  m_ProfitSoftMoney = m_LevelSoftMoneyProfit ? m_LevelSoftMoneyProfit->GetLevelRawProfit(wonLevel) : 0;
  m_ResultProfitSoftMoney = m_ProfitSoftMoney;
  m_rewardSettled = false;
  m_ProfitMultiplier =
      m_LevelMultipliers ? m_LevelMultipliers->GetLevelMultiplier(wonLevel, m_ProfitMultiplierTryIndex) : 1;
  ++m_ProfitMultiplierTryIndex;
  return notFirstTry;
}

void RewardSettlement::SaveProgressWithPendingReward(int playerOverallProgress) {
  WriteTogether([this, playerOverallProgress] {
    SaveProgress(playerOverallProgress);
    if (m_prefs) m_prefs->SetInt(kPendingRewardKey, m_ResultProfitSoftMoney);
  });
}

bool RewardSettlement::Settle(int amount) {
  if (m_rewardSettled) return false;
  m_rewardSettled = true;
  m_ResultProfitSoftMoney = amount;
  if (m_prefs) m_prefs->SetInt(kPendingRewardKey, amount);
  return true;
}

void RewardSettlement::Credit() {
  const int amount = m_ResultProfitSoftMoney;
  if (amount <= 0) return;
  m_ResultProfitSoftMoney = 0;
  WriteTogether([this, amount] {
    if (m_user) m_user->AddItem(std::make_shared<CoinsCurrency>(static_cast<double>(amount)));
    if (m_saveUser) m_saveUser->Execute();
    if (m_prefs) m_prefs->DeleteKey(kPendingRewardKey);
  });
}

void RewardSettlement::CreditStored() {
  if (!m_prefs || m_ResultProfitSoftMoney > 0) return;
  const int stored = static_cast<int>(m_prefs->GetInt(kPendingRewardKey, 0));
  if (stored <= 0) {
    if (m_prefs->HasKey(kPendingRewardKey)) m_prefs->DeleteKey(kPendingRewardKey);
    return;
  }
  engine::log::Info("Crediting {} coins won before the game was stopped", stored);
  m_ResultProfitSoftMoney = stored;
  Credit();
}

}  // namespace game

#pragma once

#include <functional>
#include <memory>
#include "game/levels/controller/i_level_session.h"

namespace engine {
class PlayerPrefs;
}  // namespace engine

namespace game {

class LevelMultipliers;
class LevelSoftMoneyProfit;
class SaveUserCommand;
class User;

/// The coins of a won level, from the level-up until they are in the balance, and the one
/// place where the level flow writes to storage: the overall progress, the pending reward,
/// the coin credit and the profile saves that go with them.
///
/// The reward is stored as pending in the same write that stores the new progress, and the
/// write that adds it to the coins also clears it; a pending reward found when the game
/// scene starts is credited then. A run killed on the result screen (often during the
/// multiplier video) therefore keeps both the level and its coins, and nothing is credited
/// twice. The first choice on the victory panel (no thanks, the menu button, or a watched
/// multiplier video) fixes the amount: a later one changes nothing.
class RewardSettlement {
 public:
  static constexpr const char* kPlayerOverallProgressKey = ILevelSession::kPlayerOverallProgressKey;
  /// The stored preference holding the coins of a won level until they are credited.
  static constexpr const char* kPendingRewardKey = "PendingLevelReward";

  void Bind(engine::PlayerPrefs* prefs, User* user, std::shared_ptr<SaveUserCommand> saveUser,
            const LevelSoftMoneyProfit* profit, const LevelMultipliers* multipliers);

  // ---- progress ------------------------------------------------------------------------------
  /// The stored number of levels completed (0 without storage).
  [[nodiscard]] int LoadProgress() const;
  /// Stores the progress and saves the profile.
  void SaveProgress(int playerOverallProgress);
  /// Stores a progress of 0.
  void ResetProgress();

  // ---- the reward of a won level -------------------------------------------------------------
  /// Computes the reward of level index `wonLevel` for the current try index, which then
  /// rises by one; the reward is pending and unsettled. True when this was not the first
  /// try (the victory panel's "super" offer).
  bool ComputeLevelReward(int wonLevel);
  /// Stores the progress and the pending reward in one write (the profile is saved in it).
  void SaveProgressWithPendingReward(int playerOverallProgress);
  /// The first settlement fixes the pending amount (stored at once); false when the reward
  /// was already settled.
  bool Settle(int amount);
  /// Settles the reward as it stands (leaving the victory panel by its menu button).
  void MarkSettled() { m_rewardSettled = true; }
  /// Adds the pending coins to the balance, clearing the stored pending reward in the same
  /// write. Nothing happens when nothing is pending, so a repeated call counts nothing twice.
  void Credit();
  /// Credits a reward that a previous run stored as pending and never credited.
  void CreditStored();
  /// Pressing the multiplier button starts the next level's tries afresh.
  void ResetTryIndex() { m_ProfitMultiplierTryIndex = 0; }

  [[nodiscard]] int profitSoftMoney() const { return m_ProfitSoftMoney; }
  [[nodiscard]] int resultProfitSoftMoney() const { return m_ResultProfitSoftMoney; }
  [[nodiscard]] int profitMultiplier() const { return m_ProfitMultiplier; }
  [[nodiscard]] int profitMultiplierTryIndex() const { return m_ProfitMultiplierTryIndex; }
  /// False from a level-up until the player's first choice on the victory panel.
  [[nodiscard]] bool settled() const { return m_rewardSettled; }

 private:
  /// `writes` as one stored transaction (plain writes without stored preferences).
  void WriteTogether(const std::function<void()>& writes);

  engine::PlayerPrefs* m_prefs = nullptr;
  User* m_user = nullptr;
  std::shared_ptr<SaveUserCommand> m_saveUser;
  const LevelSoftMoneyProfit* m_LevelSoftMoneyProfit = nullptr;
  const LevelMultipliers* m_LevelMultipliers = nullptr;

  int m_ProfitSoftMoney = 0;
  int m_ResultProfitSoftMoney = 0;
  int m_ProfitMultiplier = 1;
  int m_ProfitMultiplierTryIndex = 0;
  bool m_rewardSettled = true;
};

}  // namespace game

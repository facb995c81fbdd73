#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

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
  /// The most levels a player can have completed. A stored progress outside 0…this is held
  /// to the range (and reported); a level-up at it stays at it. Far beyond any real play, it
  /// keeps every number derived from a level (its 1-based number, the package seed) clear of
  /// overflow.
  static constexpr int kMaxPlayerOverallProgress = 1000000;
  /// The most coins one level can pay, multiplier included; larger products are held here.
  static constexpr int64_t kMaxLevelCredit = 1000000000000;  // 10^12

  void Bind(engine::PlayerPrefs* prefs, User* user, std::shared_ptr<SaveUserCommand> saveUser,
            const LevelSoftMoneyProfit* profit, const LevelMultipliers* multipliers);
  /// Called (once per run of failures) when a stored write of progress or coins failed, so
  /// that the player can be told; the write is tried again at the next save.
  void OnSaveFailed(std::function<void()> tellPlayer) { m_tellPlayer = std::move(tellPlayer); }

  // ---- progress ------------------------------------------------------------------------------
  /// The stored number of levels completed (0 without storage), within
  /// 0…kMaxPlayerOverallProgress. A stored integer outside the range counts as the nearest
  /// end of it, and a value that is no integer (a float, a text, NULL) counts as 0; either
  /// is reported, the value found is kept once under "PlayerOverallProgress.unreadable",
  /// and the stored progress is set to the one counted.
  int LoadProgress();
  /// The progress after one more level, never past kMaxPlayerOverallProgress.
  [[nodiscard]] static int NextProgress(int playerOverallProgress);
  /// Stores the progress and saves the profile, together; false (reported, kept for the
  /// next save) when that failed.
  bool SaveProgress(int playerOverallProgress);
  /// Stores a progress of 0.
  void ResetProgress();

  // ---- the reward of a won level -------------------------------------------------------------
  /// Computes the reward of level index `wonLevel` for the current try index, which then
  /// rises by one; the reward is pending and unsettled. True when this was not the first
  /// try (the victory panel's "super" offer).
  bool ComputeLevelReward(int wonLevel);
  /// Stores the progress and the pending reward in one write (the profile is saved in it).
  /// False when the write failed: the progress and the reward stay pending in memory and are
  /// written with the next save.
  bool SaveProgressWithPendingReward(int playerOverallProgress);
  /// The first settlement fixes the pending amount (stored at once); false when the reward
  /// was already settled.
  bool Settle(int64_t amount);
  /// The base reward times the multiplier, held within kMaxLevelCredit.
  [[nodiscard]] int64_t MultipliedProfit() const;
  /// Settles the reward as it stands (leaving the victory panel by its menu button).
  void MarkSettled() { m_rewardSettled = true; }
  /// Adds the pending coins to the balance, clearing the stored pending reward in the same
  /// write. Nothing happens when nothing is pending, so a repeated call counts nothing twice.
  /// When the write fails nothing is credited: the balance in memory stays the stored one,
  /// the coins stay pending, and the next save tries again.
  void Credit();
  /// Credits a reward that a previous run stored as pending and never credited. A stored
  /// amount that is no whole number within 0…kMaxLevelCredit is refused: logged, kept once
  /// under "PendingLevelReward.unreadable" and not credited.
  void CreditStored();
  /// Pressing the multiplier button starts the next level's tries afresh.
  void ResetTryIndex() { m_ProfitMultiplierTryIndex = 0; }

  [[nodiscard]] int profitSoftMoney() const { return m_ProfitSoftMoney; }
  /// The coins waiting to be credited: this level's and any whose credit failed before.
  [[nodiscard]] int64_t resultProfitSoftMoney() const { return Pending(); }
  [[nodiscard]] int profitMultiplier() const { return m_ProfitMultiplier; }
  [[nodiscard]] int profitMultiplierTryIndex() const { return m_ProfitMultiplierTryIndex; }
  /// False from a level-up until the player's first choice on the victory panel.
  [[nodiscard]] bool settled() const { return m_rewardSettled; }
  /// True while a failed write of progress or coins waits for the next save.
  [[nodiscard]] bool hasUnsavedWrites() const { return m_unsavedProgress.has_value() || m_uncredited > 0; }

 private:
  /// Runs `writes` as one stored transaction, preceded by a progress whose write failed
  /// earlier; `writes` returns false to undo everything. Without stored preferences the
  /// writes simply run. Reports a failure (once per run of failures) and returns false.
  bool Store(const std::function<bool()>& writes, const char* what);
  [[nodiscard]] bool SaveProfile();
  [[nodiscard]] int64_t Pending() const;

  engine::PlayerPrefs* m_prefs = nullptr;
  User* m_user = nullptr;
  std::shared_ptr<SaveUserCommand> m_saveUser;
  const LevelSoftMoneyProfit* m_LevelSoftMoneyProfit = nullptr;
  const LevelMultipliers* m_LevelMultipliers = nullptr;
  std::function<void()> m_tellPlayer;

  int m_ProfitSoftMoney = 0;
  int64_t m_ResultProfitSoftMoney = 0;
  int m_ProfitMultiplier = 1;
  int m_ProfitMultiplierTryIndex = 0;
  bool m_rewardSettled = true;
  /// Coins of earlier levels whose credit failed: still pending, stored or not.
  int64_t m_uncredited = 0;
  /// A progress whose write failed, written before anything else at the next save.
  std::optional<int> m_unsavedProgress;
  bool m_failureReported = false;
};

}  // namespace game

/*
 * Moves a won level's coins from computed, to pending, to credited, and keeps memory and storage
 * in step when a write fails. A level-up calls ComputeLevelReward and then
 * SaveProgressWithPendingReward; Settle may fix another amount, and Credit pays it out. The writes
 * of progress, pending reward and credit go through Store, which puts any progress still unsaved
 * in front of them in the same transaction. What fails stays in m_unsavedProgress or in the
 * pending amounts and goes out with a later save. CreditStored feeds a reward left by an earlier
 * run into the same Credit path.
 */
#include "game/levels/controller/reward_settlement.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/unreadable_copies.h"
#include "game/app/profile/user.h"
#include "game/levels/config/level_multipliers.h"
#include "game/levels/config/level_soft_money_profit.h"

namespace game {

namespace {

// Thrown inside a stored transaction to undo it when a step that is no stored write (the
// profile save refusing) failed.
struct UndoWrites {};

std::string AsideKey(const char* key) {
  return std::string(key) + UnreadableCopies::kSuffix;
}

}  // namespace

void RewardSettlement::Bind(engine::PlayerPrefs* prefs, User* user, std::shared_ptr<SaveUserCommand> saveUser,
                            const LevelSoftMoneyProfit* profit, const LevelMultipliers* multipliers) {
  m_prefs = prefs;
  m_user = user;
  m_saveUser = std::move(saveUser);
  m_LevelSoftMoneyProfit = profit;
  m_LevelMultipliers = multipliers;
}

bool RewardSettlement::Store(const std::function<bool()>& writes, const char* what) {
  bool stored = true;
  if (!m_prefs) {
    // Without preferences there is no transaction to undo, so a refused profile save must keep the
    // writes from running at all.
    stored = (!m_unsavedProgress || SaveProfile()) && writes();
  } else {
    try {
      stored = m_prefs->WriteTogether([&] {
        // A progress not yet stored goes first, with the profile save that belongs to it. A
        // failed write marks the transaction failed: nothing after it matters.
        if (m_unsavedProgress) {
          if (!m_prefs->SetInt(kPlayerOverallProgressKey, *m_unsavedProgress)) return;
          if (!SaveProfile()) throw UndoWrites{};
        }
        // Throwing leaves WriteTogether by an exception, so a progress written just above is
        // undone along with these writes.
        if (!writes()) throw UndoWrites{};
      });
    } catch (const UndoWrites&) {
      stored = false;
    }
  }
  // The unsaved progress is forgotten only once the whole transaction is in; clearing it earlier
  // would lose it on a failure. Resetting the flag lets a later failure be reported anew.
  if (stored) {
    m_unsavedProgress.reset();
    if (m_failureReported) engine::log::Info("RewardSettlement: the progress and the coins are stored again");
    m_failureReported = false;
    return true;
  }
  if (!m_failureReported) {
    m_failureReported = true;
    engine::log::Warning(
        "RewardSettlement: storing {0} failed; nothing of it was kept in memory that is not stored, and the next "
        "save tries again",
        what);
    if (m_tellPlayer) m_tellPlayer();
  }
  return false;
}

bool RewardSettlement::SaveProfile() {
  // With no save command bound the save counts as done, so its absence does not make Store fail.
  return !m_saveUser || m_saveUser->Save();
}

int64_t RewardSettlement::Pending() const {
  // Coins of an earlier failed credit and this level's are one sum: 100 uncredited and 150 new
  // give 250. The cap keeps the sum within what an item can hold.
  return std::min(m_uncredited + m_ResultProfitSoftMoney, static_cast<int64_t>(Item::kMaxValue));
}

// ---- progress ----------------------------------------------------------------------------------

int RewardSettlement::LoadProgress() {
  if (!m_prefs) return 0;
  const engine::PlayerPrefs::IntReading stored = m_prefs->ReadInt(kPlayerOverallProgressKey);
  using Status = engine::PlayerPrefs::IntReading::Status;
  if (stored.status == Status::Absent) return 0;
  const bool integer = stored.status == Status::Integer;
  // The clamp is done in 64 bits, before narrowing to int: a stored 10^12 becomes 1000000 and -5
  // becomes 0.
  const int64_t progress = integer ? std::clamp<int64_t>(stored.value, 0, kMaxPlayerOverallProgress) : 0;
  if (integer && progress == stored.value) return static_cast<int>(progress);
  // The value as found is kept aside and the stored progress becomes the one played, so
  // that every reader of it (the map, the prompts) sees the same level.
  const std::string aside = AsideKey(kPlayerOverallProgressKey);
  const bool kept = m_prefs->CopyOnce(kPlayerOverallProgressKey, aside);
  const std::string found = integer ? std::to_string(stored.value) : std::string("no whole number");
  // Overwritten only when the copy exists; otherwise the odd value would be lost. Left in place,
  // it is read and reported again at the next load.
  if (kept) m_prefs->SetInt(kPlayerOverallProgressKey, progress);
  engine::log::Error("The stored \"{0}\" ({1}) lies outside 0…{2}; it counts as {3}, {4}", kPlayerOverallProgressKey,
                     found, kMaxPlayerOverallProgress, progress,
                     kept ? "and the value found is kept under \"" + aside + "\""
                          : std::string("and it could not be kept aside, so it stays where it is"));
  return static_cast<int>(progress);
}

int RewardSettlement::NextProgress(int playerOverallProgress) {
  // The limit is tested before adding, so the sum cannot overflow. Anything below -1 is raised to
  // -1 first, so -5 gives 0, while 3 gives 4.
  return playerOverallProgress < kMaxPlayerOverallProgress ? std::max(playerOverallProgress, -1) + 1
                                                           : kMaxPlayerOverallProgress;
}

bool RewardSettlement::SaveProgress(int playerOverallProgress) {
  // Marking the progress unsaved is what gets it written: Store puts it and the profile save
  // first, so the callback has nothing to add.
  m_unsavedProgress = playerOverallProgress;
  return Store([] { return true; }, "the level progress");
}

void RewardSettlement::ResetProgress() {
  m_unsavedProgress = 0;
  Store([] { return true; }, "the reset progress");
}

// ---- the reward of a won level -------------------------------------------------------------------

bool RewardSettlement::ComputeLevelReward(int wonLevel) {
  // Read before the index rises at the end, so the first try (index 0) gives false and the second
  // gives true.
  const bool notFirstTry = m_ProfitMultiplierTryIndex >= 1;
  m_ProfitSoftMoney = m_LevelSoftMoneyProfit ? m_LevelSoftMoneyProfit->GetLevelRawProfit(wonLevel) : 0;
  // Overwrites the previous level's amount. Coins whose credit failed are not lost by this, as
  // Credit has moved them to m_uncredited.
  m_ResultProfitSoftMoney = m_ProfitSoftMoney;
  m_rewardSettled = false;
  m_ProfitMultiplier =
      m_LevelMultipliers ? m_LevelMultipliers->GetLevelMultiplier(wonLevel, m_ProfitMultiplierTryIndex) : 1;
  if (m_ProfitMultiplier > LevelMultipliers::kMaxMultiplier) {
    engine::log::Error("The reward multiplier {0} of level {1} is above {2}; it is refused and the offer is x1",
                       m_ProfitMultiplier, wonLevel + 1, LevelMultipliers::kMaxMultiplier);
    m_ProfitMultiplier = 1;
  }
  ++m_ProfitMultiplierTryIndex;
  return notFirstTry;
}

int64_t RewardSettlement::MultipliedProfit() const {
  // Widened before multiplying, since the product can exceed an int: 2,000,000,000 x 2 =
  // 4,000,000,000.
  return std::min(static_cast<int64_t>(m_ProfitSoftMoney) * m_ProfitMultiplier, kMaxLevelCredit);
}

bool RewardSettlement::SaveProgressWithPendingReward(int playerOverallProgress) {
  m_unsavedProgress = playerOverallProgress;
  // The full sum is stored, not just this level's coins, because the key holds a single number and
  // would otherwise overwrite coins still waiting from before.
  const int64_t pending = Pending();
  return Store([this, pending] { return !m_prefs || m_prefs->SetInt(kPendingRewardKey, pending); },
               "the level progress and its coins");
}

bool RewardSettlement::Settle(int64_t amount) {
  if (m_rewardSettled) return false;
  // Set whether or not the write below succeeds: true means that this call fixed the amount, not
  // that it was stored. After a failed write the amount stays in memory for Credit.
  m_rewardSettled = true;
  m_ResultProfitSoftMoney = std::clamp<int64_t>(amount, 0, kMaxLevelCredit);
  const int64_t pending = Pending();
  Store([this, pending] { return !m_prefs || m_prefs->SetInt(kPendingRewardKey, pending); }, "the settled reward");
  return true;
}

void RewardSettlement::Credit() {
  const int64_t amount = Pending();
  if (amount <= 0) return;
  // The balance changes in memory only together with its stored write: on failure it is
  // put back as it was, so that later profile saves (the play-time counter's) cannot store
  // coins whose pending record still stands.
  const auto credit = std::make_shared<CoinsCurrency>(static_cast<double>(amount));
  const std::shared_ptr<IItem> owned = m_user ? m_user->GetItem(CoinsCurrency::kId) : nullptr;
  const double before = owned ? owned->Value() : 0.0;
  const bool stored = Store(
      [&] {
        if (m_user) {
          // The coins go in before the profile save, so that the saved profile contains them.
          m_user->AddItem(credit);
          if (!SaveProfile()) return false;
        }
        // Deleted in the same transaction as the profile save. A run stopped in between finds
        // either the old balance with the pending record or the new balance without it.
        return !m_prefs || m_prefs->DeleteKey(kPendingRewardKey);
      },
      "the level's coins");
  if (!stored) {
    if (owned) {
      owned->SetValue(before);
    } else if (m_user) {
      // No coins item existed before, so there is no old value to restore; the item added here is
      // removed, found by its address.
      std::erase_if(m_user->GetUserModel().Items, [&](const auto& item) { return item.get() == credit.get(); });
    }
    // Still pending; kept apart, so that the next level's reward adds to it.
    m_uncredited = amount;
    // Zeroed because the amount now sits in m_uncredited; left as it was, Pending would count it
    // twice, 100 becoming 200.
    m_ResultProfitSoftMoney = 0;
    return;
  }
  m_uncredited = 0;
  m_ResultProfitSoftMoney = 0;
}

void RewardSettlement::CreditStored() {
  // Coins pending in memory are left to Credit; loading the stored record on top of them could
  // count the same coins twice.
  if (!m_prefs || Pending() > 0) return;
  const engine::PlayerPrefs::IntReading stored = m_prefs->ReadInt(kPendingRewardKey);
  using Status = engine::PlayerPrefs::IntReading::Status;
  if (stored.status == Status::Absent) return;
  // A stored 0 is a valid amount with nothing to pay. Credit returns early on it without deleting
  // the key, so it is removed here.
  if (stored.status == Status::Integer && stored.value == 0) {
    m_prefs->DeleteKey(kPendingRewardKey);
    return;
  }
  if (stored.status != Status::Integer || stored.value < 0 || stored.value > kMaxLevelCredit) {
    const std::string aside = AsideKey(kPendingRewardKey);
    const bool kept = m_prefs->CopyOnce(kPendingRewardKey, aside);
    if (kept) m_prefs->DeleteKey(kPendingRewardKey);
    engine::log::Error("Refused to credit the stored \"{0}\" ({1}): it is no whole number within 0…{2}; {3}",
                       kPendingRewardKey, stored.status == Status::Integer ? std::to_string(stored.value) : "no number",
                       kMaxLevelCredit,
                       kept ? "it is kept under \"" + aside + "\"" : std::string("it stays where it is"));
    return;
  }
  engine::log::Info("Crediting {} coins won before the game was stopped", stored.value);
  // Taken over as if just won, so Credit clears the record in the same write, and a failed write
  // leaves the coins pending as usual.
  m_ResultProfitSoftMoney = stored.value;
  Credit();
}

}  // namespace game

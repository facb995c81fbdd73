#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"
#include "game/app/profile/i_item.h"
#include "game/app/profile/stored_json.h"
#include "game/app/profile/time_bonus.h"
#include "game/app/profile/utc_clock.h"

namespace engine {
class World;
}

namespace game {

/// The player's durable state, written as one document under "User". The members are the
/// stored format: their names are the document's member names.
class UserModel {
 public:
  UserModel();
  ~UserModel();
  UserModel(const UserModel&) = delete;
  UserModel& operator=(const UserModel&) = delete;

  std::string Id;
  /// Seconds of play, advanced once a second by the play-time counter.
  float PlayTime = 0;
  /// Set the first time a bonus-time period is granted.
  bool FirstBonusTimeReceived = false;
  bool SoundEnabled = true;
  bool VibrationEnabled = true;
  /// Index of the current chest set.
  int CurrentLootboxId = 0;
  /// Running index of chest keys.
  int LootboxKeyIndexGlobal = 0;
  /// Chest keys already picked up on bombs.
  std::vector<int> TakenKeys;
  /// Owned items and currency balances.
  std::vector<std::shared_ptr<IItem>> Items;
  /// Equipped items: the same objects as in Items.
  std::vector<std::shared_ptr<IItem>> EquippedItems;
  /// Exploded bombs.
  int FailsCount = 0;
  TimeBonus CurrentTimeBonus;
  /// Whether a bonus-time period is running now, for the HUD. Derived: recomputed after
  /// every load and kept true only until the period ends.
  engine::ReactiveProperty<bool> IsBonusTimeActive;

  /// Where "now" comes from and the world whose timers drive the bonus waiter. Without a
  /// world the flag is refreshed only by loads and SetBonusTime.
  void AttachClock(const UtcClock& clock, engine::World* world);

  /// Grants a bonus period of `durationSeconds` that multiplies countdowns by
  /// `multiplierPercent` percent (130 gives 30 % more time).
  void SetBonusTime(float multiplierPercent, float durationSeconds);
  [[nodiscard]] bool GetIsBonusTimeActive() const;
  /// Seconds left in the running period, else 0.
  [[nodiscard]] double GetBonusTimeLeft() const;
  /// The extra time a countdown of `gameTime` seconds gets now.
  [[nodiscard]] float GetBonusTime(float gameTime) const;
  [[nodiscard]] float GetTotalBonusTime(float gameTime) const;
  /// The countdown multiplier now (1.3 for 130 %), or 0 when no period runs.
  [[nodiscard]] float GetBonusMultiplier() const;
  /// Sets IsBonusTimeActive from the clock and, while it is true, keeps a one-second
  /// waiter refreshing it so that it turns false within a second of the period's end.
  void RefreshBonusTime();

  /// The stored document.
  [[nodiscard]] StoredJson ToJson() const;
  /// A new model read from a stored document, or null (with the reason in `error`) when
  /// the document is not a profile: not an object, a member of the wrong shape, or an item
  /// whose "$type" names no registered item class.
  [[nodiscard]] static std::unique_ptr<UserModel> FromJson(const StoredJson& document, std::string& error);

 private:
  void RefreshBonusFlag();

  const UtcClock* m_clock;
  engine::World* m_world = nullptr;
  engine::Subscription m_bonusWaiter;
};

}  // namespace game

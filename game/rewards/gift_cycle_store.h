#pragma once

#include <memory>

namespace engine {
class PlayerPrefs;
}  // namespace engine

namespace game {

class GiftConfig;
class SaveUserCommand;
class User;

/// The stored position in the cycle of regular gifts ("gift_config_index") and the one
/// place where the gift window writes: a gift's grant, the profile save and the next
/// position go to storage in one write, so a run killed after a gift keeps both the gift and
/// the position, and a failed write changes nothing in memory either.
class GiftCycleStore {
 public:
  static constexpr const char* kGiftConfigIndexKey = "gift_config_index";
  /// The stored position lies within 0…kMaxGiftConfigIndex; the position after a gift never
  /// passes it.
  static constexpr int kMaxGiftConfigIndex = 1000000;

  void Bind(engine::PlayerPrefs* prefs, User* user, std::shared_ptr<SaveUserCommand> saveUser);

  /// The stored position (0 when absent). A value that is no whole number within
  /// 0…kMaxGiftConfigIndex is unreadable: reported, kept once under
  /// "gift_config_index.unreadable", left where it is and counted as 0.
  [[nodiscard]] int Load() const;
  /// Grants `gift` (coins are added, held within the balance's bound; a character is added
  /// and worn) and stores `nextIndex` (held within 0…kMaxGiftConfigIndex) with the profile,
  /// together. False when that write failed: the profile in memory is as it was before.
  bool Grant(GiftConfig& gift, int nextIndex);
  /// The same grant, with no position stored (the wheel's gifts).
  bool Grant(GiftConfig& gift) { return GrantAndStore(gift, -1); }

 private:
  bool GrantAndStore(GiftConfig& gift, int nextIndex);

  engine::PlayerPrefs* m_prefs = nullptr;
  User* m_user = nullptr;
  std::shared_ptr<SaveUserCommand> m_saveUser;
};

}  // namespace game

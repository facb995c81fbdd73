#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/app/profile/i_persistence.h"
#include "game/app/profile/item.h"
#include "game/app/profile/user_model.h"

namespace game {

/// The key of the profile's stored document.
inline constexpr const char* kUserKey = "User";

/// The player's profile: one shared service for the whole run. It holds the data object
/// (UserModel), which is what is saved under "User", and the operations on items.
class User : public IPersistence {
 public:
  explicit User(const UtcClock& clock = UtcClock::System(), engine::World* world = nullptr);

  /// The world whose timers drive the bonus-time waiter (the game's world; none in tools).
  void SetWorld(engine::World* world);

  [[nodiscard]] UserModel& GetUserModel() { return *m_UserModel; }
  [[nodiscard]] const UserModel& GetUserModel() const { return *m_UserModel; }
  /// Replaces the data object (the create command builds a new one).
  void SetUserModel(std::unique_ptr<UserModel> model);

  /// For User the Persistence is the UserModel. Assigning it replaces the model and then
  /// refreshes the bonus-time flag (and starts its waiter when a period is running).
  [[nodiscard]] UserModel& GetPersistence() { return *m_UserModel; }
  void SetPersistence(std::unique_ptr<UserModel> model);

  [[nodiscard]] StoredJson WritePersistence() const override;
  bool ReadPersistence(const StoredJson& document, std::string& error) override;

  // ---- items ---------------------------------------------------------------------------
  /// The first owned item with this id, or null.
  [[nodiscard]] std::shared_ptr<IItem> GetItem(const std::string& itemId) const;
  /// The first owned item whose class is exactly T (not a subclass), or null.
  template <typename T>
  [[nodiscard]] std::shared_ptr<T> GetItem() const {
    for (const auto& item : m_UserModel->Items) {
      if (IsExactly<T>(item)) return std::static_pointer_cast<T>(item);
    }
    return nullptr;
  }
  /// Every owned item whose class is exactly T, in list order.
  template <typename T>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetItems() const {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& item : m_UserModel->Items) {
      if (IsExactly<T>(item)) found.push_back(std::static_pointer_cast<T>(item));
    }
    return found;
  }
  /// Credits `item`: when an item with the same id is owned (whatever its class) its value
  /// grows by item's value, held within ±Item::kMaxValue; otherwise `item` itself joins the
  /// owned items.
  void AddItem(std::shared_ptr<IItem> item);
  /// Debits `item`'s value from the owned item of class exactly T with the same id; does
  /// nothing when there is none. Balances may go below zero (down to −Item::kMaxValue).
  template <typename T>
  void DecreaseItem(const IItem& item) {
    for (const auto& owned : m_UserModel->Items) {
      if (IsExactly<T>(owned) && owned->Id() == item.Id()) {
        owned->SetValue(Item::SaturatingSum(owned->Value(), -item.Value()));
        return;
      }
    }
  }
  /// Equips the owned item with this id; ignored for an empty or blank id or an id not
  /// owned. Equipping twice lists the item twice.
  void EquipItem(const std::string& itemId);
  /// Removes every equipped item with the id of `item` (nothing for no item).
  void UnequipItem(const std::shared_ptr<IItem>& item);
  void UnequipItem(const std::string& itemId);
  /// The first equipped item whose class is exactly `type`, or null.
  [[nodiscard]] std::shared_ptr<IItem> GetEquippedItem(const std::type_info& type) const;
  template <typename T>
  [[nodiscard]] std::shared_ptr<T> GetEquippedItem() const {
    return std::static_pointer_cast<T>(GetEquippedItem(typeid(T)));
  }

  // ---- an unreadable stored profile --------------------------------------------------------
  /// True after a load found a stored "User" document that could not be read. Until the
  /// document has been recovered (copied aside), nothing may save over it: it may be the
  /// player's only record of their progress.
  [[nodiscard]] bool IsStoredProfileUnreadable() const { return m_storedProfileUnreadable; }
  void MarkStoredProfileUnreadable() { m_storedProfileUnreadable = true; }
  void ClearStoredProfileUnreadable() { m_storedProfileUnreadable = false; }

 private:
  template <typename T>
  static bool IsExactly(const std::shared_ptr<IItem>& item) {
    if (!item) return false;
    const IItem& ref = *item;
    return typeid(ref) == typeid(T);
  }

  const UtcClock* m_clock;
  engine::World* m_world;
  std::unique_ptr<UserModel> m_UserModel;
  bool m_storedProfileUnreadable = false;
};

}  // namespace game

/*
 * Owns the player's UserModel and swaps it whole when a profile is loaded. ReadPersistence parses
 * into a new model first and assigns it on success, so a rejected document leaves the current
 * state as it was. A swap attaches this profile's clock and world before the new model takes over,
 * and it ends the life of references obtained from GetUserModel. The item operations work on the
 * model's two lists, which share their objects.
 */
#include "game/app/profile/user.h"

#include <algorithm>
#include <cctype>

namespace game {

User::User(const UtcClock& clock, engine::World* world)
    : m_clock(&clock), m_world(world), m_UserModel(std::make_unique<UserModel>()) {
  m_UserModel->AttachClock(*m_clock, m_world);
}

void User::SetWorld(engine::World* world) {
  m_world = world;
  m_UserModel->AttachClock(*m_clock, m_world);
  m_UserModel->RefreshBonusTime();
}

void User::SetUserModel(std::unique_ptr<UserModel> model) {
  if (!model) return;
  model->AttachClock(*m_clock, m_world);
  m_UserModel = std::move(model);
}

void User::SetPersistence(std::unique_ptr<UserModel> model) {
  if (!model) return;
  SetUserModel(std::move(model));
  m_UserModel->RefreshBonusTime();
}

StoredJson User::WritePersistence() const {
  return m_UserModel->ToJson();
}

bool User::ReadPersistence(const StoredJson& document, std::string& error) {
  std::unique_ptr<UserModel> model = UserModel::FromJson(document, error);
  if (!model) return false;
  SetPersistence(std::move(model));
  return true;
}

std::shared_ptr<IItem> User::GetItem(const std::string& itemId) const {
  for (const auto& item : m_UserModel->Items) {
    if (item && item->Id() == itemId) return item;
  }
  return nullptr;
}

void User::AddItem(std::shared_ptr<IItem> item) {
  if (!item) return;
  if (const std::shared_ptr<IItem> owned = GetItem(item->Id())) {
    owned->SetValue(Item::SaturatingSum(owned->Value(), item->Value()));
    return;
  }
  // Adding to 0.0 holds a first credit within the same limits as a later one.
  item->SetValue(Item::SaturatingSum(0.0, item->Value()));
  m_UserModel->Items.push_back(std::move(item));
}

void User::EquipItem(const std::string& itemId) {
  // An empty id counts as blank, since all_of is true for an empty range. The unsigned char
  // parameter matters because std::isspace is undefined for negative values.
  const bool blank = std::all_of(itemId.begin(), itemId.end(), [](unsigned char c) { return std::isspace(c) != 0; });
  if (blank) return;
  if (std::shared_ptr<IItem> item = GetItem(itemId)) m_UserModel->EquippedItems.push_back(std::move(item));
}

void User::UnequipItem(const std::shared_ptr<IItem>& item) {
  if (!item) return;
  // A copy: the id must outlive the removal of `item` itself from the list.
  const std::string itemId = item->Id();
  UnequipItem(itemId);
}

void User::UnequipItem(const std::string& itemId) {
  std::erase_if(m_UserModel->EquippedItems, [&](const auto& e) { return e && e->Id() == itemId; });
}

std::shared_ptr<IItem> User::GetEquippedItem(const std::type_info& type) const {
  for (const auto& item : m_UserModel->EquippedItems) {
    if (!item) continue;
    const IItem& ref = *item;
    if (typeid(ref) == type) return item;
  }
  return nullptr;
}

}  // namespace game

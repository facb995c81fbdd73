/*
 * Turns a type tag found in a stored document into a new item of the matching class. One table
 * serves the whole program: the first call of Instance builds it with the base classes, and later
 * registrations add to it.
 */
#include "game/app/profile/item_type_registry.h"

#include "game/app/profile/character_item.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/crystals_currency.h"
#include "game/app/profile/keys_currency.h"
#include "game/app/profile/lootbox.h"

namespace game {

ItemTypeRegistry& ItemTypeRegistry::Instance() {
  static ItemTypeRegistry registry;
  return registry;
}

ItemTypeRegistry::ItemTypeRegistry() {
  Register<CoinsCurrency>();
  Register<CrystalsCurrency>();
  Register<KeysCurrency>();
  Register<CharacterItem>();
  Register<Lootbox>();
}

bool ItemTypeRegistry::Register(const std::string& typeTag, Create create) {
  // An empty function would throw when CreateItem calls it.
  if (!create) return false;
  // emplace leaves an existing entry alone and reports false, so the first registration of a tag
  // wins.
  return m_types.emplace(typeTag, std::move(create)).second;
}

std::shared_ptr<IItem> ItemTypeRegistry::CreateItem(const std::string& typeTag) const {
  const auto it = m_types.find(typeTag);
  return it == m_types.end() ? nullptr : it->second();
}

bool ItemTypeRegistry::Contains(const std::string& typeTag) const {
  return m_types.count(typeTag) > 0;
}

std::vector<std::string> ItemTypeRegistry::Tags() const {
  std::vector<std::string> tags;
  for (const auto& [tag, create] : m_types) tags.push_back(tag);
  return tags;
}

}  // namespace game

/*
 * Stores and restores a character's income and rarity alongside the base item's members, refusing
 * values out of range.
 */
#include "game/app/profile/character_item.h"

#include <fmt/format.h>

namespace game {

void CharacterItem::WriteMembers(StoredJson& object) const {
  Item::WriteMembers(object);
  object["m_incomeValue"] = m_incomeValue;
  // The rarity is stored by number, so renumbering the enum would change what stored profiles
  // mean.
  object["characterRare"] = static_cast<int>(characterRare);
}

bool CharacterItem::ReadMembers(const StoredJson& object, std::string& error) {
  int income = m_incomeValue;
  int rare = static_cast<int>(characterRare);
  if (!ReadMember(object, "m_incomeValue", income, error) || !ReadMember(object, "characterRare", rare, error)) {
    return false;
  }
  // Both ends are allowed: 0 and 1000000 pass, -1 and 1000001 are refused.
  if (income < 0 || income > kMaxIncomeValue) {
    error = fmt::format("\"m_incomeValue\" must lie within 0…{0}, found {1}", kMaxIncomeValue, income);
    return false;
  }
  if (rare < 0 || rare > 3) {
    error = fmt::format("\"characterRare\" must lie within 0…3, found {0}", rare);
    return false;
  }
  // The two fields are assigned after the last check that can fail, so a refused document leaves
  // them as they were.
  if (!Item::ReadMembers(object, error)) return false;
  m_incomeValue = income;
  characterRare = static_cast<ECharacterRare>(rare);
  return true;
}

std::string CharacterItem::ToString() const {
  return fmt::format("[CharacterItem Id={0} Value={1} m_incomeValue={2} characterRare={3}]", Id(), Value(),
                     m_incomeValue, static_cast<int>(characterRare));
}

}  // namespace game

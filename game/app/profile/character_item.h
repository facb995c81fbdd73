#pragma once

#include "game/app/profile/item.h"

namespace game {

/// How rare a workshop character is.
enum class ECharacterRare { undefined = 0, common = 1, rare = 2, epic = 3 };

/// A workshop character the player owns. Besides its id and count it carries the coins per
/// minute it adds to the workshop's income and its rarity.
class CharacterItem : public Item {
 public:
  static constexpr const char* kTypeTag = "Model.Item.Workshop.CharacterItem, ombrix-workshop";
  /// The most coins per minute one character may earn; a stored or configured rate beyond
  /// it (or below 0) is refused.
  static constexpr int kMaxIncomeValue = 1000000;

  using Item::Item;
  [[nodiscard]] const char* TypeTag() const override { return kTypeTag; }

  void WriteMembers(StoredJson& object) const override;
  /// `m_incomeValue` must lie within 0…kMaxIncomeValue and `characterRare` within 0…3.
  bool ReadMembers(const StoredJson& object, std::string& error) override;
  [[nodiscard]] std::string ToString() const override;

  /// Coins per minute.
  int m_incomeValue = 0;
  ECharacterRare characterRare = ECharacterRare::common;
};

}  // namespace game

#pragma once

#include "game/app/profile/item.h"

namespace game {

/// A workshop character the player owns. The workshop adds its own members by overriding
/// WriteMembers and ReadMembers.
class CharacterItem : public Item {
 public:
  static constexpr const char* kTypeTag = "Model.Item.Workshop.CharacterItem, ombrix-workshop";

  using Item::Item;
  [[nodiscard]] const char* TypeTag() const override { return kTypeTag; }
};

}  // namespace game

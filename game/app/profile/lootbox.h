#pragma once

#include "game/app/profile/item.h"

namespace game {

/// The state of a chest set. The chest feature adds its own members by overriding
/// WriteMembers and ReadMembers.
class Lootbox : public Item {
 public:
  static constexpr const char* kTypeTag = "Lootbox, ombrix-lootbox";

  using Item::Item;
  [[nodiscard]] const char* TypeTag() const override { return kTypeTag; }
};

}  // namespace game

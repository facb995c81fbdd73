#pragma once

#include "game/app/profile/item.h"

namespace game {

/// A balance the player spends or earns. Nothing is added to Item: the class exists so
/// that code and the stored tags tell currencies from other items.
class AbstractCurrency : public Item {
 public:
  using Item::Item;
};

}  // namespace game

#pragma once

#include "engine/core/component.h"

namespace game {

/// A chest key lying on a bomb. The bomb gives every key its identifier when it is
/// assembled (BombInfo) and removes keys the player has already picked up; picking a key up
/// is the chest feature's business, whose key component derives from this one.
class ChestKeySlot : public engine::Component {
  DEFUSE_COMPONENT(ChestKeySlot)

 public:
  /// Identifier of this key among all keys of all bombs; -1 until the bomb assigns it.
  int ID = -1;

  template <typename T>
  static void DescribeFields(T& t) {
    t("ID", &ChestKeySlot::ID);
  }
};

}  // namespace game

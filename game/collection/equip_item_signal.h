#pragma once

#include <string>

namespace game {

/// Fired on the signal bus when the player's equipped item changes.
struct EquipItemSignal {
  std::string oldItemId;
  std::string newItemId;
};

}  // namespace game

#pragma once

#include "engine/core/serialize.h"

namespace game {

class BombGameManager;

/// The running level as automation reports it: state, level and bomb, the time left, the
/// instruction cards as a player reads them, and per module of the bomb what a player sees
/// of it. The drawn order is deliberately absent: players learn it from the cards.
[[nodiscard]] engine::Json LevelState(const BombGameManager& controller);

}  // namespace game

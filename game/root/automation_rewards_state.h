#pragma once

#include "engine/core/serialize.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

/// The reward windows as automation reports them, under "rewards": the gift window
/// ("gifts": which box is on screen, whether it is opening, the gift revealed and its
/// caption, the gifts opened, and the buttons a player can press with their object paths),
/// null when it is not open. Never the next regular gift or the level's remaining count.
[[nodiscard]] engine::Json RewardsState(engine::World& world);

}  // namespace game

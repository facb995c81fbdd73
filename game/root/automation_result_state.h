#pragma once

#include "engine/core/serialize.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

/// The screens around a level as automation reports them: the result screen (outcome,
/// amounts as shown, which buttons a player can press and where they are), the revive
/// window and the map. Each is null when its screen is not open.
[[nodiscard]] engine::Json ResultScreensState(engine::World& world);

}  // namespace game

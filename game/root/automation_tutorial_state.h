#pragma once

#include "engine/core/serialize.h"

namespace engine {
class World;
}

namespace game {

/// The tutorial step on screen as automation reports it (null while none shows): the
/// step, the text shown, the path of what it points at and of its tap area, and whether the
/// tap area takes a tap yet.
[[nodiscard]] engine::Json TutorialState(engine::World& world);

}  // namespace game
